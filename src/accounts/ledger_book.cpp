/*
 * Builds the two ledger descriptions that the shared movements, card and summary code reads, one
 * for customers and one for suppliers. Each is a function-local static filled once by an
 * immediately invoked lambda, so every caller gets the same object, which lives until the program
 * ends. C++ guarantees that this one-time initialisation is thread-safe. Fields that neither
 * lambda sets keep LedgerBook's defaults. For example, the customer book has an empty
 * protocolField, so its rows carry no protocol number.
 */
#include "accounts/ledger_book.h"

#include "accounts/open_items.h"
#include "masterdata/clienti.h"
#include "masterdata/fornito.h"

namespace accounts {

const LedgerBook &customerLedger()
{
    // Any field added to LedgerBook that must differ between customers and suppliers has to be set
    // in both lambdas. Otherwise both books silently share its default.
    static const LedgerBook book = [] {
        LedgerBook b;
        b.names = framework::RegisterNames::standard(
            QStringLiteral("CONTACLI"), QStringLiteral("MCLI_"),
            QStringLiteral("Movimento Cliente"), QStringLiteral("Movimenti Clienti"));
        b.title = QStringLiteral("MOVIMENTI CLIENTI");
        b.parties = &masterdata::customers;
        b.partyField = QStringLiteral("CODCLI");
        b.partyNameField = QStringLiteral("DESCLI");
        b.amountField = QStringLiteral("INCASSO");
        b.partyLabel = QStringLiteral("CLIENTE");
        b.creditLabel = QStringLiteral("CREDITO €");
        b.amountLabel = QStringLiteral("RISCOSSIONE €");
        b.creditHeader = QStringLiteral("Credito");
        b.amountHeader = QStringLiteral("Incasso");
        b.creditPrintTitle = QStringLiteral("Credito €");
        b.amountPrintTitle = QStringLiteral("Incasso €");
        // Rows that documents generate, marked "X" in LINK, open read-only with their reference as
        // title. marksCredits keeps its default false here, so saving never sets that mark on
        // customer rows.
        b.generatedReadOnly = true;
        // Of the three grouping flags, the customer open-items list sets none, while the
        // supplier's sets the first.
        b.openItems = {false, false, false};
        b.openItemsText = &INF_PAP;
        b.openItemsCreditHeader = QStringLiteral("Credito");
        b.partiteTooltip = QStringLiteral("Partite Aperte Clienti");
        b.cardNames = framework::RegisterNames::standard(
            QStringLiteral("CONTACLI"), QStringLiteral("SCLI_"), QStringLiteral("Scheda Cliente"),
            QStringLiteral("Scheda Cliente"));
        b.cardTitle = QStringLiteral("SCHEDA CLIENTE");
        // This copies the value assigned to creditHeader above, so it must stay after that
        // assignment. Otherwise it would copy an empty string.
        b.cardCreditHeader = b.creditHeader;
        b.cardPartiteTooltip = QStringLiteral("Partite Aperte Cliente");
        b.cardCreditPrintTitle = QStringLiteral("Credito €");
        b.cardAmountPrintTitle = QStringLiteral("Incasso €");
        // On customer cards the title's balance is recomputed after every save, and the card print
        // drops the reference column's grid line. The supplier card keeps PrintShape's default
        // line.
        b.cardBalanceFollowsSaves = true;
        b.cardPrint.referenceGridLine = false;
        b.cardDialogTitle = QStringLiteral("Scheda Cliente");
        b.cardPartyGroup = QStringLiteral("Seleziona Cliente");
        b.cardNoParty = QStringLiteral("ATTENZIONE: SELEZIONARE IL CLIENTE !");
        b.summaryTitle = QStringLiteral("RIEPILOGO PARTITE APERTE CLIENTI");
        b.summaryDialogTitle = QStringLiteral("Riepilogo Partite Aperte Clienti");
        b.summaryPrefix = QStringLiteral("RCLI_");
        // With this false, customer summaries never show a type letter.
        b.summaryTypeLetter = false;
        return b;
    }();
    return book;
}

// Unlike the customer book, this one carries a protocol number per row in PROTNUM. The row dialog
// therefore shows and proposes it, and the protocol search has a field to seek.
const LedgerBook &supplierLedger()
{
    static const LedgerBook book = [] {
        LedgerBook b;
        b.names = framework::RegisterNames::standard(
            QStringLiteral("CONTAFOR"), QStringLiteral("MFOR_"),
            QStringLiteral("Movimento Fornitore"), QStringLiteral("Movimenti Fornitori"));
        b.title = QStringLiteral("MOVIMENTI FORNITORI");
        b.parties = &masterdata::suppliers;
        b.partyField = QStringLiteral("CODFOR");
        b.partyNameField = QStringLiteral("DESFOR");
        b.amountField = QStringLiteral("PAGATO");
        b.protocolField = QStringLiteral("PROTNUM");
        b.partyLabel = QStringLiteral("FORNITORE");
        b.creditLabel = QStringLiteral("DEBITO");
        b.amountLabel = QStringLiteral("PAGAMENTO");
        b.creditHeader = QStringLiteral("Debito");
        b.amountHeader = QStringLiteral("Pagato");
        b.creditPrintTitle = QStringLiteral("Debito €");
        b.amountPrintTitle = QStringLiteral("Pagato €");
        // Supplier rows marked "X" stay editable. Instead, every save with a credit other than 0
        // sets that mark, and no save clears it.
        b.generatedReadOnly = false;
        b.marksCredits = true;
        b.openItems = {true, false, false};
        b.openItemsText = &FINF_PAP;
        b.openItemsCreditHeader = QStringLiteral("Debito");
        b.partiteTooltip = QStringLiteral("Partite Aperte Fornitori");
        b.cardNames = framework::RegisterNames::standard(
            QStringLiteral("CONTAFOR"), QStringLiteral("SFOR_"),
            QStringLiteral("Scheda Fornitore"), QStringLiteral("Scheda Fornitore"));
        b.cardTitle = QStringLiteral("SCHEDA FORNITORE");
        // The card's grid names the supplier's document amount "Credito"; its print keeps
        // "Debito €".
        b.cardCreditHeader = QStringLiteral("Credito");
        b.cardPartiteTooltip = QStringLiteral("Partite Aperte Fornitore");
        b.cardCreditPrintTitle = QStringLiteral("Debito €");
        b.cardAmountPrintTitle = QStringLiteral("Pagato €");
        // The balance in the supplier card's title stays the one computed when the card opened,
        // even after saves.
        b.cardBalanceFollowsSaves = false;
        b.cardDialogTitle = QStringLiteral("Scheda Fornitore");
        b.cardPartyGroup = QStringLiteral("Seleziona Fornitore");
        b.cardNoParty = QStringLiteral("ATTENZIONE: SELEZIONARE IL FORNITORE !");
        b.summaryTitle = QStringLiteral("RIEPILOGO PARTITE APERTE FORNITORI");
        b.summaryDialogTitle = QStringLiteral("Riepilogo Partite Aperte Fornitori");
        b.summaryPrefix = QStringLiteral("RFOR_");
        // A supplier row whose document type is neither F nor N shows that type's letter in the
        // summary.
        b.summaryTypeLetter = true;
        return b;
    }();
    return book;
}

} // namespace accounts
