#pragma once

#include "printing/report.h"

namespace table {
class WorkAreas;
}

namespace printing {

// The table of the current work area as a report's records: what a report walks unless its
// caller gives a skip and loop condition of its own. The area is looked up at every call, so
// it is whatever table is current then. areas: not owned, outlives the source.
ReportSource currentTableSource(table::WorkAreas &areas);

} // namespace printing
