/*
 * Builds a data folder holding the two ledger tables and the invoice and credit note tables, with
 * helpers that write records straight into them and read CONTACLI back as plain rows. SetUp runs
 * the base fixture first, because makeTables creates the tables in the folder that the base
 * prepares. ledgerRows opens its own work area, walks order 0 from top to end and trims every text
 * field, so comparisons ignore field padding; rowsMarked filters that list by LINK.
 * secondWorkstation is built on the same folder, so a test can have another process hold a table
 * or a record while the code under test runs.
 */
#pragma once

#include "accounts/schemas.h"
#include "documents/schemas.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "setup/crea_db.h"
#include "support/data_folder.h"
#include "support/day.h"
#include "support/modal_answerer.h"
#include "support/other_workstation.h"
#include "support/qt_print.h"
#include "support/schema_tables.h"

#include <QFile>

#include <ostream>
#include <tuple>
#include <vector>

// One visible row of CONTACLI, in record order.
struct LedgerRow
{
    // Trimmed LINK; in these tests, rows written by posting carry "X" and rows typed by hand leave
    // it empty.
    QString link;
    QString type;
    int number = 0;
    QString letter;
    xbase::Date documentDate;
    xbase::Date registered;
    int customer = 0;
    QString customerName;
    // Amounts are kept as read back, so the defaulted equality below compares them as exact
    // doubles.
    double total = 0;
    double received = 0;
    QString description;

    // Every field takes part, doubles included, so an expected amount must equal what the table
    // gives back exactly, as 610.50 or -10.01 in the rebuild tests.
    friend bool operator==(const LedgerRow &, const LedgerRow &) = default;
    // GoogleTest finds this friend by name and uses it to print rows in failure messages; dates go
    // through xbase::dtoc, so an empty date prints however dtoc renders it.
    friend void PrintTo(const LedgerRow &row, std::ostream *out)
    {
        *out << '[' << row.link.toStdString() << row.type.toStdString() << ' ' << row.number
             << '/' << row.letter.toStdString() << ' '
             << xbase::dtoc(row.documentDate).toStdString() << " reg "
             << xbase::dtoc(row.registered).toStdString() << " cli " << row.customer << ' '
             << row.customerName.toStdString() << " tot " << row.total << " inc "
             << row.received << ' ' << row.description.toStdString() << ']';
    }
};

// A data folder with CONTACLI, FATTURE and NOTACRE and their tags; another workstation can be
// started on it to hold a table or a record.
class LedgerTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        makeTables(
            {&accounts::CONTACLI, &accounts::CONTAFOR, &documents::FATTURE, &documents::NOTACRE});
    }

    // Writes a row typed by hand: LINK is not set, so it stays empty, DATAREG and DOCDEL both take
    // the given date, and DESCLI is fixed to "CLIENTE" whatever the customer is.
    static void addTyped(const QString &type, int number, const QString &letter,
                         const xbase::Date &date, int customer, double total, double received,
                         const QString &description)
    {
        addRecord("CONTACLI", {{"DATAREG", date},
                               {"DOCTIPO", type},
                               {"DOCNUM", number},
                               {"DOCLET", letter},
                               {"DOCDEL", date},
                               {"CODCLI", customer},
                               {"DESCLI", "CLIENTE"},
                               {"TOTDOC", total},
                               {"INCASSO", received},
                               {"DES1", description}});
    }

    // When deleted is true the record is written marked deleted, which lets the rebuild tests
    // check that deleted invoices get no generated row.
    static void addInvoice(const xbase::Date &date, int number, const QString &letter,
                           int customer, const QString &name, double total, bool deleted = false)
    {
        addRecord("FATTURE",
                  {{"FATDEL", date},
                   {"FATNUM", number},
                   {"FATLET", letter},
                   {"CODCLI", customer},
                   {"DESCLI", name},
                   {"TOTFAT", total}},
                  deleted);
    }

    static void addCreditNote(const xbase::Date &date, int number, const QString &letter,
                              int customer, const QString &name, double total)
    {
        addRecord("NOTACRE", {{"NOTDEL", date},
                              {"NOTNUM", number},
                              {"NOTLET", letter},
                              {"CODCLI", customer},
                              {"DESCLI", name},
                              {"TOTNOT", total}});
    }

    // EXPECT is used rather than ASSERT because ASSERT cannot return from a function that returns
    // a value; a failure is reported and the loop still runs.
    static std::vector<LedgerRow> ledgerRows()
    {
        table::WorkArea area;
        EXPECT_EQ(area.open("CONTACLI", false), table::OpenResult::Opened);
        // The rows are read through the index, so a stale index would give a wrong order or
        // missing rows.
        EXPECT_TRUE(area.indexMatchesTable());
        area.setOrder(0);
        std::vector<LedgerRow> rows;
        // Reads every visible record from top to end; each field is trimmed and the numbers are
        // truncated to int where LedgerRow holds an int.
        for (area.goTop(); !area.eof(); area.skip()) {
            rows.push_back({area.value(u"LINK").text().trimmed(),
                            area.value(u"DOCTIPO").text().trimmed(),
                            int(area.value(u"DOCNUM").number()),
                            area.value(u"DOCLET").text().trimmed(),
                            area.value(u"DOCDEL").date(),
                            area.value(u"DATAREG").date(),
                            int(area.value(u"CODCLI").number()),
                            area.value(u"DESCLI").text().trimmed(),
                            area.value(u"TOTDOC").number(),
                            area.value(u"INCASSO").number(),
                            area.value(u"DES1").text().trimmed()});
        }
        return rows;
    }

    // Keeps ledgerRows' order; with "" it gives the typed rows and with "X" the generated ones.
    static std::vector<LedgerRow> rowsMarked(const QString &link)
    {
        std::vector<LedgerRow> marked;
        for (const LedgerRow &row : ledgerRows())
            if (row.link == link)
                marked.push_back(row);
        return marked;
    }

    // Built with the fixture on folder(), so its child process works in the same data folder as
    // the test.
    OtherWorkstation secondWorkstation{folder()};
};
