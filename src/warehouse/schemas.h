/*
 * Exposes the five warehouse table layouts, whose fields and tags are defined in schemas.cpp.
 */
#pragma once

#include "platform/table/table_schema.h"

namespace warehouse {

extern const table::TableSchema RIMANENZ;
extern const table::TableSchema CARICO;
extern const table::TableSchema PRODUZIO;
extern const table::TableSchema RETTIFI;
extern const table::TableSchema SCARICO;

} // namespace warehouse
