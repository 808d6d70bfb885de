/*
 * Declares one constant TableSchema per master-data table, each named after its table, for any
 * code needing a layout.
 */
#pragma once

#include "platform/table/table_schema.h"

namespace masterdata {

extern const table::TableSchema COMUNI;
extern const table::TableSchema CLIENTI;
extern const table::TableSchema FORNITO;
extern const table::TableSchema ARTICOLI;
extern const table::TableSchema CODIVA;
extern const table::TableSchema PAGAMENT;
extern const table::TableSchema EMIDOC;

} // namespace masterdata
