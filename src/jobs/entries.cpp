#include "jobs/entries.h"

#include "framework/entry_registry.h"
#include "jobs/del_mur.h"
#include "jobs/job_accounting.h"

namespace jobs {

void registerEntries()
{
    declareJobAccounting();
    framework::registerEntry(QStringLiteral("MMUR_BRW"), [] { MMUR_BRW(); });
    framework::registerEntry(QStringLiteral("SMUR_BRW"), [] { SMUR_BRW(); });
    framework::registerEntry(QStringLiteral("RMUR_PA"), [] { RMUR_PA(); });
    framework::registerEntry(QStringLiteral("DEL_MUR"), [] { DEL_MUR(); });
}

} // namespace jobs
