#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace gui {

// What to ask when a table, record or append lock is held by another workstation.
struct BusyQuestion
{
    QString text;    // "Il Record è occupato da un altro utente !"
    QString caption; // "Modifica Record"
    QWidget *parent = nullptr;
    // Tries made quietly, 0.1 s apart, before the question: a hold that lasts a moment only
    // (another workstation's save holding the append lock) is waited out without asking.
    int quietMilliseconds = 0;
};

// The one wait rule of the program for anything another workstation holds: attempt() once;
// when it fails (after the quiet tries), ask the Retry/Cancel question; on Retry, attempt every
// 0.1 s for at most 5 s. Events keep flowing during every pause (the windows repaint, timers
// fire; what the user does meanwhile is dropped), shown by a WaitNotice with the question's
// text; no sleep blocks the window system. True as soon as an attempt succeeds; false on
// Cancel or when the 5 s have passed. The limits are elapsed time, so they hold across midnight.
bool retryWhileBusy(const std::function<bool()> &attempt, const BusyQuestion &question);

// While the program waits for what another workstation holds: the busy cursor, and what it
// waits for on the frame's message bar; both as they were once it goes.
class WaitNotice final
{
public:
    explicit WaitNotice(const QString &waitingFor);
    ~WaitNotice();
    WaitNotice(const WaitNotice &) = delete;
    WaitNotice &operator=(const WaitNotice &) = delete;

private:
    QString m_before; // the bar's message before
};

inline constexpr int kBusyRetryEveryMs = 100;
inline constexpr int kBusyRetryForMs = 5000;

} // namespace gui
