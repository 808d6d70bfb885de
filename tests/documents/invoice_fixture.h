/*
 * Shared fixture for the invoice tests. Before each test it builds a data folder holding the
 * invoice header and line tables, the customer ledger and the master tables, seeds five VAT codes
 * and two customers, and loads the VAT table into memory. Tests build a document state with
 * newInvoice, priced and text, and save it through FAT_REG once the totals are computed. They then
 * read the stored result back as plain StoredHeader, StoredLine and PostedRow values through
 * headers, lines and posted. load rebuilds a state from a stored header the way a list window
 * would, and TearDown undoes the shared state in order before the base folder teardown.
 */
#pragma once

#include "accounts/schemas.h"
#include "documents/fatture.h"
#include "documents/schemas.h"
#include "framework/archives.h"
#include "framework/program.h"
#include "masterdata/emidoc.h"
#include "masterdata/schemas.h"
#include "masterdata/vat_table.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/dates.h"
#include "support/data_folder.h"
#include "support/day.h"
#include "support/modal_answerer.h"
#include "support/other_workstation.h"
#include "support/schema_tables.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>

#include <ostream>
#include <tuple>
#include <vector>

// One stored invoice header, as read back from the table.
struct StoredHeader
{
    int number = 0;
    QString letter;
    xbase::Date date;
    int customer = 0;
    QString name;
    // Read from TOTFAT and compared exactly by the defaulted operator==, so an expected total must
    // equal the stored double.
    double total = 0;
    // Memberwise comparison of all six fields, so a test can compare whole vectors returned by
    // headers().
    friend bool operator==(const StoredHeader &, const StoredHeader &) = default;
    // googletest calls this to print a mismatching header as number/letter, date, customer, name
    // and total.
    friend void PrintTo(const StoredHeader &h, std::ostream *out)
    {
        *out << h.number << '/' << h.letter.toStdString() << ' '
             << xbase::dtoc(h.date).toStdString() << " cli " << h.customer << ' '
             << h.name.toStdString() << " tot " << h.total;
    }
};

// One stored line.
struct StoredLine
{
    int number = 0;
    xbase::Date date;
    int customer = 0;
    QString code;
    QString description;
    double quantity = 0;
    double price = 0;
    double amount = 0;
    int vat = 0;
    // Compares all nine fields, including the three doubles, exactly.
    friend bool operator==(const StoredLine &, const StoredLine &) = default;
    friend void PrintTo(const StoredLine &l, std::ostream *out)
    {
        *out << l.number << ' ' << xbase::dtoc(l.date).toStdString() << " cli " << l.customer
             << ' ' << l.code.toStdString() << '|' << l.description.toStdString() << ' '
             << l.quantity << " x " << l.price << " = " << l.amount << " iva " << l.vat;
    }
};

// The generated ledger row of a document.
struct PostedRow
{
    // Document type from DOCTIPO, trimmed; posted() collects a row only when its LINK is X.
    QString type;
    int number = 0;
    QString letter;
    xbase::Date date;
    int customer = 0;
    double total = 0;
    friend bool operator==(const PostedRow &, const PostedRow &) = default;
    friend void PrintTo(const PostedRow &r, std::ostream *out)
    {
        *out << r.type.toStdString() << ' ' << r.number << '/' << r.letter.toStdString() << ' '
             << xbase::dtoc(r.date).toStdString() << " cli " << r.customer << " tot " << r.total;
    }
};

