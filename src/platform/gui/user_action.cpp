#include "platform/gui/user_action.h"

#include <QApplication>
#include <QWidget>

#include <utility>

namespace gui {

namespace {

ActionGuard &installedGuard()
{
    static ActionGuard guard;
    return guard;
}

} // namespace

void runUserAction(const std::function<void()> &operation)
{
    if (const ActionGuard &guard = installedGuard())
        guard(operation);
    else
        operation();
}

bool runStepGuarded(const std::function<void()> &step)
{
    bool finished = false;
    runUserAction([&] {
        finished = false; // a retry starts the step again
        step();
        finished = true;
    });
    return finished;
}

ActionGuard setActionGuard(ActionGuard guard)
{
    return std::exchange(installedGuard(), std::move(guard));
}

bool isBehindModalWindow(const QWidget *widget)
{
    const QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    // Up through the windows too: a window opened over the modal one is part of it.
    for (const QWidget *inside = widget; inside; inside = inside->parentWidget()) {
        if (inside == modal)
            return false;
    }
    return true;
}

} // namespace gui
