/*
 * Describes the header and line tables of delivery notes, invoices, credit notes, quotes and
 * supplier orders as constant schemas: each has field lists of name, xBase type, width and
 * decimals, plus named index tags. Credit notes, quotes and orders are derived from other field
 * lists by dropping and renaming fields, so each stays in step with the list it comes from. Each
 * lines table has a single tag whose key expression is the same as the last tag of its header
 * table, so a header's date, number and customer find its lines.
 */
#include "documents/schemas.h"

#include "documents/document_fields.h"

namespace documents {

using table::Rename;
using table::TagSchema;

// Field entries are name, type (C character, N numeric, D date, M memo), width and, for numerics,
// decimals; QT at 10 with 2 decimals keeps two places after the point.
static constexpr auto kDdtFields = joinFields(
    std::array<FieldSchema, 6>{{
        {"DDTNUM", 'N', 6},
        {"DDTLET", 'C', 2},
        {"DDTDEL", 'D', 8},
        {"FATNUM", 'N', 6},
        {"FATLET", 'C', 2},
        {"FATDEL", 'D', 8},
    }},
    kCustomerFields, kAddressFields,
    std::array<FieldSchema, 14>{{
        {"DES1", 'C', 50},
        {"DES2", 'C', 50},
        {"DES3", 'C', 50},
        {"CAUTRA", 'C', 30},
        {"ASPBENI", 'C', 30},
        {"PORTO", 'C', 30},
        {"MEZZO", 'C', 1},
        {"RITDEL", 'D', 8},
        {"CODVET", 'N', 3},
        {"DESVET1", 'C', 50},
        {"DESVET2", 'C', 50},
        {"NOTE1", 'C', 50},
        {"NOTE2", 'C', 50},
        {"NOTEDDT", 'M', 10},
    }});
// DTOS turns a date into year, month, day digits and Str(n,6) right-pads a number to six places,
// so these keys sort by date, then number, then customer; ELENUM2 alone sorts by number without
// the date.
static constexpr TagSchema kDdtTags[] = {
    {"ELEDDT1", "DTOS(DDTDEL)-Str(DDTNUM,6)-DESCLI"},
    {"ELENUM2", "DDTNUM"},
    {"ELECLI3", "DESCLI-DTOS(DDTDEL)-Str(DDTNUM,6)"},
    {"SRCDDT4", "DTOS(DDTDEL)-Str(DDTNUM,6)-Str(CODCLI,6)"},
};
const table::TableSchema DDT{"DDT", kDdtFields, kDdtTags};

// DDT2 repeats the header's number, letter, date and customer code on each line so SRCDDT1 can
// match DDT's SRCDDT4 key.
static constexpr std::array<FieldSchema, 8> kDdt2Fields{{
    {"DDTNUM", 'N', 6},
    {"DDTLET", 'C', 2},
    {"DDTDEL", 'D', 8},
    {"CODCLI", 'N', 6},
    {"CODSER", 'C', 10},
    {"DESSER", 'C', 50},
    {"UM", 'C', 2},
    {"QT", 'N', 10, 2},
}};
static constexpr TagSchema kDdt2Tags[] = {{"SRCDDT1", "DTOS(DDTDEL)-Str(DDTNUM,6)-Str(CODCLI,6)"}};
const table::TableSchema DDT2{"DDT2", kDdt2Fields, kDdt2Tags};

static constexpr auto kFattureFields = joinFields(
    std::array<FieldSchema, 7>{{
        {"TIPO", 'C', 1},
        {"FATNUM", 'N', 6},
        {"FATLET", 'C', 2},
        {"FATDEL", 'D', 8},
        {"TOTIMP", 'N', 14, 2},
        {"TOTIVA", 'N', 14, 2},
        {"TOTFAT", 'N', 14, 2},
    }},
    kWithholdingFields, kPaymentFields, kCustomerFields, kAddressFields, kVatSlotFields,
    std::array<FieldSchema, 1>{{{"NOTEFAT", 'M', 10}}});
static constexpr TagSchema kFattureTags[] = {
    {"ELEFAT1", "DTOS(FATDEL)-Str(FATNUM,6)-DESCLI"},
    {"ELENUM2", "FATNUM"},
    {"ELETOT3", "TOTFAT"},
    {"ELECLI4", "DESCLI-DTOS(FATDEL)-Str(FATNUM,6)"},
    {"SRCFAT5", "DTOS(FATDEL)-Str(FATNUM,6)-Str(CODCLI,6)"},
};
const table::TableSchema FATTURE{"FATTURE", kFattureFields, kFattureTags};

// Invoice lines carry the header's number, letter, date and customer code, the same fields SRCFAT1
// keys on.
static constexpr std::array<FieldSchema, 10> kFatture2Fields{{
    {"FATNUM", 'N', 6},
    {"FATLET", 'C', 2},
    {"FATDEL", 'D', 8},
    {"CODCLI", 'N', 6},
    {"CODART", 'C', 15},
    {"DESART", 'C', 50},
    {"QT", 'N', 10, 2},
    {"PU", 'N', 12, 4},
    {"IMP", 'N', 14, 2},
    {"CODIVA", 'N', 3},
}};
static constexpr TagSchema kFatture2Tags[] = {{"SRCFAT1", "DTOS(FATDEL)-Str(FATNUM,6)-Str(CODCLI,6)"}};
const table::TableSchema FATTURE2{"FATTURE2", kFatture2Fields, kFatture2Tags};

// A credit note is an invoice without the withholding tax, with its own number, letter, date,
// total and notes.
static constexpr std::array<Rename, 5> kCreditNoteNames{{
    {"FATNUM", "NOTNUM"},
    {"FATLET", "NOTLET"},
    {"FATDEL", "NOTDEL"},
    {"TOTFAT", "TOTNOT"},
    {"NOTEFAT", "NOTENOT"},
}};
// The three withholding fields are dropped before the renames run, so kCreditNoteNames never meets
// them; the renames then turn FATNUM into NOTNUM and so on, which the tags below index.
static constexpr auto kNotacreFields = renameFields(
    withoutField(withoutField(withoutField(kFattureFields, "RITENU"), "RITIMP"), "TOTRIT"),
    kCreditNoteNames);
static constexpr TagSchema kNotacreTags[] = {
    {"ELENOT1", "DTOS(NOTDEL)-Str(NOTNUM,6)-DESCLI"},
    {"ELENUM2", "NOTNUM"},
    {"ELETOT3", "TOTNOT"},
    {"ELECLI4", "DESCLI-DTOS(NOTDEL)-Str(NOTNUM,6)"},
    {"SRCNOT5", "DTOS(NOTDEL)-Str(NOTNUM,6)-Str(CODCLI,6)"},
};
const table::TableSchema NOTACRE{"NOTACRE", kNotacreFields, kNotacreTags};

// The same rename pairs as the header, so the line key fields match NOTACRE's SRCNOT5 expression.
static constexpr auto kNotacre2Fields = renameFields(kFatture2Fields, kCreditNoteNames);
static constexpr TagSchema kNotacre2Tags[] = {{"SRCNOT1", "DTOS(NOTDEL)-Str(NOTNUM,6)-Str(CODCLI,6)"}};
const table::TableSchema NOTACRE2{"NOTACRE2", kNotacre2Fields, kNotacre2Tags};

// Quotes are job cards with their own number, reference and date.
static constexpr std::array<Rename, 3> kQuoteNames{{
    {"MURNUM", "PRVNUM"},
    {"MURDES", "PRVDES"},
    {"MURDEL", "PRVDEL"},
}};
// Built from the job card header with MURNUM, MURDES and MURDEL renamed, so job-header field
// changes reach quotes too.
static constexpr auto kPreventFields = renameFields(kJobHeaderFields, kQuoteNames);
// Unlike the invoice tags, ELEFAT1 here leads with the customer name, then number, then date.
static constexpr TagSchema kPreventTags[] = {
    {"ELEFAT1", "DESCLI-Str(PRVNUM,6)-DTOS(PRVDEL)"},
    {"ELENUM2", "PRVNUM"},
    {"ELETOT3", "TOTFAT"},
    {"ELECLI4", "DESCLI-DTOS(PRVDEL)-Str(PRVNUM,6)"},
    {"SRCFAT5", "DTOS(PRVDEL)-Str(PRVNUM,6)-Str(CODCLI,6)"},
};
const table::TableSchema PREVENT{"PREVENT", kPreventFields, kPreventTags};

static constexpr auto kPrevent2Fields = renameFields(kJobLineFields, kQuoteNames);
static constexpr TagSchema kPrevent2Tags[] = {{"SRCFAT1", "DTOS(PRVDEL)-Str(PRVNUM,6)-Str(CODCLI,6)"}};
const table::TableSchema PREVENT2{"PREVENT2", kPrevent2Fields, kPrevent2Tags};

// Supplier orders are quotes addressed to a supplier, without the labour total.
static constexpr std::array<Rename, 5> kOrderNames{{
    {"PRVNUM", "ORDNUM"},
    {"PRVDES", "ORDDES"},
    {"PRVDEL", "ORDDEL"},
    {"CODCLI", "CODFOR"},
    {"DESCLI", "DESFOR"},
}};
// TOTMAN is dropped and kOrderNames applied to the quote fields, which already carry PRVNUM and
// the other quote names; applied to the job header fields instead, the PRV renames would find
// nothing.
static constexpr auto kOrdforFields = renameFields(withoutField(kPreventFields, "TOTMAN"), kOrderNames);
static constexpr TagSchema kOrdforTags[] = {
    {"ELEFAT1", "DESFOR-Str(ORDNUM,6)-DTOS(ORDDEL)"},
    {"ELENUM2", "ORDNUM"},
    {"ELETOT3", "TOTFAT"},
    {"ELECLI4", "DESFOR-DTOS(ORDDEL)-Str(ORDNUM,6)"},
    {"SRCFAT5", "DTOS(ORDDEL)-Str(ORDNUM,6)-Str(CODFOR,6)"},
};
const table::TableSchema ORDFOR{"ORDFOR", kOrdforFields, kOrdforTags};

// Derived from the quote lines, so a job line's MURNUM becomes PRVNUM and then ORDNUM, matching
// the ORDFOR key.
static constexpr auto kOrdfor2Fields = renameFields(kPrevent2Fields, kOrderNames);
static constexpr TagSchema kOrdfor2Tags[] = {{"SRCFAT1", "DTOS(ORDDEL)-Str(ORDNUM,6)-Str(CODFOR,6)"}};
const table::TableSchema ORDFOR2{"ORDFOR2", kOrdfor2Fields, kOrdfor2Tags};

} // namespace documents
