#pragma once

#include <functional>

class QWidget;

namespace gui {

// How an operation started by the user from a menu item or a bar button is run. The program's
// error handler installs its guard at start-up, so that an exception the operation throws ends
// in its report; until then the operation simply runs.
using ActionGuard = std::function<void(const std::function<void()> &operation)>;

// Runs operation through the installed guard.
void runUserAction(const std::function<void()> &operation);

// Runs one step of a longer operation (one table of the rebuild, one step of the start) through
// the installed guard, so that "&CONTINUA" on its fault goes on with the next step. True when the
// step ran to its end, false when it failed and the user chose to go on. Without a guard a fault
// reaches the caller.
bool runStepGuarded(const std::function<void()> &step);

// Installs guard (empty: none) and returns the one it replaces.
ActionGuard setActionGuard(ActionGuard guard);

// Whether a modal window is up that widget's window is no part of (neither that window nor one
// opened over it). A menu item or a bar button of widget then does nothing: the modality stops
// the mouse and the keys, but an assistive technology or a trigger from the program still gets
// through to them.
bool isBehindModalWindow(const QWidget *widget);

} // namespace gui
