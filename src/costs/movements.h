#pragma once

#include "accounts/open_items.h"

#include <QString>

namespace framework {
class ListWindow;
struct Period;
struct WindowRecord;
} // namespace framework
namespace table {
class WorkArea;
}

namespace costs {

struct LedgerSide;

// Amounts in cents: every sum of this subsystem is exact.
using accounts::Cents;
using accounts::fromCents;
using accounts::toCents;
// The program's amount picture (`PC_IMP`).
QString amountPicture();
// An amount with the program's amount picture, trimmed ("1.234,56", "-0,30").
QString amountText(Cents cents);

// `MCOS_BRW`, `MRIC_BRW`: the movements window, every movement in date order, opened on the
// first one dated on or after the start-up date (else the last), its balance in the title and
// on the bar. Null when the table could not be opened.
framework::ListWindow *openMovements(const LedgerSide &side);

// `SCOS2_BRW`, `SRIC2_BRW`: the card of one heading's movements in the period, titled
// "SCHEDA COSTO - (5) ENERGIA" with the period's part and the balance. Null when the table
// could not be opened.
framework::ListWindow *openCard(const LedgerSide &side, double code, const QString &name,
                                const framework::Period &period);

// `MCOS_SALDO`, `SCOS_SALDO`: the total of the movements the window shows (its filter applies),
// with the table back on its row; the title becomes the window's own title + " - SALDO € " +
// the total and the bar's label "Saldo €  " + the total. Returns the new title.
QString showBalance(framework::WindowRecord &record);

// The sum of IMPORTO over the visible rows of area, which is left on its row.
Cents balanceOf(table::WorkArea &area);

// Declares the movements window's and the card's functions under their prefixes.
void declareMovements(const LedgerSide &side);

} // namespace costs
