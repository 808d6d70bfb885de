#pragma once

#include <QString>

namespace framework {
struct Period;
}

namespace costs {

struct LedgerSide;

// `RIE_COS`, `RIE_RIC`: the summary's period dialog, then the summary. True.
bool selectSummary(const LedgerSide &side);

// `RIE2_COS`, `RIE2_RIC`: the movements of the period totalled by heading (headings no longer
// in the register left out), sorted by description, previewed; a heading whose total is 0 at
// the cent takes no row. No line at all: the side's message instead. False when nothing was
// previewed.
bool printSummary(const LedgerSide &side, const framework::Period &period);

// The summary's title: "RIEPILOGO COSTI AL " + today, "... DEL MESE DI MARZO 2011",
// "... DAL 01-03-2011 al 31-03-2011".
QString summaryTitle(const LedgerSide &side, const framework::Period &period);

} // namespace costs
