/*
 * Connects this subsystem to the framework. It sets VER_CONT as a rebuild follow-up and CHK_SCA as
 * a start-up step, and registers named entries, each a lambda calling one function here.
 * declareLedgers runs before the ledger entries are registered, and declareSchedules runs before
 * the schedule ones.
 */
#include "accounts/entries.h"

#include "accounts/ledgers.h"
#include "accounts/journal.h"
#include "accounts/movcli.h"
#include "accounts/schedules.h"
#include "framework/archives.h"
#include "framework/entry_registry.h"
#include "framework/startup_steps.h"

namespace accounts {

void registerEntries()
{
    framework::rebuildFollowUps().VER_CONT = &VER_CONT;
    declareLedgers();
    framework::registerEntry(QStringLiteral("MCLI_BRW"), [] { MCLI_BRW(); });
    framework::registerEntry(QStringLiteral("MFOR_BRW"), [] { MFOR_BRW(); });
    framework::registerEntry(QStringLiteral("SCLI_BRW"), [] { SCLI_BRW(); });
    framework::registerEntry(QStringLiteral("SFOR_BRW"), [] { SFOR_BRW(); });
    framework::registerEntry(QStringLiteral("RCLI_PA"), [] { RCLI_PA(); });
    framework::registerEntry(QStringLiteral("RFOR_PA"), [] { RFOR_PA(); });
    declareSchedules();
    // The entry name carries the argument: each of these two runs SCAD_BRW with the letter after
    // the space.
    framework::registerEntry(QStringLiteral("SCAD_BRW F"), [] { SCAD_BRW(QStringLiteral("F")); });
    framework::registerEntry(QStringLiteral("SCAD_BRW C"), [] { SCAD_BRW(QStringLiteral("C")); });
    framework::startupSteps().CHK_SCA = [] { CHK_SCA(); };
    framework::registerEntry(QStringLiteral("STA_PNT"), [] { STA_PNT(); });
}

} // namespace accounts
