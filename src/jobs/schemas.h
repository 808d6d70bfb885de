#pragma once

#include "documents/document_fields.h"
#include "platform/table/table_schema.h"

namespace jobs {

// Job-card header and line fields; quotes and supplier orders are built from them.
inline constexpr std::array<table::FieldSchema, 49> kJobHeaderFields = table::joinFields(
    std::array<table::FieldSchema, 9>{{
        {"FATTO", 'L', 1},
        {"RICPER", 'N', 4},
        {"MURNUM", 'N', 6},
        {"MURDES", 'C', 30},
        {"MURDEL", 'D', 8},
        {"TOTIMP", 'N', 14, 2},
        {"TOTMAN", 'N', 14, 2},
        {"TOTIVA", 'N', 14, 2},
        {"TOTFAT", 'N', 14, 2},
    }},
    documents::kWithholdingFields, documents::kPaymentFields, documents::kCustomerFields,
    documents::kAddressFields, documents::kVatSlotFields,
    std::array<table::FieldSchema, 1>{{{"NOTEFAT", 'M', 10}}});

inline constexpr std::array<table::FieldSchema, 13> kJobLineFields{{
    {"MURNUM", 'N', 6},
    {"MURDES", 'C', 30},
    {"MURDEL", 'D', 8},
    {"CODCLI", 'N', 6},
    {"MANODOP", 'L', 1},
    {"CONSUMO", 'L', 1},
    {"CODART", 'C', 15},
    {"DESART", 'C', 50},
    {"QT", 'N', 10, 2},
    {"PU", 'N', 12, 4},
    {"IMP", 'N', 14, 2},
    {"CODIVA", 'N', 3},
    {"PRCOS", 'N', 10, 2},
}};


extern const table::TableSchema MURENO;
extern const table::TableSchema MURENO2;
extern const table::TableSchema CONTAMUR;

} // namespace jobs
