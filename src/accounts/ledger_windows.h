#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace framework {
class ListWindow;
struct Period;
struct WindowRecord;
} // namespace framework

namespace accounts {

struct LedgerBook;

// The party a window is kept to (its code, name and the title its balance follows), held in
// the window record's extra; code 0 for a window of every party.
struct WindowParty
{
    double code = 0;
    QString name;
    QString title;
};
QVariant partyExtra(const WindowParty &party);
WindowParty windowParty(const framework::WindowRecord &record);

// The movements window of a ledger ("MOVIMENTI CLIENTI"): every row in registration order, or
// only the rows of party (code above 0), titled with party's title. partite: what its
// "Partite" button opens (the open-items summary); none leaves the button greyed. Null when
// the table could not be opened.
framework::ListWindow *openMovements(const LedgerBook &book, std::function<void()> partite,
                                     const WindowParty &party = {});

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
