#include "platform/gui/dialog_units.h"

#include <QFontMetricsF>

#include <cassert>
#include <cmath>

namespace gui {

namespace {
constexpr double kRowPerLine = 1.3;     // text row / font line height
constexpr double kLinePerPixels = 12.0; // library pixels in one font line
constexpr double kExtentRow = 0.6 / kRowPerLine; // window text row / control text row
constexpr double kExtentColumn = 0.62;           // window text column / control text column
} // namespace

DialogUnits::DialogUnits(double rowPixels, double columnPixels, double sizeScale)
    : m_row(rowPixels), m_column(columnPixels), m_scale(sizeScale)
{
    assert(rowPixels > 0 && columnPixels > 0 && sizeScale > 0);
}

DialogUnits DialogUnits::forFont(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const double line = metrics.height();
    return DialogUnits(line * kRowPerLine, metrics.horizontalAdvance(QLatin1Char('B')),
                       line / kLinePerPixels);
}

int DialogUnits::y(double row) const
{
    return int(std::lround(row * m_row));
}

int DialogUnits::x(double column) const
{
    return int(std::lround(column * m_column));
}

int DialogUnits::size(double libraryPixels) const
{
    return int(std::lround(libraryPixels * m_scale));
}

QRect DialogUnits::rect(double row, double column, double width, double height) const
{
    return QRect(point(row, column), size(width, height));
}

QSize DialogUnits::extent(double top, double left, double bottom, double right) const
{
    return {int(std::lround((right - left) * m_column * kExtentColumn)),
            int(std::lround((bottom - top) * m_row * kExtentRow))};
}

} // namespace gui
