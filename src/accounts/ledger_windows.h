#pragma once

#include <QString>

#include <functional>

namespace framework {
class ListWindow;
struct Period;
struct WindowRecord;
} // namespace framework

namespace accounts {

struct LedgerBook;

// The movements window of a ledger ("MOVIMENTI CLIENTI"): every row in registration order.
// partite: what its "Partite" button opens (the open-items summary); none leaves the button
// greyed. Null when the table could not be opened.
framework::ListWindow *openMovements(const LedgerBook &book, std::function<void()> partite);

// `SCLI2_BRW`, `SFOR2_BRW`: the card of one party's rows in the period, titled "SCHEDA CLIENTE -
// (12) FERRAMENTA SUD" (the name cut to 35), the period's part and the balance. Null when the
// table could not be opened.
framework::ListWindow *openCard(const LedgerBook &book, double party, const QString &partyName,
                                const framework::Period &period);

// `CSALDO`, `FSALDO`: sets the window's title to text + " - SALDO € " + the balance of the
// rows its filter shows, with the table back on its row. Returns the title.
QString setBalanceTitle(framework::WindowRecord &record, const QString &text);

// `MCLI_STA`, `MFOR_STA`, `SCLI_STA`, `SFOR_STA`: the list print of the window's rows, titled
// with its caption. False when no report could be started.
bool printMovements(const LedgerBook &book, framework::WindowRecord &record, bool preview);
bool printCard(const LedgerBook &book, framework::WindowRecord &record, bool preview);

} // namespace accounts
