#include "platform/gui/close_guard.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

namespace gui {

CloseGuard::CloseGuard(QWidget &window, std::function<void()> closeAgain)
    : m_window(window), m_closeAgain(std::move(closeAgain))
{}

void CloseGuard::run(const std::function<void()> &command)
{
    struct Running
    {
        CloseGuard &guard;
        explicit Running(CloseGuard &g) : guard(g) { ++guard.m_running; }
        ~Running()
        {
            if (--guard.m_running > 0 || !guard.m_closePending)
                return;
            guard.m_closePending = false;
            // Once the command's caller has unwound as well: the window may still be on its
            // stack (a bar button's click).
            QTimer::singleShot(0, &guard.m_window, [g = &guard] {
                if (g->m_closeAgain)
                    g->m_closeAgain();
                else
                    g->m_window.close();
            });
        }
    } running(*this);
    command();
}

bool CloseGuard::holdClose(QCloseEvent *event)
{
    if (m_running == 0)
        return false;
    event->ignore();
    m_closePending = true;
    return true;
}

} // namespace gui
