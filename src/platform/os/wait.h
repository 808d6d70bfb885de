#pragma once

class QEvent;

namespace os {

// Waits that long while the window system keeps running: timers fire and windows repaint
// meanwhile, but what the user does during the wait (a click, a key, a shortcut) is dropped, so
// nothing starts again or changes the work that waits. A window that comes up modal during the
// wait (an error report) is answered as usual. A window closed (by the program or its close
// box) closes: a dialog that must stay open refuses it itself.
void waitKeepingEvents(int milliseconds);

// What a person does to a window: a mouse button, a key or a shortcut, the wheel, a context
// menu, typing through an input method. (A close cannot be told from the program's own.)
bool isUserInput(const QEvent &event);

} // namespace os
