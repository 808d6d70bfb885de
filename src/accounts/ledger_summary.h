#pragma once

#include "accounts/open_items.h"

#include <QString>

namespace accounts {

struct LedgerBook;

// `RCLI2_PA`, `RFOR2_PA`: the open-items summary of the ledger's rows in the period, titled
// book.summaryTitle + titleEnd (" AL 15-12-2026", " DEL MESE DI MARZO 2011", " DAL ... al ..."),
// into the print preview: one line per party and document whose balance is not zero, totals
// of the printed lines at the end. With no item at all, says "Nessuna Partita Aperta !" and
// prints nothing. False when nothing was printed.
bool printSummary(const LedgerBook &book, const QString &titleEnd, const DateCondition &period);

} // namespace accounts
