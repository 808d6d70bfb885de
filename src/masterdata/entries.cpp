/*
 * Declares the master-data registers to the framework, customers, suppliers, VAT codes, payment
 * terms and numbering series through declareRegister and articles and municipalities through their
 * own calls, then binds each list's menu name to the function that opens it. The VAT table loader
 * is bound twice, to a menu name and to the start-up step the framework runs.
 */
#include "masterdata/entries.h"

#include "masterdata/articoli.h"
#include "masterdata/clienti.h"
#include "masterdata/codiva.h"
#include "masterdata/comuni.h"
#include "masterdata/emidoc.h"
#include "masterdata/fornito.h"
#include "masterdata/pagament.h"
#include "masterdata/vat_table.h"
#include "framework/entry_registry.h"
#include "framework/startup_steps.h"

namespace masterdata {

void registerEntries()
{
    // suppliers() builds its register by copying customers() on its first call.
    declareRegister(customers());
    declareRegister(suppliers());
    declareArticles();
    declareRegister(vatCodes());
    declareRegister(paymentTerms());
    declareRegister(numberingSeries());
    declareMunicipalities();
    framework::registerEntry(QStringLiteral("CLI_BRW"), [] { CLI_BRW(); });
    framework::registerEntry(QStringLiteral("FOR_BRW"), [] { FOR_BRW(); });
    framework::registerEntry(QStringLiteral("ART_BRW"), [] { ART_BRW(); });
    framework::registerEntry(QStringLiteral("IVA_BRW"), [] { IVA_BRW(); });
    framework::registerEntry(QStringLiteral("PAG_BRW"), [] { PAG_BRW(); });
    framework::registerEntry(QStringLiteral("EMI_BRW"), [] { EMI_BRW(); });
    framework::registerEntry(QStringLiteral("LOAD_IVA"), [] { LOAD_IVA(); });
    framework::startupSteps().LOAD_IVA = [] { LOAD_IVA(); };
}

} // namespace masterdata
