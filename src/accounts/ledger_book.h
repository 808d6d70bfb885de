#pragma once

#include "accounts/open_items.h"
#include "framework/register_names.h"

#include <QString>

#include <array>
#include <vector>

namespace framework {
struct ListButton;
}
namespace masterdata {
struct PartyRegister;
}
namespace table {
class WorkArea;
}

namespace accounts {

// The text of one open item in the open-items lists.
using ItemText = QString (*)(const std::vector<OpenItem> &items, std::size_t index);

// A party a card may be opened for.
struct PartyChoice
{
    double code = 0;
    QString name;
};

// The shape of a list print: column widths in characters (the site column only where the book
// has one) and the report's flags.
struct PrintShape
{
    int dateWidth = 9;
    int secondWidth = 35; // the name or the description
    int siteWidth = 20;
    int referenceWidth = 50;
    bool grid = false;
    bool separator = false;
    bool pageTotal = true;
    bool referenceGridLine = true;
};

// What tells one ledger from another: the customer ledger, the supplier ledger (and job
// accounting) run the same windows, dialogs, lists and summaries over their own description.
struct LedgerBook
{
    // The movements window: table, prefix ("MCLI_"), icon, list print, search and captions.
    framework::RegisterNames names;
    QString title; // "MOVIMENTI CLIENTI"
    // The party register whose picker fills the row's party.
    const masterdata::PartyRegister &(*parties)() = nullptr;
    QString partyField;     // "CODCLI"
    QString partyNameField; // "DESCLI"
    QString amountField;    // "INCASSO": received or paid
    QString protocolField;  // "PROTNUM" where rows carry a protocol number; empty otherwise
    // A site on every row: a "Cantiere" column and a "CANTIERE" field over it; none when empty.
    QString siteField;
    // The reference text of a row ("Riferimento"); MOV_INF when none. Its column's width in
    // percent.
    QString (*reference)(const table::WorkArea &area) = nullptr;
    int referenceWidth = 30;
    // The movements window's header clicks: the order the name column's sets, and the one the
    // other columns set (0: the header does nothing).
    int nameHeaderOrder = 0;
    int otherHeaderOrder = 0;

    // The row dialog's labels.
    QString partyLabel;  // "CLIENTE"
    QString creditLabel; // "CREDITO €"
    QString amountLabel; // "RISCOSSIONE €"
    // The credit can be typed in the row dialog (a ledger charged only by documents has no
    // such field, so no typed amount is silently dropped).
    bool creditInDialog = true;
    QString typePicture = QStringLiteral("@K!"); // the reference's type letter
    // Grid headers and print titles of the two amounts.
    QString creditHeader;     // "Credito"
    QString amountHeader;     // "Incasso"
    QString creditPrintTitle; // "Credito €"
    QString amountPrintTitle; // "Incasso €"
    PrintShape movementsPrint;

    // Rows marked "X" are the documents' own: shown, never changed here.
    bool generatedReadOnly = false;
    // The save marks a row "X" when its credit is not 0 (and never clears the mark).
    bool marksCredits = false;

    // The open-items list of the row dialog and the card.
    Grouping openItems;
    ItemText openItemsText = nullptr; // INF_PAP, FINF_PAP
    std::array<int, 4> openItemsWidths{370, 120, 100, 100}; // pixels
    QString openItemsCreditHeader; // "Credito"
    QString partiteCaption = QStringLiteral("Partite");
    QString partiteTooltip;        // "Partite Aperte Clienti": the movements window's button
    // Buttons both windows add after "Partite"; none when null.
    std::vector<framework::ListButton> (*moreButtons)() = nullptr;

    // The card: its names (prefix "SCLI_", captions "Scheda Cliente"), its title words, the
    // "Partite" button's tooltip, the print's titles.
    framework::RegisterNames cardNames;
    QString cardTitle;            // "SCHEDA CLIENTE"
    // The card's title before its period and balance; none: cardTitle + " - (12) " + the name
    // cut to 35.
    QString (*cardBaseTitle)(double code, const QString &name) = nullptr;
    QString cardCreditHeader;     // "Credito"
    QString cardPartiteTooltip;   // "Partite Aperte Cliente"
    QString cardCreditPrintTitle; // "Credito €"
    QString cardAmountPrintTitle; // "Incasso €"
    PrintShape cardPrint;
    // The balance in the title follows every save (else it is the one computed at opening).
    bool cardBalanceFollowsSaves = false;
    // The balance at opening follows the period's part of the title (else the base title).
    bool cardBalanceAfterPeriod = true;
    // The selection dialog: its icon and picture by prefix (the party register's when empty)
    // and the parties offered (all of the register's, by name, when null).
    QString cardDialogTitle; // "Scheda Cliente"
    QString cardDialogPrefix;
    std::vector<PartyChoice> (*cardChoices)() = nullptr;
    QString cardPartyGroup;  // "Seleziona Cliente"
    QString cardNoParty;     // "ATTENZIONE: SELEZIONARE IL CLIENTE !"

    // The open-items summary: party, document and type; only marked credits count.
    Grouping summary{true, true, true};
    // Its print: the name's width, the amounts' width, picture and titles (the print titles
    // when empty); a "Rif.Doc." column when it groups by document.
    int summaryNameWidth = 30;
    int summaryAmountWidth = 8;
    QString summaryAmountPicture = QStringLiteral("@E 99,999,999.99");
    QString summaryCreditTitle;
    QString summaryAmountTitle;
    QString summaryTitle;       // "RIEPILOGO PARTITE APERTE CLIENTI"
    QString summaryDialogTitle; // "Riepilogo Partite Aperte Clienti"
    QString summaryPrefix;      // "RCLI_": icon and bitmap
    bool summaryTypeLetter = false; // a type other than F and N shows its letter
};

const LedgerBook &customerLedger();
const LedgerBook &supplierLedger();

} // namespace accounts
