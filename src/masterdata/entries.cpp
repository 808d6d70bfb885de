#include "masterdata/entries.h"

#include "masterdata/clienti.h"
#include "masterdata/fornito.h"
#include "masterdata/list_print.h"
#include "shell/list_report.h"
#include "shell/mainmenu.h"

namespace masterdata {

void registerEntries()
{
    declareRegister(customers());
    declareRegister(suppliers());
    shell::registerEntry(QStringLiteral("CLI_BRW"), [] { CLI_BRW(); });
    shell::registerEntry(QStringLiteral("FOR_BRW"), [] { FOR_BRW(); });
    // The list prints of every register go through the report builder.
    if (!shell::listReportRunner())
        shell::setListReportRunner(printListReport);
}

} // namespace masterdata
