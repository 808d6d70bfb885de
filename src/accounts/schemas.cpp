/*
 * Defines the schemas of the two ledgers and the two schedules, each a name with its fields and
 * its index tags written as key expressions. The supplier tables reuse the customer field lists
 * with fields renamed in place, so widths and order stay the same. Their tag expressions are
 * written separately and must name the renamed fields.
 */
#include "accounts/schemas.h"

namespace accounts {

using table::FieldSchema;
using table::Rename;
using table::TagSchema;

static constexpr TagSchema kContacliTags[] = {
    {"DATAREG1", "DATAREG"},
    {"CNTCLI2", "DTOS(DATAREG)-Str(CODCLI)"},
    {"CONDOC3", "LINK-DOCTIPO-DTOS(DOCDEL)-Str(DOCNUM,9)-DOCLET"},
    {"CONCLI4", "CODCLI"},
};
const table::TableSchema CONTACLI{"CONTACLI", kCustomerLedgerFields, kContacliTags};

// The supplier ledger renames CODCLI to CODFOR, DESCLI to DESFOR and INCASSO to PAGATO.
static constexpr auto kContaforFields = table::renameFields(
    kCustomerLedgerFields,
    std::array<Rename, 3>{{{"INCASSO", "PAGATO"}, {"CODCLI", "CODFOR"}, {"DESCLI", "DESFOR"}}});
// Unlike the customer ledger, this table has a fifth tag on PROTNUM.
static constexpr TagSchema kContaforTags[] = {
    {"DATAREG1", "DATAREG"},
    {"CNTCLI2", "DTOS(DATAREG)-Str(CODFOR)"},
    {"CONDOC3", "LINK-DOCTIPO-DTOS(DOCDEL)-Str(DOCNUM,9)-DOCLET"},
    {"CONCLI4", "CODFOR"},
    {"PROTNU5", "PROTNUM"},
};
const table::TableSchema CONTAFOR{"CONTAFOR", kContaforFields, kContaforTags};

// DOCNUM has 6 digits here, against 9 in the ledgers; the document tag pads it with Str(DOCNUM,6)
// to match.
static constexpr std::array<FieldSchema, 11> kScadecliFields{{
    {"SCADENZA", 'D', 8}, {"IMPORTO", 'N', 14, 2}, {"DATAPAG", 'D', 8}, {"DES1", 'C', 50},
    {"DES2", 'C', 50},    {"CODCLI", 'N', 6},      {"DESCLI", 'C', 50}, {"DOCTIP", 'C', 1},
    {"DOCNUM", 'N', 6},   {"DOCLET", 'C', 2},      {"DOCDEL", 'D', 8},
}};
// The first tag orders rows by due date and then by name; the third orders them by name and then
// by due date.
static constexpr TagSchema kScadecliTags[] = {
    {"SCADENZ1", "DTOS(SCADENZA)-DESCLI"},
    {"DATAPAG2", "DTOS(DATAPAG)-DESCLI"},
    {"ELECLIS3", "DESCLI-DTOS(SCADENZA)"},
    {"RICCDOC4", "DOCTIP-DTOS(DOCDEL)-Str(DOCNUM,6)-Str(CODCLI,6)"},
};
const table::TableSchema SCADECLI{"SCADECLI", kScadecliFields, kScadecliTags};

static constexpr auto kScadeforFields = table::renameFields(
    kScadecliFields, std::array<Rename, 2>{{{"CODCLI", "CODFOR"}, {"DESCLI", "DESFOR"}}});
static constexpr TagSchema kScadeforTags[] = {
    {"SCADENZ1", "DTOS(SCADENZA)-DESFOR"},
    {"DATAPAG2", "DTOS(DATAPAG)-DESFOR"},
    {"ELEFORS3", "DESFOR-DTOS(SCADENZA)"},
    {"RICFDOC4", "DOCTIP-DTOS(DOCDEL)-Str(DOCNUM,6)-Str(CODFOR,6)"},
};
const table::TableSchema SCADEFOR{"SCADEFOR", kScadeforFields, kScadeforTags};

} // namespace accounts
