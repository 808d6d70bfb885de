#include "platform/gui/mdi_placement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace gui {

QMdiSubWindow *placeChild(QMdiArea &area, QWidget *child, const ChildBounds &bounds)
{
    QMdiSubWindow *window = area.addSubWindow(child);
    window->setAttribute(Qt::WA_DeleteOnClose);
    const QRect rect = bounds.rect();
    if (rect.width() <= 0 || rect.height() <= 0)
        window->setGeometry(area.viewport()->rect());
    else
        window->setGeometry(rect);
    return window;
}

namespace {

void tile(QMdiArea &area, bool sideBySide)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *window : area.subWindowList(QMdiArea::ActivationHistoryOrder)) {
        if (window->isVisible() && !window->isMinimized())
            windows << window;
    }
    if (windows.isEmpty())
        return;
    const QRect client = area.viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *window = windows[i];
        if (window->isMaximized())
            window->showNormal();
        if (sideBySide) {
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

} // namespace gui
