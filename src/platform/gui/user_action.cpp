#include "platform/gui/user_action.h"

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

} // namespace gui
