#pragma once

class QWidget;

namespace gui {

// A modal window gives the keyboard back when it closes, however it closes (a button, Esc, its
// close box, a screen reader's press on a button): the window that was active when it opened,
// or else its parent's window, is activated again if it is still shown, and with it the control
// that had the focus there. Without a window manager no window is active after a modal one
// closes, and the keys go to whatever lies under the pointer: anywhere after a screen reader's
// press or a key. Left alone when another window has taken the keyboard meanwhile.
void returnKeyboardOnClose(QWidget &modal);

} // namespace gui
