/*
 * Called once at start-up. Each document block first declares its list functions, then binds menu
 * and bar names to lambdas that call the entry points. The names ending in " 1" open their dialog
 * in mode 1 with no list record. Quotes and supplier orders get list and summary entries but no
 * direct GET entry. RIE_IVA and RIE_FAT are bound without a list being declared here.
 */
#include "documents/entries.h"

#include "documents/ddt.h"
#include "documents/fatture.h"
#include "documents/ordfor.h"
#include "documents/prevent.h"
#include "documents/notacre.h"
#include "documents/riepiloghi.h"
#include "documents/save_journal.h"
#include "framework/entry_registry.h"

namespace documents {

void registerEntries()
{
    nameCutSavesAtOpen();
    declareInvoices();
    framework::registerEntry(QStringLiteral("FAT_GET 1"), [] { FAT_GET(1); });
    framework::registerEntry(QStringLiteral("FAT_BRW"), [] { FAT_BRW(); });
    declareQuotes();
    framework::registerEntry(QStringLiteral("PRV_BRW"), [] { PRV_BRW(); });
    framework::registerEntry(QStringLiteral("PRV_RIEP"), [] { PRV_RIEP(); });
    declareSupplierOrders();
    framework::registerEntry(QStringLiteral("OFR_BRW"), [] { OFR_BRW(); });
    framework::registerEntry(QStringLiteral("OFR_RIEP"), [] { OFR_RIEP(); });
    declareCreditNotes();
    framework::registerEntry(QStringLiteral("NOT_GET 1"), [] { NOT_GET(1); });
    framework::registerEntry(QStringLiteral("NOT_BRW"), [] { NOT_BRW(); });
    declareDeliveryNotes();
    framework::registerEntry(QStringLiteral("DDT_GET 1"), [] { DDT_GET(1); });
    framework::registerEntry(QStringLiteral("DDT_BRW"), [] { DDT_BRW(); });
    framework::registerEntry(QStringLiteral("RIE_IVA"), [] { RIE_IVA(); });
    framework::registerEntry(QStringLiteral("RIE_FAT"), [] { RIE_FAT(); });
}

} // namespace documents
