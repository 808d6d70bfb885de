/*
 * Declares the schemas of the cost and revenue registers and of their movement tables.
 */
#pragma once

#include "platform/table/table_schema.h"

namespace costs {

extern const table::TableSchema COSTI;
extern const table::TableSchema RICAVI;
extern const table::TableSchema MOVCOS;
extern const table::TableSchema MOVRIC;

} // namespace costs
