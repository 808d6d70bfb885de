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
// Two calibrations, each with one column unit for a dialog's size and its controls' places:
// - forms (forFont), the register and configuration dialogs: a text column is two widths of
//   "B" in the font, a library pixel 2/15 of a font line (2 screen pixels with the standard
//   15-pixel line). Their layouts only fit so: a 75-pixel label column ends before column 10,
//   and a 370-pixel folder fills a dialog of 95 columns. Their window extents are given in
//   half columns (one "B"), which extent() takes;
// - small dialogs in a font of their own (textGrid): the about box, the search prompt, the
//   password dialog, the progress dialogs. A text column is one "B" for the dialog's size and
//   for its controls, a library pixel 1/15 of a font line: their layouts put a 300-pixel logo
//   left of buttons at column 28 of 56.8, and two 42-pixel buttons at columns 7 and 16.
// In both, edit fields (and the drop-down lists and date pickers placed like them) stand on
// rows of 1.6 font lines, labels and the other controls on rows 1.15 times taller: the layouts
// place a label at SAY_R(r) = r + 0.45 and its field at GET_R(r) = 1.15 r + 0.5, and only these
// two units keep them level down the whole dialog; window extents use one font line per row.
class DialogUnits
{
public:
    DialogUnits(double linePixels, double columnPixels, double extentColumnPixels,
                double sizePerLine);
    static DialogUnits forFont(const QFont &font);
    static DialogUnits textGrid(const QFont &font);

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
    double m_extentColumn;
    double m_sizePerLine;
};

} // namespace gui
