/*
 * Registers the job subsystem at start-up: the agenda's and job accounting's own declarations,
 * plus six named menu entries, each a lambda that calls its function and drops the boolean it
 * returns.
 */
#include "jobs/entries.h"

#include "jobs/agenda.h"
#include "jobs/del_mur.h"
#include "jobs/job_accounting.h"
#include "jobs/job_summary.h"
#include "framework/entry_registry.h"

namespace jobs {

void registerEntries()
{
    declareAgenda();
    framework::registerEntry(QStringLiteral("MUR_BRW"), [] { MUR_BRW(); });
    framework::registerEntry(QStringLiteral("MUR_RIEP"), [] { MUR_RIEP(); });
    declareJobAccounting();
    framework::registerEntry(QStringLiteral("MMUR_BRW"), [] { MMUR_BRW(); });
    framework::registerEntry(QStringLiteral("SMUR_BRW"), [] { SMUR_BRW(); });
    framework::registerEntry(QStringLiteral("RMUR_PA"), [] { RMUR_PA(); });
    framework::registerEntry(QStringLiteral("DEL_MUR"), [] { DEL_MUR(); });
}

} // namespace jobs
