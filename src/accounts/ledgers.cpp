/*
 * Wires the ledgers into the framework. The menu's entry functions open the movements window, the
 * card's selection dialog or the summary's period dialog for the customer or supplier LedgerBook.
 * declareLedger registers each ledger's GET, REPL, STA and SRC callbacks under the movements and
 * card prefixes, plus INF for cards when the book asks for it. Every callback except SRC and INF
 * captures the book by reference, so a book passed to declareLedger must live as long as the
 * registry holds its functions.
 */
#include "accounts/ledgers.h"

#include "accounts/ledger_book.h"
#include "accounts/ledger_dialog.h"
#include "accounts/ledger_selection.h"
#include "accounts/ledger_windows.h"
#include "framework/list_framework.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"

namespace accounts {

namespace {

void declareMovements(const LedgerBook &book)
{
    framework::RegisterDeclaration declaration;
    declaration.prefix = book.names.prefix;
    declaration.GET = [&book](int mode, framework::WindowRecord &record) {
        return editLedgerRow(book, mode, record, {});
    };
    declaration.REPL = [&book](const QString &alias, framework::WindowRecord &record) {
        return copyLedgerRow(book, alias, record);
    };
    // The print's result is dropped: STA always reports true to the registry.
    declaration.STA = [&book](framework::WindowRecord &record, bool preview) {
        printMovements(book, record, preview);
        return true;
    };
    // Books with a protocol field search through searchProtocol; the others keep BRW_SRC.
    if (book.protocolField.isEmpty())
        declaration.SRC = [](framework::WindowRecord &record, int key) {
            return framework::BRW_SRC(record, key);
        };
    else
        declaration.SRC = searchProtocol;
    framework::RegisterFunctions::instance().declare(declaration);
}

void declareCard(const LedgerBook &book)
{
    framework::RegisterDeclaration declaration;
    declaration.prefix = book.cardNames.prefix;
    declaration.GET = [&book](int mode, framework::WindowRecord &record) {
        return editLedgerRow(book, mode, record, {true, false});
    };
    declaration.REPL = [&book](const QString &alias, framework::WindowRecord &record) {
        return copyLedgerRow(book, alias, record);
    };
    // After a save (the window's first showing has no title yet: the card sets it itself).
    if (book.cardBalanceFollowsSaves) {
        // The title is rebuilt from the base title kept in the extra, so " - SALDO" replaces the
        // old balance instead of being added again.
        declaration.INF = [](framework::WindowRecord &record) {
            if (record.window && !record.window->windowTitle().isEmpty())
                setBalanceTitle(record, windowParty(record).title);
            return true;
        };
    }
    declaration.STA = [&book](framework::WindowRecord &record, bool preview) {
        printCard(book, record, preview);
        return true;
    };
    declaration.SRC = [](framework::WindowRecord &record, int key) {
        return framework::BRW_SRC(record, key);
    };
    framework::RegisterFunctions::instance().declare(declaration);
}

} // namespace

bool MCLI_BRW()
{
    // The movements window's Partite button runs the same ledger's summary dialog.
    openMovements(customerLedger(), [] { RCLI_PA(); });
    return true;
}

bool MFOR_BRW()
{
    openMovements(supplierLedger(), [] { RFOR_PA(); });
    return true;
}

bool SCLI_BRW()
{
    return selectCard(customerLedger());
}

bool SFOR_BRW()
{
    return selectCard(supplierLedger());
}

bool RCLI_PA()
{
    return selectSummary(customerLedger());
}

bool RFOR_PA()
{
    return selectSummary(supplierLedger());
}

void declareLedger(const LedgerBook &book)
{
    declareMovements(book);
    declareCard(book);
}

void declareLedgers()
{
    // Customer and supplier ledgers are declared alike; declareLedger is also public for other
    // books.
    declareLedger(customerLedger());
    declareLedger(supplierLedger());
}

} // namespace accounts
