/*
 * Opens tables and locks records in the process-wide work areas, turning a conflict with another
 * workstation into a retry question. APRI_DB and R_LOCK each try once and ask through
 * msgRetryCancel only on a conflict. They then hand the same attempt to retryFor, which repeats it
 * in 100 ms steps for about 5 seconds while window messages keep being processed.
 */
#include "shell/apri_db.h"

#include "platform/gui/message_box.h"
#include "platform/table/work_areas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace shell {

namespace {

constexpr qint64 kRetryMilliseconds = 5000;
constexpr int kStepMilliseconds = 100;

// Waits one retry step with the window messages flowing.
void waitStep()
{
    QElapsedTimer step;
    step.start();
    // Events are processed in 20 ms slices with 10 ms sleeps between them, so the interface keeps
    // responding without a busy loop.
    while (step.elapsed() < kStepMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// Tries again every step until attempt() succeeds or 5 seconds have passed since the answer.
bool retryFor(const std::function<bool()> &attempt)
{
    QElapsedTimer since;
    since.start();
    for (;;) {
        if (attempt())
            return true;
        // The attempt comes before the time check, so it always runs at least once.
        if (since.elapsed() > kRetryMilliseconds)
            return false;
        waitStep();
    }
}

} // namespace

table::WorkAreas &workAreas()
{
    // Function-local static: built on first use and shared by every caller.
    static table::WorkAreas areas;
    return areas;
}

QString APRI_DB(const QString &name, int mode)
{
    const bool exclusive = mode == 1;
    table::WorkAreas &areas = workAreas();
    table::WorkAreas::Opening opening = areas.open(name, exclusive);
    // A failure that is not a network conflict returns at once, without asking.
    if (opening.isOpen() || !areas.networkError())
        return opening.alias;
    const QString question = QStringLiteral("L'Archivio ") + name
                             + QStringLiteral(" \u00e8 occupato da un altro utente !");
    if (!gui::msgRetryCancel(question, QStringLiteral("Apertura Archivio")))
        return opening.alias;
    // The result of the retries is not checked here; the caller learns it through aliasArea on the
    // returned alias.
    retryFor([&] {
        opening = areas.open(name, exclusive);
        return opening.isOpen();
    });
    return opening.alias;
}

table::WorkArea *aliasArea(const QString &alias)
{
    return alias.isEmpty() ? nullptr : workAreas().find(alias);
}

bool R_LOCK(const QString &alias)
{
    table::WorkArea *area = aliasArea(alias);
    // With no opening, or at end of file, there is no record to lock.
    if (!area || area->eof())
        return false;
    if (area->lockRecord())
        return true;
    if (!gui::msgRetryCancel(QStringLiteral("Il Record \u00e8 occupato da un altro utente !"),
                             QStringLiteral("Modifica Record")))
        return false;
    return retryFor([area] { return area->lockRecord(); });
}

} // namespace shell
