#pragma once

#include <QRect>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace gui {

// Child-window bounds as the frame keeps them: top, left, bottom, right in pixels of the
// frame's client area (PRG_1..PRG_4).
struct ChildBounds
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    QRect rect() const { return QRect(left, top, right - left, bottom - top); }
};

// Adds a child window to the MDI area at the bounds; zero bounds fit it to the area's client
// size instead (the list windows that are fitted at their first showing). The child's widget
// becomes the sub-window's; the sub-window deletes it when closed.
QMdiSubWindow *placeChild(QMdiArea &area, QWidget *child, const ChildBounds &bounds);

// Side-by-side (vertical split) and stacked (horizontal split) tiling of the visible,
// non-minimised children, in their activation order.
void tileVertically(QMdiArea &area);
void tileHorizontally(QMdiArea &area);

// Cascade of the same children, the active one in front: each a title bar lower and further
// right than the one behind it, keeping its size as far as the area allows. No window ends
// smaller than half the area: the cascade starts again at the top left corner before that.
void cascade(QMdiArea &area);

// The minimised children side by side along the foot of the area, a new row above the last one
// when a row is full, so that every icon lies inside the area (as far as its height allows).
void arrangeIcons(QMdiArea &area);

// Makes window the active child and brings it into view: a minimised window is restored.
void bringIntoView(QMdiArea &area, QMdiSubWindow &window);

} // namespace gui
