/*
 * Places, tiles, cascades and lines up the child windows of a QMdiArea, all in the coordinates of
 * its viewport. placeChild wraps a widget in a sub-window that deletes itself when closed. The
 * tilings and the cascade work on the visible, non-minimised children that shownChildren returns
 * in activation-history order, so the active window comes last; in a cascade it is raised last and
 * ends in front. Maximised children are first shown normal before they get their new geometry.
 * arrangeIcons moves only the minimised children, and bringIntoView restores and activates one
 * child.
 */
#include "platform/gui/mdi_placement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace gui {

QMdiSubWindow *placeChild(QMdiArea &area, QWidget *child, const ChildBounds &bounds)
{
    // The area wraps the widget in a new sub-window, which becomes the widget's parent.
    QMdiSubWindow *window = area.addSubWindow(child);
    // Closing the sub-window destroys it, and the widget inside it with it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    const QRect rect = bounds.rect();
    // Bounds with no width or height, such as all zeros or top equal to bottom, fill the whole
    // viewport instead.
    if (rect.width() <= 0 || rect.height() <= 0)
        window->setGeometry(area.viewport()->rect());
    else
        window->setGeometry(rect);
    return window;
}

namespace {

// The visible, non-minimised children, the active one last.
QList<QMdiSubWindow *> shownChildren(QMdiArea &area)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *window : area.subWindowList(QMdiArea::ActivationHistoryOrder)) {
        if (window->isVisible() && !window->isMinimized())
            windows << window;
    }
    return windows;
}

// The height of a child's title bar: where its own widget starts.
int titleBarHeight(const QMdiSubWindow &window)
{
    // The widget's offset inside the frame is the title bar height when it is positive. Without a
    // widget, or with the widget at the top, the style's title-bar metric is used.
    if (const QWidget *inside = window.widget(); inside && inside->y() > 0)
        return inside->y();
    return window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
}

void tile(QMdiArea &area, bool sideBySide)
{
    const QList<QMdiSubWindow *> windows = shownChildren(area);
    if (windows.isEmpty())
        return;
    const QRect client = area.viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *window = windows[i];
        if (window->isMaximized())
            window->showNormal();
        if (sideBySide) {
            // The edges come from integer division, so the slices meet without gaps and the last
            // one ends exactly at the edge. For a width of 1000 and three windows, x runs 0, 333,
            // 666, 1000, giving widths 333, 333 and 334.
            const int x0 = client.width() * i / n;
            const int x1 = client.width() * (i + 1) / n;
            window->setGeometry(x0, 0, x1 - x0, client.height());
        } else {
            const int y0 = client.height() * i / n;
            const int y1 = client.height() * (i + 1) / n;
            window->setGeometry(0, y0, client.width(), y1 - y0);
        }
    }
}

} // namespace

void tileVertically(QMdiArea &area)
{
    tile(area, true);
}

void tileHorizontally(QMdiArea &area)
{
    tile(area, false);
}

void cascade(QMdiArea &area)
{
    // Not QMdiArea::cascadeSubWindows: it shrinks every window to its smallest size, and a list
    // window has none of its own, so only its title bar was left.
    const QList<QMdiSubWindow *> windows = shownChildren(area);
    const QSize space = area.viewport()->size();
    if (windows.isEmpty() || space.isEmpty())
        return;
    for (QMdiSubWindow *window : windows) {
        if (window->isMaximized())
            window->showNormal();
    }
    // The step is at least 1, so the division below never divides by zero.
    const int step = std::max(1, titleBarHeight(*windows.first()));
    const QSize smallest = space / 2;
    const int furthest =
        std::min(space.width() - smallest.width(), space.height() - smallest.height());
    // For an 800x600 area, smallest is 400x300 and furthest is min(400, 300) = 300. With a
    // 25-pixel step there are 13 places, and the 14th window starts again at offset 0.
    const int places = furthest / step + 1;
    for (int i = 0; i < int(windows.size()); ++i) {
        QMdiSubWindow *window = windows[i];
        const int offset = (i % places) * step;
        // Each size is at least half the area and at most what is left right of or below the
        // offset, so no window runs past the area.
        const int width =
            std::min(std::max(window->width(), smallest.width()), space.width() - offset);
        const int height =
            std::min(std::max(window->height(), smallest.height()), space.height() - offset);
        window->setGeometry(offset, offset, width, height);
        // Windows are raised in list order, so the active one, which is last, ends on top.
        window->raise();
    }
}

void arrangeIcons(QMdiArea &area)
{
    const QSize space = area.viewport()->size();
    int left = 0;
    int rowBottom = space.height();
    int rowHeight = 0;
    // Only minimised children are placed, in the area's default list order, left to right from the
    // bottom edge.
    for (QMdiSubWindow *window : area.subWindowList()) {
        if (!window->isMinimized())
            continue;
        const QSize icon = window->size();
        // The left > 0 test means an icon wider than the area still takes the first place of a row
        // instead of starting an empty row.
        if (left > 0 && left + icon.width() > space.width()) {
            // Full: the next row stands on this one, but never above the top of the area.
            rowBottom = std::max(rowBottom - rowHeight, std::min(icon.height(), space.height()));
            left = 0;
            rowHeight = 0;
        }
        // Icons are aligned by their bottoms: each one stands on rowBottom.
        window->move(left, rowBottom - icon.height());
        left += icon.width();
        rowHeight = std::max(rowHeight, icon.height());
    }
}

void bringIntoView(QMdiArea &area, QMdiSubWindow &window)
{
    // A minimised child is restored before it is made active.
    if (window.isMinimized())
        window.showNormal();
    area.setActiveSubWindow(&window);
}

} // namespace gui
