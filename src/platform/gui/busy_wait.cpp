#include "platform/gui/busy_wait.h"

#include "platform/gui/message_box.h"
#include "platform/os/wait.h"

#include <QElapsedTimer>

namespace gui {

namespace {

// Attempts every 0.1 s until one succeeds or more than limit ms have passed.
bool attemptFor(const std::function<bool()> &attempt, int limit)
{
    QElapsedTimer since;
    since.start();
    for (;;) {
        if (since.elapsed() > limit)
            return false;
        os::waitKeepingEvents(kBusyRetryEveryMs);
        if (attempt())
            return true;
    }
}

} // namespace

bool retryWhileBusy(const std::function<bool()> &attempt, const BusyQuestion &question)
{
    if (attempt())
        return true;
    if (question.quietMilliseconds > 0 && attemptFor(attempt, question.quietMilliseconds))
        return true;
    if (!msgRetryCancel(question.text, question.caption, question.parent))
        return false;
    // The first attempt after Retry is made at once.
    return attempt() || attemptFor(attempt, kBusyRetryForMs);
}

} // namespace gui
