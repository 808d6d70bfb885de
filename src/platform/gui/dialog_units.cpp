/*
 * Turns dialog layouts into screen pixels for a given font: places come as fractional text rows
 * and columns, sizes as library pixels. The two factories measure the font's line height and the
 * width of "B" to build the units. y, fieldY and x place points, size scales sizes, and rect and
 * fieldRect combine them. extent sizes a whole window, and every result rounds to the nearest
 * pixel.
 */
#include "platform/gui/dialog_units.h"

#include <QFontMetricsF>

#include <cassert>
#include <cmath>

namespace gui {

namespace {
// Measured against the layouts with the standard dialog font (a line of 15 pixels, "B" 7.5
// pixels wide): edit fields 12 pixels high with an 18-pixel font, a 192-pixel folder holding 12
// field rows.
constexpr double kFieldRowPerLine = 1.6;
// Label rows are 1.15 × 1.6 = 1.84 font lines, so with a 15-pixel line a label row is 27.6 pixels
// and a field row is 24.
constexpr double kLabelRowPerLine = 1.15 * kFieldRowPerLine;
constexpr double kFormColumnPerLetter = 2.0;
// With the standard 15-pixel line, 2/15 makes one library pixel two screen pixels.
constexpr double kFormSizePerLine = 2.0 / 15.0; // library pixel / font line
constexpr double kTextSizePerLine = 1.0 / 15.0;
constexpr double kExtentRowPerLine = 1.0;
} // namespace

DialogUnits::DialogUnits(double linePixels, double columnPixels, double extentColumnPixels,
                         double sizePerLine)
    : m_line(linePixels), m_column(columnPixels), m_extentColumn(extentColumnPixels),
      m_sizePerLine(sizePerLine)
{
    assert(linePixels > 0 && columnPixels > 0 && extentColumnPixels > 0 && sizePerLine > 0);
}

DialogUnits DialogUnits::forFont(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const double letter = metrics.horizontalAdvance(QLatin1Char('B'));
    // With "B" 7.5 pixels wide, a form column is 15 pixels while an extent column stays 7.5.
    return DialogUnits(metrics.height(), kFormColumnPerLetter * letter, letter, kFormSizePerLine);
}

DialogUnits DialogUnits::textGrid(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const double letter = metrics.horizontalAdvance(QLatin1Char('B'));
    return DialogUnits(metrics.height(), letter, letter, kTextSizePerLine);
}

double DialogUnits::rowPixels() const
{
    return m_line * kLabelRowPerLine;
}

double DialogUnits::fieldRowPixels() const
{
    return m_line * kFieldRowPerLine;
}

double DialogUnits::sizeScale() const
{
    return m_line * m_sizePerLine;
}

int DialogUnits::y(double row) const
{
    // Example with a 15-pixel line: y(2) = lround(2 × 27.6) = 55.
    return int(std::lround(row * rowPixels()));
}

int DialogUnits::fieldY(double row) const
{
    return int(std::lround(row * fieldRowPixels()));
}

int DialogUnits::x(double column) const
{
    return int(std::lround(column * m_column));
}

int DialogUnits::size(double libraryPixels) const
{
    return int(std::lround(libraryPixels * sizeScale()));
}

QRect DialogUnits::rect(double row, double column, double width, double height) const
{
    return QRect(QPoint(x(column), y(row)), size(width, height));
}

QRect DialogUnits::fieldRect(double row, double column, double width, double height) const
{
    return QRect(QPoint(x(column), fieldY(row)), size(width, height));
}

QSize DialogUnits::extent(double top, double left, double bottom, double right) const
{
    // Example with forFont, a 15-pixel line and "B" 7.5 wide: extent(0, 0, 10, 20) gives 150 ×
    // 150.
    return {int(std::lround((right - left) * m_extentColumn)),
            int(std::lround((bottom - top) * m_line * kExtentRowPerLine))};
}

} // namespace gui
