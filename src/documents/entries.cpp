#include "documents/entries.h"

#include "documents/fatture.h"
#include "framework/entry_registry.h"

namespace documents {

void registerEntries()
{
    declareInvoices();
    framework::registerEntry(QStringLiteral("FAT_GET 1"), [] { FAT_GET(1); });
    framework::registerEntry(QStringLiteral("FAT_BRW"), [] { FAT_BRW(); });
}

} // namespace documents
