/*
 * Runs a nested event loop for a set time while an application-wide event filter discards user
 * input. waitKeepingEvents keeps an InputDropped alive for the whole wait. Its filter, installed
 * on the application object, sees the events of every object. It drops those that isUserInput
 * accepts, unless a modal window other than the one at the start is now on top.
 */
#include "platform/os/wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace os {

namespace {

// Drops the user's input while it lives, except in a modal window that came up after it.
class InputDropped final : public QObject
{
public:
    InputDropped() : m_modalAtStart(QGuiApplication::modalWindow())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputDropped() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputDropped(const InputDropped &) = delete;
    InputDropped &operator=(const InputDropped &) = delete;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A modal window that was already open at the start also loses its input. QPointer reads
        // null once that window is destroyed.
        return isUserInput(*event) && QGuiApplication::modalWindow() == m_modalAtStart;
    }

private:
    QPointer<QWindow> m_modalAtStart;
};

} // namespace

// Mouse moves, hover, focus and close events are not listed, so they still reach their targets
// during a wait.
bool isUserInput(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

void waitKeepingEvents(int milliseconds)
{
    const InputDropped dropped;
    QEventLoop loop;
    // The timer is parented to the loop, so quit reaches only this loop and the timer goes away
    // with it.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace os
