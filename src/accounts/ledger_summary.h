#pragma once

#include "accounts/open_items.h"

#include <QString>

namespace framework {
struct Period;
}

namespace accounts {

struct LedgerBook;

// The summary's title after its first words: " AL " and today, " DEL MESE DI MARZO 2011",
// " DAL 01-03-2011 al 31-03-2011".
QString summaryTitleEnd(const framework::Period &period);

// `RCLI2_PA`, `RFOR2_PA`: the open-items summary of the ledger's rows in the period, titled
// book.summaryTitle + summaryTitleEnd(period), into the print preview: one line per party and document whose balance is not zero, totals
// of the printed lines at the end. With no item at all, says "Nessuna Partita Aperta !" and
// prints nothing. False when nothing was printed.
bool printSummary(const LedgerBook &book, const framework::Period &period);

} // namespace accounts
