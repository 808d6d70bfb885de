/*
 * Watches a modal window's showing and hiding to note the window it came from and give that window
 * the keyboard back when it goes.
 */
#include "platform/gui/keyboard_return.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace gui {

namespace {

class KeyboardReturn final : public QObject
{
public:
    // Parented to the modal window, the filter is deleted with it.
    explicit KeyboardReturn(QWidget &modal) : QObject(&modal), m_modal(modal)
    {
        modal.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Shown or hidden by the program, not minimised or restored by the window system.
        if (watched != &m_modal || event->spontaneous())
            return false;
        if (event->type() == QEvent::Show)
            noteOwner();
        else if (event->type() == QEvent::Hide)
            giveBack();
        // Only watches: every event still reaches the window.
        return false;
    }

private:
    void noteOwner()
    {
        QWidget *owner = QApplication::activeWindow();
        // When nothing else is active, or the modal window already is, its parent's window stands
        // in.
        if ((!owner || owner == &m_modal) && m_modal.parentWidget())
            owner = m_modal.parentWidget()->window();
        // Never the modal window itself; a QPointer, so an owner destroyed meanwhile reads as
        // null.
        m_owner = owner != &m_modal ? owner : nullptr;
    }

    void giveBack()
    {
        QWidget *active = QApplication::activeWindow();
        // Some other visible window is active: it took the keyboard, and is left alone.
        const bool keyboardLeftAlone = !active || active == &m_modal || !active->isVisible();
        if (m_modal.isModal() && m_owner && m_owner->isVisible() && keyboardLeftAlone)
            m_owner->activateWindow(); // its focused control takes the focus back with it
    }

    QWidget &m_modal;
    QPointer<QWidget> m_owner;
};

} // namespace

void returnKeyboardOnClose(QWidget &modal)
{
    new KeyboardReturn(modal);
}

} // namespace gui
