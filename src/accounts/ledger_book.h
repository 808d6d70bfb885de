#pragma once

#include "accounts/open_items.h"
#include "framework/register_names.h"

#include <QString>

namespace masterdata {
struct PartyRegister;
}

namespace accounts {

// Which words an item's document text takes.
enum class ReferenceStyle
{
    Words,  // "Fattura N. ...", "Nota Cred. ...", anything else "Incasso"
    Letter, // the type letter as stored, then the number text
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

    // The row dialog's labels.
    QString partyLabel;  // "CLIENTE"
    QString creditLabel; // "CREDITO €"
    QString amountLabel; // "RISCOSSIONE €"
    // Grid headers and print titles of the two amounts.
    QString creditHeader;     // "Credito"
    QString amountHeader;     // "Incasso"
    QString creditPrintTitle; // "Credito €"
    QString amountPrintTitle; // "Incasso €"

    // Rows marked "X" are the documents' own: shown, never changed here.
    bool generatedReadOnly = false;
    // The save marks a row "X" when its credit is not 0 (and never clears the mark).
    bool marksCredits = false;

    // The open-items list of the row dialog and the card.
    Grouping openItems;
    ReferenceStyle openItemsText = ReferenceStyle::Words;
    QString openItemsCreditHeader; // "Credito"
    QString partiteTooltip;        // "Partite Aperte Clienti": the movements window's button

    // The card: its names (prefix "SCLI_", captions "Scheda Cliente"), its title words, the
    // "Partite" button's tooltip, the print's titles.
    framework::RegisterNames cardNames;
    QString cardTitle;            // "SCHEDA CLIENTE"
    QString cardPartiteTooltip;   // "Partite Aperte Cliente"
    QString cardCreditPrintTitle; // "Credito €"
    QString cardAmountPrintTitle; // "Incasso €"
    // The balance in the title follows every save (else it is the one computed at opening).
    bool cardBalanceFollowsSaves = false;
    // The print's "Riferimento" column draws its grid line.
    bool cardReferenceGridLine = true;
    // The selection dialog.
    QString cardDialogTitle; // "Scheda Cliente"
    QString cardPartyGroup;  // "Seleziona Cliente"
    QString cardNoParty;     // "ATTENZIONE: SELEZIONARE IL CLIENTE !"

    // The open-items summary: party, document and type; only marked credits count.
    Grouping summary{true, true, true};
    QString summaryTitle;       // "RIEPILOGO PARTITE APERTE CLIENTI"
    QString summaryDialogTitle; // "Riepilogo Partite Aperte Clienti"
    QString summaryPrefix;      // "RCLI_": icon and bitmap
    bool summaryTypeLetter = false; // a type other than F and N shows its letter
};

const LedgerBook &customerLedger();
const LedgerBook &supplierLedger();

} // namespace accounts
