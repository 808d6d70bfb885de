#pragma once

namespace shell {
struct ListReport;
}

namespace masterdata {

// Runs a list print through the report builder: its titles centred, the page header on the
// left, "Pag. " and the page number on the right of the footer, its columns with vertical grid
// lines, row separators and joined lines, into the preview or to the printer. False when no
// report could be started (no printer).
bool printListReport(shell::ListReport &report);

} // namespace masterdata
