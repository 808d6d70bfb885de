/*
 * Declares the job-card tables. MURENO pairs the card header fields with five tags, MURENO2 pairs
 * the card line fields with one tag, and CONTAMUR pairs the customer ledger fields plus a
 * 30-character MURDES field with five tags. Each tag is a name with an index key expression over
 * the table's fields.
 */
#include "jobs/schemas.h"

#include "accounts/schemas.h"

namespace jobs {

using table::FieldSchema;
using table::TagSchema;

// Keys mixing text, numbers and dates turn numbers into text with fixed-width Str(...,6) and dates
// into text with DTOS, so the parts sort as text.
static constexpr TagSchema kMurenoTags[] = {
    {"ELEFAT1", "DESCLI-Str(MURNUM,6)-DTOS(MURDEL)"},
    {"ELENUM2", "MURNUM"},
    {"ELETOT3", "TOTFAT"},
    {"ELECLI4", "DESCLI-DTOS(MURDEL)-Str(MURNUM,6)"},
    {"SRCFAT5", "DTOS(MURDEL)-Str(MURNUM,6)-Str(CODCLI,6)"},
};
const table::TableSchema MURENO{"MURENO", kJobHeaderFields, kMurenoTags};

static constexpr TagSchema kMureno2Tags[] = {
    {"SRCFAT1", "DTOS(MURDEL)-Str(MURNUM,6)-Str(CODCLI,6)"},
};
const table::TableSchema MURENO2{"MURENO2", kJobLineFields, kMureno2Tags};

static constexpr auto kContamurFields = table::joinFields(
    accounts::kCustomerLedgerFields, std::array<FieldSchema, 1>{{{"MURDES", 'C', 30}}});
static constexpr TagSchema kContamurTags[] = {
    {"DATAREG1", "DATAREG"},
    {"CNTCLI2", "DTOS(DATAREG)-Str(CODCLI)"},
    {"CONDOC3", "LINK-DOCTIPO-DTOS(DOCDEL)-Str(DOCNUM,9)-Str(CODCLI,6)"},
    {"CONCLI4", "CODCLI"},
    {"ELECLI5", "DESCLI-DTOS(DATAREG)"},
};
const table::TableSchema CONTAMUR{"CONTAMUR", kContamurFields, kContamurTags};

} // namespace jobs
