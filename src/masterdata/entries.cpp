#include "masterdata/entries.h"

#include "masterdata/articoli.h"
#include "masterdata/clienti.h"
#include "masterdata/codiva.h"
#include "masterdata/fornito.h"
#include "masterdata/pagament.h"
#include "masterdata/vat_table.h"
#include "shell/mainmenu.h"
#include "shell/zefo.h"

namespace masterdata {

void registerEntries()
{
    declareRegister(customers());
    declareRegister(suppliers());
    declareArticles();
    declareRegister(vatCodes());
    declareRegister(paymentTerms());
    shell::registerEntry(QStringLiteral("CLI_BRW"), [] { CLI_BRW(); });
    shell::registerEntry(QStringLiteral("FOR_BRW"), [] { FOR_BRW(); });
    shell::registerEntry(QStringLiteral("ART_BRW"), [] { ART_BRW(); });
    shell::registerEntry(QStringLiteral("IVA_BRW"), [] { IVA_BRW(); });
    shell::registerEntry(QStringLiteral("PAG_BRW"), [] { PAG_BRW(); });
    shell::registerEntry(QStringLiteral("LOAD_IVA"), [] { LOAD_IVA(); });
    shell::startupSteps().LOAD_IVA = [] { LOAD_IVA(); };
}

} // namespace masterdata
