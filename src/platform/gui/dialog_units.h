#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace gui {

// Dialog geometry: positions come in the library's fractional text rows and columns, sizes in
// the library's pixels; all of them scale with the container's font, as on the system the
// layouts were drawn for (a dialog in Arial 20 is larger than one in Arial 16).
//
// Calibration (checked on screen against the layouts):
// - a text column is two widths of "B" in the font;
// - edit fields (and the drop-down lists and date pickers placed like them) stand on rows of
//   1.6 font lines, labels and the other controls on rows 1.15 times taller: the layouts place
//   a label at SAY_R(r) = r + 0.45 and its field at GET_R(r) = 1.15 r + 0.5, and only these two
//   units keep them level down the whole dialog;
// - a library pixel is 2/15 of a font line (2 screen pixels with the standard 15-pixel line);
// - window extents (a dialog from row/column to row/column) use one font line per row and one
//   "B" per column.
class DialogUnits
{
public:
    DialogUnits(double linePixels, double columnPixels);
    static DialogUnits forFont(const QFont &font);

    double linePixels() const { return m_line; }
    double rowPixels() const;      // label rows
    double fieldRowPixels() const; // edit-field rows
    double columnPixels() const { return m_column; }
    double sizeScale() const;

    int y(double row) const;
    int fieldY(double row) const;
    int x(double column) const;
    int size(double libraryPixels) const;
    QSize size(double width, double height) const { return {size(width), size(height)}; }
    // A label or other control at (row, column) with a size in library pixels.
    QRect rect(double row, double column, double width, double height) const;
    // An edit field (or a control placed like one) at (row, column).
    QRect fieldRect(double row, double column, double width, double height) const;
    // A window or dialog given by text rows and columns from (top, left) to (bottom, right).
    QSize extent(double top, double left, double bottom, double right) const;

private:
    double m_line;
    double m_column;
};

} // namespace gui