// A data folder with the invoice tables, the customer ledger, customers, articles, VAT codes,
// payment terms and numbering series, and the VAT table in memory.
class InvoiceTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        framework::program().PRG_TIT = QStringLiteral("Mureno");
        // Creates an empty table from each listed schema in the fresh data folder; the CODIVA and
        // CLIENTI records written below need these tables to exist.
        makeTables({&documents::FATTURE, &documents::FATTURE2, &accounts::CONTACLI,
                    &masterdata::CLIENTI, &masterdata::ARTICOLI, &masterdata::CODIVA,
                    &masterdata::PAGAMENT, &masterdata::EMIDOC});
        // Code 15 has rate 0, which makes it the exempt code the tests use for lines without VAT;
        // every other code has a rate equal to its number.
        for (const auto &[code, rate, name] :
             std::vector<std::tuple<int, int, const char *>>{{22, 22, "IVA 22%"},
                                                             {4, 4, "IVA 4%"},
                                                             {10, 10, "IVA 10%"},
                                                             {5, 5, "IVA 5%"},
                                                             {15, 0, "ESENTE ART.15"}})
            addRecord("CODIVA", {{"CODIVA", code}, {"ALIQUOTA", rate}, {"DESIVA", name}});
        // Loads the CODIVA rows just written into the in-memory VAT table, so it must come after
        // the loop that adds them.
        masterdata::LOAD_IVA();
        addCustomer(1, "ROSSI MARIO", "VIA ROMA 1", "MILANO", "MI", "20100", "01234567890");
        addCustomer(2, "BIANCHI SRL", "VIA PO 2", "TORINO", "TO", "10100", "09876543210");
    }

    void TearDown() override
    {
        // Stops the modal answerer before any window is torn down.
        modals().stop();
        // Closed now: a window left open until its deletion would own the next test's boxes.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            widget->hide();
            // hide takes the window off screen at once, while deleteLater leaves the deletion to
            // the event loop.
            widget->deleteLater();
        }
        QApplication::processEvents();
        // Closes every work area still open before the base teardown removes the data folder.
        table::workAreas().closeAll();
        // Empties the VAT table loaded in SetUp, so the next test starts without these codes in
        // memory.
        masterdata::IVA_PUB().clear();
        DataFolderTest::TearDown();
    }

    // Writes one CLIENTI record; the arguments fill code, name, street, town, province, postcode
    // and VAT number, in that order.
    static void addCustomer(int code, const char *name, const char *street, const char *town,
                            const char *province, const char *postcode, const char *vat)
    {
        addRecord("CLIENTI", {{"CODCLI", code},
                              {"DESCLI", name},
                              {"VIA", street},
                              {"CITTA", town},
                              {"PROV", province},
                              {"CAP", postcode},
                              {"PIVA", vat}});
    }

    // Adds a numbering series: INIDOC is the number the next document gets and LETDOC its letter,
    // so addSeries("F", 1, 12, "B") makes the first saved invoice 12/B.
    static void addSeries(const char *type, int code, int next, const char *letter)
    {
        addRecord("EMIDOC", {{"TIPDOC", type}, {"CODDOC", code}, {"INIDOC", next}, {"LETDOC", letter},
                             {"DESDOC", "SERIE"}});
    }

    // Rewrites INIDOC on each EMIDOC record whose CODDOC equals code, locking the record before
    // the change; a failed open or lock ends the helper early through ASSERT.
    static void setSeriesCounter(int code, int next)
    {
        table::WorkArea area;
        ASSERT_EQ(area.open("EMIDOC", false), table::OpenResult::Opened);
        for (area.goTop(); !area.eof(); area.skip()) {
            if (area.value(u"CODDOC").number() == code) {
                ASSERT_TRUE(area.lockRecord());
                area.setValue(u"INIDOC", xbase::Value(next));
                area.commit();
            }
        }
    }

    // Returns INIDOC of the first EMIDOC record with CODDOC equal to code, or -1 when none
    // matches; it uses EXPECT because ASSERT cannot be used in a function that returns a value.
    static int seriesCounter(int code)
    {
        table::WorkArea area;
        EXPECT_EQ(area.open("EMIDOC", false), table::OpenResult::Opened);
        for (area.goTop(); !area.eof(); area.skip())
            if (area.value(u"CODDOC").number() == code)
                return int(area.value(u"INIDOC").number());
        return -1;
    }

    // The next number and letter of the kind's series, shown as a new document's dialog shows
    // them (not taken).
    static void showNextNumber(const documents::DocumentKind &kind, framework::EditBuffers &buffers)
    {
        const masterdata::SeriesNumber next = masterdata::EMI_PRG(kind.seriesType);
        buffers.set(framework::EditBuffers::nameFor(kind.numberField), next.number);
        // The letter is shown only for kinds that have a letter field.
        if (!kind.letterField.isEmpty())
            buffers.set(framework::EditBuffers::nameFor(kind.letterField), next.letter);
    }

    // A new invoice's state for a customer, dated, with the given rows and 40 spare rows.
    static documents::DocumentState newInvoice(int customer, const xbase::Date &date,
                                               std::vector<documents::LineRow> rows)
    {
        documents::DocumentState state;
        documents::startBlank(documents::invoiceKind(), state);
        showNextNumber(documents::invoiceKind(), state.buffers);
        state.buffers.set("ACODCLI", customer);
        state.buffers.set("AFATDEL", date);
        // An ARITIMP of 100 applies any withholding to the whole taxable amount, unless a test
        // sets another base, as the print tests do with 50.
        state.buffers.set("ARITIMP", 100);
        state.rows = std::move(rows);
        // Appends 40 empty rows after the given ones, so an invoice built with one line holds 41
        // rows.
        state.rows.resize(state.rows.size() + 40);
        return state;
    }

    // The amount is stored as given and not computed from quantity times price, so each test
    // chooses all three values.
    static documents::LineRow priced(const char *code, const char *description, int vat,
                                     double quantity, double price, double amount)
    {
        documents::LineRow row;
        row.code = QString::fromLatin1(code);
        row.description = QString::fromLatin1(description);
        row.vatCode = vat;
        row.quantity = quantity;
        row.price = price;
        row.amount = amount;
        return row;
    }

    // A description-only line, with every other LineRow field left at its default.
    static documents::LineRow text(const char *description)
    {
        documents::LineRow row;
        row.description = QString::fromLatin1(description);
        return row;
    }

    // Saves in mode with the totals computed as the dialog does, answering its message box.
    static documents::SaveOutcome save(int mode, documents::DocumentState &state,
                                       SeenBox *seen = nullptr)
    {
        // Fills the total buffers from the rows before FAT_REG stores them.
        documents::invoiceKind().totals(state.rows, state.buffers);
        // Queues OK for the message box the save raises; when seen is given, it records the box
        // that was answered.
        modals().answer(QStringLiteral("OK"), seen);
        // The tests pass mode 1 to store a new invoice, 2 to store a change and 3 to delete.
        return documents::FAT_REG(mode, state).outcome;
    }

    // The state of a stored invoice as a list window would load it: the header record of the
    // given number (the first visible one).
    static documents::DocumentState load(int number)
    {
        documents::DocumentState state;
        documents::startBlank(documents::invoiceKind(), state);
        table::WorkArea area;
        EXPECT_EQ(area.open("FATTURE", false), table::OpenResult::Opened);
        // Order 2 searches by invoice number; FAT_RIE reads the header the seek lands on, along
        // with its lines, into the state.
        area.setOrder(2);
        area.seek(xbase::Value(number));
        EXPECT_TRUE(documents::FAT_RIE(area, state));
        // Adds the same 40 spare rows as newInvoice after the loaded lines.
        state.rows.resize(state.rows.size() + 40);
        return state;
    }

    static std::vector<StoredHeader> headers()
    {
        table::WorkArea area;
        EXPECT_EQ(area.open("FATTURE", false), table::OpenResult::Opened);
        // Each read also checks that the index still agrees with the table after the saves before
        // it.
        EXPECT_TRUE(area.indexMatchesTable());
        std::vector<StoredHeader> rows;
        for (area.goTop(); !area.eof(); area.skip())
            rows.push_back({int(area.value(u"FATNUM").number()),
                            area.value(u"FATLET").text().trimmed(), area.value(u"FATDEL").date(),
                            int(area.value(u"CODCLI").number()),
                            area.value(u"DESCLI").text().trimmed(),
                            area.value(u"TOTFAT").number()});
        return rows;
    }

    static std::vector<StoredLine> lines()
    {
        table::WorkArea area;
        EXPECT_EQ(area.open("FATTURE2", false), table::OpenResult::Opened);
        EXPECT_TRUE(area.indexMatchesTable());
        std::vector<StoredLine> rows;
        for (area.goTop(); !area.eof(); area.skip())
            rows.push_back({int(area.value(u"FATNUM").number()), area.value(u"FATDEL").date(),
                            int(area.value(u"CODCLI").number()),
                            area.value(u"CODART").text().trimmed(),
                            area.value(u"DESART").text().trimmed(), area.value(u"QT").number(),
                            area.value(u"PU").number(), area.value(u"IMP").number(),
                            int(area.value(u"CODIVA").number())});
        return rows;
    }

    static std::vector<PostedRow> posted()
    {
        table::WorkArea area;
        EXPECT_EQ(area.open("CONTACLI", false), table::OpenResult::Opened);
        EXPECT_TRUE(area.indexMatchesTable());
        std::vector<PostedRow> rows;
        for (area.goTop(); !area.eof(); area.skip()) {
            // Only ledger rows whose LINK is X are collected; every other row is skipped.
            if (area.value(u"LINK").text().trimmed() != QLatin1String("X"))
                continue;
            rows.push_back({area.value(u"DOCTIPO").text().trimmed(),
                            int(area.value(u"DOCNUM").number()),
                            area.value(u"DOCLET").text().trimmed(), area.value(u"DOCDEL").date(),
                            int(area.value(u"CODCLI").number()), area.value(u"TOTDOC").number()});
        }
        return rows;
    }

    // The bytes of the tables a save writes, to show that a refusal wrote nothing.
    QByteArray tablesHash() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // Hashes the header, line and ledger table, index and memo files in a fixed order; a file
        // that cannot be opened adds nothing, so equal hashes taken before and after a refused
        // save show that none of these bytes changed.
        for (const char *file : {"FATTURE.DBF", "FATTURE.CDX", "FATTURE.FPT", "FATTURE2.DBF",
                                 "FATTURE2.CDX", "CONTACLI.DBF", "CONTACLI.CDX"}) {
            QFile data(path(QString::fromLatin1(file)));
            if (data.open(QIODevice::ReadOnly))
                hash.addData(data.readAll());
        }
        return hash.result();
    }

    // Another workstation on the data folder.
    OtherWorkstation secondWorkstation{folder()};
};
