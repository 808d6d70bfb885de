#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace gui {

// Dialog geometry: positions come in the library's fractional text rows and columns, sizes in the
// library's pixels. Both scale with the container's font, so a dialog drawn in Arial 20 is larger
// than one in Arial 16, as on the system the layouts were drawn for. The factors are calibrated
// on screen: a text row is a little taller than a line of the font so that a field and the
// button row below it do not touch; a text column is about one capital letter wide; and a
// library pixel is 1/12 of a text line, so an edit field of GET_H (12) holds one line of text.
class DialogUnits
{
public:
    DialogUnits(double rowPixels, double columnPixels, double sizeScale);
    static DialogUnits forFont(const QFont &font);

    double rowPixels() const { return m_row; }
    double columnPixels() const { return m_column; }
    double sizeScale() const { return m_scale; }

    int y(double row) const;
    int x(double column) const;
    int size(double libraryPixels) const;
    QPoint point(double row, double column) const { return {x(column), y(row)}; }
    QSize size(double width, double height) const { return {size(width), size(height)}; }
    // A control at (row, column) with a size in library pixels.
    QRect rect(double row, double column, double width, double height) const;
    // A window or dialog given by text rows and columns from (top, left) to (bottom, right).
    // Window extents use the coarser window text units (about 0.6 of a control row and
    // column), which is what makes the layouts' control positions fit inside their dialogs.
    QSize extent(double top, double left, double bottom, double right) const;

private:
    double m_row;
    double m_column;
    double m_scale;
};

} // namespace gui
