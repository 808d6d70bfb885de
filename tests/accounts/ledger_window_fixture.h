/*
 * Extends LedgerTest with the party registers, two customers, two suppliers and the declared
 * ledgers, and resets the list report runner to empty so that no test inherits one. TearDown
 * closes the list windows and forgets the register functions with the listed prefixes before the
 * base teardown, so the next test starts with no stale windows or registrations. addLedgerRow
 * takes its table and field names from the LedgerBook, so one helper writes rows for either
 * ledger.
 */
#pragma once

#include "ledger_fixture.h"

#include "accounts/ledger_book.h"
#include "accounts/ledgers.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "support/list_windows.h"
#include "support/party_registers.h"

// The ledger windows over a data folder with customers 7 ROSSI and 8 BIANCHI, suppliers 4 ACME
// and 5 DELTA, the registers and ledgers declared.
class LedgerWindowTest : public LedgerTest
{
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        makePartyRegisters();
        addRecord("CLIENTI", {{"CODCLI", 7}, {"DESCLI", "ROSSI"}});
        addRecord("CLIENTI", {{"CODCLI", 8}, {"DESCLI", "BIANCHI"}});
        addRecord("FORNITO", {{"CODFOR", 4}, {"DESFOR", "ACME"}});
        addRecord("FORNITO", {{"CODFOR", 5}, {"DESFOR", "DELTA"}});
        accounts::declareLedgers();
        // An empty runner clears any runner a previous test installed.
        framework::setListReportRunner({});
    }

    void TearDown() override
    {
        closeListWindows();
        // Windows are closed before the base TearDown runs, while their tables still exist.
        forgetRegisterFunctions({"CLI_", "FOR_", "MCLI_", "MFOR_", "SCLI_", "SFOR_"});
        LedgerTest::TearDown();
    }

    static const accounts::LedgerBook &customers() { return accounts::customerLedger(); }
    static const accounts::LedgerBook &suppliers() { return accounts::supplierLedger(); }

    // A row of a ledger written straight into its table.
    static void addLedgerRow(const accounts::LedgerBook &book, const QString &link,
                             const QString &registered, int party, const QString &name,
                             double credit, double paid, int protocol = 0,
                             const QString &description = {}, bool deleted = false)
    {
        // The party field, party name field and paid amount field differ between the two books and
        // come from book; the other fields share their names.
        addRecord(book.names.table,
                  {{"LINK", link},
                   {"DATAREG", xbase::ctod(registered)},
                   {book.partyField, party},
                   {book.partyNameField, name},
                   {"TOTDOC", credit},
                   {book.amountField, paid},
                   {"PROTNUM", protocol},
                   {"DES1", description}},
                  deleted);
    }
};
