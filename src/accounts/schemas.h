#pragma once

#include "platform/table/table_schema.h"

namespace accounts {

// The customer ledger row; the supplier ledger and job accounting are built from it.
inline constexpr std::array<table::FieldSchema, 13> kCustomerLedgerFields{{
    {"LINK", 'C', 1},      {"PROTNUM", 'N', 8},     {"DATAREG", 'D', 8}, {"DES1", 'C', 50},
    {"DES2", 'C', 50},     {"INCASSO", 'N', 12, 2}, {"CODCLI", 'N', 6},  {"DESCLI", 'C', 50},
    {"DOCTIPO", 'C', 1},   {"DOCNUM", 'N', 9},      {"DOCLET", 'C', 2},  {"DOCDEL", 'D', 8},
    {"TOTDOC", 'N', 14, 2},
}};

extern const table::TableSchema CONTACLI;
extern const table::TableSchema CONTAFOR;
extern const table::TableSchema SCADEFOR;
extern const table::TableSchema SCADECLI;

} // namespace accounts
