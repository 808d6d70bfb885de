/*
 * Groups of field schemas (name, type letter, width and, for numbers, decimals) held as
 * compile-time arrays so they can be joined into larger schemas. kJobHeaderFields joins nine
 * job-only fields with the withholding, payment, customer, address and VAT groups and the memo,
 * giving 9+3+8+2+10+16+1 = 49 fields.
 */
#pragma once

#include "platform/table/table_schema.h"


// Field groups that the document headers and the job cards share, so that no list is written
// twice: payment terms and agent, the party's address block, the four VAT slots.
namespace documents {

using table::FieldSchema;
using table::joinFields;
using table::renameFields;
using table::withoutField;

// CODPAG is five digits wide, matching the five-digit payment code the dialog's search field
// shows; DESPAG and BON1..BON4 go with it, and the last two fields are the agent's code and
// description.
inline constexpr std::array<FieldSchema, 8> kPaymentFields{{
    {"CODPAG", 'N', 5},
    {"DESPAG", 'C', 50},
    {"BON1", 'C', 50},
    {"BON2", 'C', 50},
    {"BON3", 'C', 50},
    {"BON4", 'C', 50},
    {"CODAGE", 'N', 6},
    {"DESAGE", 'C', 50},
}};

// A header carries one of these party pairs, customer or supplier; both use a six-digit code and a
// 50-character description.
inline constexpr std::array<FieldSchema, 2> kCustomerFields{{{"CODCLI", 'N', 6}, {"DESCLI", 'C', 50}}};
inline constexpr std::array<FieldSchema, 2> kSupplierFields{{{"CODFOR", 'N', 6}, {"DESFOR", 'C', 50}}};

// Widths here are part of the stored format: for example, PROV keeps 2 characters and CAP 5.
inline constexpr std::array<FieldSchema, 10> kAddressFields{{
    {"DESAGG", 'C', 50},
    {"VIA", 'C', 50},
    {"CITTA", 'C', 30},
    {"PROV", 'C', 2},
    {"CAP", 'C', 5},
    {"PIVA", 'C', 16},
    {"CODFISC", 'C', 16},
    {"TELEFONO", 'C', 50},
    {"FAX", 'C', 50},
    {"CELL", 'C', 50},
}};

// Four fixed slots, each a code, a rate, a taxable amount and a tax amount, so a document holds at
// most four distinct VAT codes.
inline constexpr std::array<FieldSchema, 16> kVatSlotFields{{
    {"ICOD1", 'N', 3}, {"IALI1", 'N', 2}, {"IIMP1", 'N', 14, 2}, {"IIVA1", 'N', 14, 2},
    {"ICOD2", 'N', 3}, {"IALI2", 'N', 2}, {"IIMP2", 'N', 14, 2}, {"IIVA2", 'N', 14, 2},
    {"ICOD3", 'N', 3}, {"IALI3", 'N', 2}, {"IIMP3", 'N', 14, 2}, {"IIVA3", 'N', 14, 2},
    {"ICOD4", 'N', 3}, {"IALI4", 'N', 2}, {"IIMP4", 'N', 14, 2}, {"IIVA4", 'N', 14, 2},
}};

// The withholding-tax block of invoices and job-card-like headers.
inline constexpr std::array<FieldSchema, 3> kWithholdingFields{{
    {"RITENU", 'N', 8, 3},
    {"RITIMP", 'N', 8, 3},
    {"TOTRIT", 'N', 14, 2},
}};

// Job-card header and line fields; quotes and supplier orders are built from them.
inline constexpr std::array<table::FieldSchema, 49> kJobHeaderFields =
    table::joinFields(std::array<table::FieldSchema, 9>{{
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
                      kWithholdingFields, kPaymentFields, kCustomerFields, kAddressFields,
                      kVatSlotFields, std::array<table::FieldSchema, 1>{{{"NOTEFAT", 'M', 10}}});

// The first four fields repeat header fields, so each stored line carries its job card's number,
// description, date and customer code.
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

} // namespace documents
