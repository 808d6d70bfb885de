#pragma once

#include "platform/gui/grid.h"

#include <QEvent>
#include <QObject>
#include <QTableView>
#include <QTest>

// Waits until a shown grid has painted with its rows fitted to its view. The view settles its
// size at its first paints and the grid then fits its rows to it, from the event loop: on a busy
// machine that comes whenever the loop gets to it, so a test waits for it, never for a time.
inline bool waitUntilGridShown(gui::Grid &grid)
{
    class FittedPaint final : public QObject
    {
    public:
        explicit FittedPaint(gui::Grid &watched) : m_grid(watched) {}
        bool seen = false;

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && m_grid.fitsItsView())
                seen = true;
            return false;
        }

    private:
        gui::Grid &m_grid;
    };
    if (!QTest::qWaitForWindowExposed(grid.window()))
        return false;
    FittedPaint paint(grid);
    QWidget *viewport = grid.view()->viewport();
    viewport->installEventFilter(&paint);
    viewport->update();
    const bool shown = QTest::qWaitFor([&] {
        if (paint.seen && grid.fitsItsView())
            return true;
        viewport->update(); // the refit's rows paint too
        return false;
    });
    viewport->removeEventFilter(&paint);
    return shown;
}
