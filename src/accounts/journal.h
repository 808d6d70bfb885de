#pragma once

#include "accounts/open_items.h"
#include "platform/xbase/date.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace accounts {

// One line of the journal ("Prima Nota"): a row of the customer ("C") or supplier ("F")
// ledger registered in the period, with its text and the two amounts in cents.
struct JournalEntry
{
    char kind = 'C';
    xbase::Date registered;
    QString text;
    Cents in = 0;  // "Entrate"
    Cents out = 0; // "Uscite"
};

// The journal's period: from start to end, both included.
struct JournalPeriod
{
    xbase::Date start;
    xbase::Date end;
};

// The proposed period: the whole calendar month before today's (December of the year before
// in January).
JournalPeriod previousMonth(const xbase::Date &today);

// The entries of both ledgers registered in the period, customers read first, in date order
// and, on one date, customer rows before supplier rows. A receipt (payment) not 0 at the cent
// makes an amount line: its description and party, the receipt under "Entrate" and the
// credit under "Uscite" (for a supplier the debt under "Entrate", the payment under "Uscite");
// any other row a text line naming its reference, its total and its party, both amounts 0.
// progress gets the share of each ledger read (0 to 100) as it goes. Nothing when a ledger
// could not be opened.
std::optional<std::vector<JournalEntry>>
journalEntries(const JournalPeriod &period, const std::function<void(double percent)> &progress = {});

// `STA_PNT`: the period dialog ("Stampa Prima Nota"), proposing previousMonth of today;
// "&CONFERMA" prints the journal. True.
bool STA_PNT();
// `STA2_PNT`: the journal of the period into the print preview, with its progress dialog;
// "Nessun Movimento Trovato !" and false when no row is in the period (or a ledger could not be
// opened).
bool STA2_PNT(const JournalPeriod &period);

} // namespace accounts
