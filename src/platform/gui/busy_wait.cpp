/*
 * Tries once, optionally retries quietly, then asks Retry/Cancel and retries for up to
 * kBusyRetryForMs. Each retry run is wrapped in a WaitNotice, which sets the wait cursor and the
 * message-bar text and puts both back when it goes out of scope.
 */
#include "platform/gui/busy_wait.h"

#include "platform/gui/message_box.h"
#include "platform/os/wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QStatusBar>

namespace gui {

namespace {

// The message bar of the frame; null when there is none.
QStatusBar *messageBar()
{
    // Takes the first top-level main window that has a status bar as a direct child.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(window))
            if (auto *bar = window->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
                return bar;
    }
    return nullptr;
}

// Attempts every 0.1 s until one succeeds or more than limit ms have passed.
bool attemptFor(const std::function<bool()> &attempt, int limit, const QString &waitingFor)
{
    const WaitNotice notice(waitingFor);
    QElapsedTimer since;
    since.start();
    for (;;) {
        // Elapsed time is checked before each pause, so the last attempt may come up to one pause
        // past the limit.
        if (since.elapsed() > limit)
            return false;
        os::waitKeepingEvents(kBusyRetryEveryMs);
        if (attempt())
            return true;
    }
}

} // namespace

WaitNotice::WaitNotice(const QString &waitingFor)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (QStatusBar *bar = messageBar()) {
        m_before = bar->currentMessage();
        bar->showMessage(waitingFor);
    }
}

WaitNotice::~WaitNotice()
{
    QGuiApplication::restoreOverrideCursor();
    if (QStatusBar *bar = messageBar()) {
        // An empty earlier message clears the bar rather than showing an empty text.
        if (m_before.isEmpty())
            bar->clearMessage();
        else
            bar->showMessage(m_before);
    }
}

bool retryWhileBusy(const std::function<bool()> &attempt, const BusyQuestion &question)
{
    if (attempt())
        return true;
    const QString waitingFor = QStringLiteral("Attendere prego - ") + question.text;
    if (question.quietMilliseconds > 0 &&
        attemptFor(attempt, question.quietMilliseconds, waitingFor))
        return true;
    if (!msgRetryCancel(question.text, question.caption, question.parent))
        return false;
    // The first attempt after Retry is made at once.
    return attempt() || attemptFor(attempt, kBusyRetryForMs, waitingFor);
}

} // namespace gui
