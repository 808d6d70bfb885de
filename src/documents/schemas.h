/*
 * Declares ten constant table schemas in five pairs, the second of each ending in 2; being extern,
 * each is defined once and shared by every includer.
 */
#pragma once

#include "platform/table/table_schema.h"

namespace documents {

extern const table::TableSchema DDT;
extern const table::TableSchema DDT2;
extern const table::TableSchema FATTURE;
extern const table::TableSchema FATTURE2;
extern const table::TableSchema NOTACRE;
extern const table::TableSchema NOTACRE2;
extern const table::TableSchema PREVENT;
extern const table::TableSchema PREVENT2;
extern const table::TableSchema ORDFOR;
extern const table::TableSchema ORDFOR2;

} // namespace documents
