/*
 * Binds the warehouse's functions into the framework at start-up. The stock recount becomes the
 * rebuild's follow-up step, and each entry name is registered with a lambda that calls the
 * function of the same name.
 */
#include "warehouse/entries.h"

#include "framework/archives.h"
#include "framework/entry_registry.h"
#include "warehouse/carico.h"
#include "warehouse/inventa.h"
#include "warehouse/produzio.h"
#include "warehouse/rimanenz.h"
#include "warehouse/schede.h"
#include "warehouse/ver_mag.h"
#include "warehouse/verifica.h"

namespace warehouse {

void registerEntries()
{
    // The lambda passes the rebuild's label and meter straight through and returns VER_MAG's
    // result unchanged, so the rebuild sees what the recount reports.
    framework::rebuildFollowUps().VER_MAG = [](gui::MeterLabel &label, gui::Meter &meter) {
        return VER_MAG(label, meter);
    };
    framework::registerEntry(QStringLiteral("CAR_MAG"), [] { CAR_MAG(); });
    framework::registerEntry(QStringLiteral("PRO_MAG"), [] { PRO_MAG(); });
    declareOpeningStock();
    declareCards();
    framework::registerEntry(QStringLiteral("SCH_RIM"), [] { SCH_RIM(); });
    framework::registerEntry(QStringLiteral("VER_GIA"), [] { VER_GIA(); });
    framework::registerEntry(QStringLiteral("SCH_CAR"), [] { SCH_CAR(); });
    framework::registerEntry(QStringLiteral("SCH_PRO"), [] { SCH_PRO(); });
    framework::registerEntry(QStringLiteral("SCH_RET"), [] { SCH_RET(); });
    framework::registerEntry(QStringLiteral("SCH_SCA"), [] { SCH_SCA(); });
    // The registered lambdas throw away the called function's return value; INV_ART, for one,
    // returns a bool that is never read.
    framework::registerEntry(QStringLiteral("INV_ART"), [] { INV_ART(); });
}

} // namespace warehouse
