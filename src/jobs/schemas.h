#pragma once

#include "documents/document_fields.h"
#include "platform/table/table_schema.h"

namespace jobs {

// The job-card field lists live with the document field groups, where quotes and supplier
// orders (documents, a lower rung) can build on them.
using documents::kJobHeaderFields;
using documents::kJobLineFields;

extern const table::TableSchema MURENO;
extern const table::TableSchema MURENO2;
extern const table::TableSchema CONTAMUR;

} // namespace jobs
