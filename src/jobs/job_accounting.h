#pragma once

#include "accounts/open_items.h"

#include <QString>

namespace accounts {
struct LedgerBook;
}
namespace framework {
class ListWindow;
struct Period;
struct WindowRecord;
} // namespace framework
namespace table {
class WorkArea;
}

namespace jobs {

// Job accounting: the ledger windows, dialogs, open items and summary over CONTAMUR, where the
// job cards' saves post the charges (type "L", marked "X") and receipts are typed by hand.
const accounts::LedgerBook &jobAccounting();

// `MUR_INF`: the "Riferimento" of a job-accounting row, "Mur. 05/VI del 15-03-2011 - text".
QString MUR_INF(const table::WorkArea &area);
// `CNT_INF`: the "Documenti" text of an open item, "Mur.        05/VI del 15-03-2011".
QString CNT_INF(const std::vector<accounts::OpenItem> &items, std::size_t index);

// `MMUR_BRW`: the pre-selection when it is wanted (`C_MURSEL` or no "CONFIG.MEM"), then the
// window. True.
bool MMUR_BRW();
// `MMUR2_BRW`: the movements window of every row, or of one customer's (code above 0), titled
// "CONTABILITA' MURENO" or "CONTABILITA' MURENO: [12] ROSSI". Null when the table could not
// be opened.
framework::ListWindow *MMUR2_BRW(double code, const QString &name);

// `MMUR_TGN`: the totals of the rows the window shows, headed by its customer when it has one;
// the grid goes to its first row. True.
bool MMUR_TGN(framework::WindowRecord &record);
// `MMUR_FIL`: the site filter of the movements window or the card, replacing any earlier
// filter; the window's title follows the filter (the card's balance when no text is typed for a
// customer). True.
bool MMUR_FIL(framework::WindowRecord &record);
// `SALDO`: "SCHEDA CONTABILE MURENO: [12] ROSSI - SALDO € 1.234,56" from the rows the window
// shows, the table back on its row. Returns the title.
QString SALDO(framework::WindowRecord &record);

// `SMUR_BRW`: the card's selection (period and a customer with a job card), then the card.
// True.
bool SMUR_BRW();
// `SMUR2_BRW`: the card of one customer for the period, titled with its balance. Null when the
// table could not be opened.
framework::ListWindow *SMUR2_BRW(double code, const QString &name, const framework::Period &period);

// `RMUR_PA`: the summary's period dialog; confirmed, `RMUR2_PA` prints it. True.
bool RMUR_PA();
// `RMUR2_PA`: the summary by customer of the rows in the period (charges marked "X", every
// receipt, balance), customers with balance 0 left out. False when nothing was printed.
bool RMUR2_PA(const framework::Period &period);

// Declares the MMUR_ and SMUR_ register functions to the framework.
void declareJobAccounting();

} // namespace jobs
