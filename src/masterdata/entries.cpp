#include "masterdata/entries.h"

#include "masterdata/clienti.h"
#include "masterdata/fornito.h"
#include "shell/mainmenu.h"

namespace masterdata {

void registerEntries()
{
    declareRegister(customers());
    declareRegister(suppliers());
    shell::registerEntry(QStringLiteral("CLI_BRW"), [] { CLI_BRW(); });
    shell::registerEntry(QStringLiteral("FOR_BRW"), [] { FOR_BRW(); });
}

} // namespace masterdata
