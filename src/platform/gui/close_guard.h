#pragma once

#include <functional>

class QCloseEvent;
class QWidget;

namespace gui {

// Keeps a window alive while one of its commands runs. A command may wait in a modal dialog of
// the window (or in a modal preview); an assistive technology can still press the window's own
// close button past the dialog's modality, and a window deleted under its dialog takes the
// dialog and the waiting command with it. The window runs its commands through the guard and
// asks it first in closeEvent: a close asked for meanwhile waits until the last command has
// returned, then the window closes.
class CloseGuard
{
public:
    // closeAgain closes the window once it is free (an MDI child closes its sub-window); by
    // default the window's close().
    explicit CloseGuard(QWidget &window, std::function<void()> closeAgain = {});
    CloseGuard(const CloseGuard &) = delete;
    CloseGuard &operator=(const CloseGuard &) = delete;

    // Runs command as one of the window's commands; counted down also when it throws.
    void run(const std::function<void()> &command);
    bool busy() const { return m_running > 0; }

    // For closeEvent: while a command runs, ignores the event, notes the close and returns true.
    bool holdClose(QCloseEvent *event);

private:
    QWidget &m_window;
    std::function<void()> m_closeAgain;
    int m_running = 0;
    bool m_closePending = false;
};

} // namespace gui
