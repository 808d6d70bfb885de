#pragma once

#include <QColor>
#include <QString>

#include <functional>

namespace gui {

// One column of a grid: its header, the text of the current row (read with the source
// positioned on the row), its width in pixels, and what a click on its header does.
struct GridColumn
{
    QString header;
    std::function<QString()> cell;
    int width = 100;
    bool alignRight = false;
    std::function<void()> onHeaderClick; // empty: the header does nothing
};

// Colours of a row, read with the source positioned on it. An invalid colour keeps the grid's.
struct RowColours
{
    QColor foreground;
    QColor background;
};

} // namespace gui
