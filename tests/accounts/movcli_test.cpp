/*
 * Tests the posting that keeps CONTACLI in step with invoices and credit notes, the rebuild
 * VER_CONT that regenerates those rows from FATTURE and NOTACRE, and MOV_INF, which formats a
 * row's reference. In these tests AGG_CONT is called with mode 1 for a new document, 2 for a
 * change and 3 for a delete, and the old date, number, letter and customer identify the row to
 * replace. Generated rows carry LINK "X", take the document date as their registration date and
 * store credit notes negated, while typed rows with an empty LINK are left alone. Locks held by
 * secondWorkstation check that a failing post or rebuild changes nothing and asks one question.
 */
#include "accounts/movcli.h"

#include "accounts/entries.h"
#include "ledger_fixture.h"
#include "platform/gui/meter.h"
#include "setup/indici.h"
#include "framework/zefofw.h"

using accounts::AGG_CONT;
using xbase::Date;

namespace {

// A generated row as the posting writes it.
LedgerRow generated(const QString &type, int number, const QString &letter, const Date &date,
                    int customer, const QString &name, double total)
{
    // A generated row has LINK "X", a registration date equal to the document date, nothing
    // received and no description.
    return {"X", type, number, letter, date, date, customer, name, total, 0, ""};
}

// Posts a new invoice or credit note of customer 7 "ROSSI".
bool postNew(const QString &type, const Date &date, int number, const QString &letter,
             double total, int customer = 7)
{
    // A new post passes an empty date, number 0, an empty letter and customer 0 as the old key.
    return AGG_CONT(1, type, date, number, letter, total, customer, "ROSSI", Date(), 0, "", 0);
}

// Posts the change of a document of customer 7 from its old date, number and letter.
bool postChange(int mode, const QString &type, const Date &date, int number, const QString &letter,
                double total, const Date &oldDate, int oldNumber, const QString &oldLetter,
                int customer = 7)
{
    // The customer is passed again as the old customer, so the old key includes it, which the
    // two-customer test relies on.
    return AGG_CONT(mode, type, date, number, letter, total, customer, "ROSSI", oldDate, oldNumber,
                    oldLetter, customer);
}

} // namespace

class Posting : public LedgerTest
{};

TEST_F(Posting, AnInvoiceOwesItsTotalAndACreditNoteOwesItNegated)
{
    ASSERT_TRUE(postNew("F", day("15-03-2011"), 5, "A", 1220.00));
    // A credit note of 100 is stored as -100.
    ASSERT_TRUE(postNew("N", day("16-03-2011"), 2, "", 100.00));
    EXPECT_EQ(ledgerRows(), (std::vector<LedgerRow>{
                                generated("F", 5, "A", day("15-03-2011"), 7, "ROSSI", 1220.00),
                                generated("N", 2, "", day("16-03-2011"), 7, "ROSSI", -100.00),
                            }));
}

TEST_F(Posting, ATotalOfZeroStillGivesARow)
{
    ASSERT_TRUE(postNew("F", day("01-02-2011"), 3, "", 0));
    ASSERT_TRUE(postNew("N", day("01-02-2011"), 4, "", 0));
    const std::vector<LedgerRow> rows = ledgerRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].total, 0);
    // Negating a total of 0 gives -0.0 in IEEE arithmetic, which equals 0 under ==, so the sign
    // bit is checked directly.
    EXPECT_FALSE(std::signbit(rows[1].total)); // stored 0,00, not -0,00
}

TEST_F(Posting, ADateChangeMovesTheRowWithItsRegistrationDate)
{
    ASSERT_TRUE(postNew("F", day("10-01-2011"), 8, "B", 500));
    // Mode 2 with a new date replaces the row, and DATAREG moves together with DOCDEL.
    ASSERT_TRUE(postChange(2, "F", day("20-01-2011"), 8, "B", 500, day("10-01-2011"), 8, "B"));
    EXPECT_EQ(ledgerRows(), (std::vector<LedgerRow>{
                                generated("F", 8, "B", day("20-01-2011"), 7, "ROSSI", 500)}));
}

TEST_F(Posting, ADeleteRemovesOnlyTheGeneratedRow)
{
    addTyped("F", 8, "B", day("10-01-2011"), 7, 0, 200, "Acconto");
    ASSERT_TRUE(postNew("F", day("10-01-2011"), 8, "B", 500));
    // A delete removes the generated row for the old key, while the typed receipt with the same
    // reference stays.
    ASSERT_TRUE(postChange(3, "F", Date(), 0, "", 0, day("10-01-2011"), 8, "B"));
    const std::vector<LedgerRow> rows = ledgerRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].link, "");
    EXPECT_EQ(rows[0].received, 200);
}

TEST_F(Posting, AKeyThatMatchesNoRowStillAppendsTheNewOne)
{
    // With no row under the old key, nothing is removed but the new row is still written.
    ASSERT_TRUE(postChange(2, "F", day("10-01-2011"), 9, "", 300, day("09-01-2011"), 9, ""));
    EXPECT_EQ(ledgerRows().size(), 1u);
}

TEST_F(Posting, ChangingOneCustomersInvoiceKeepsTheOtherCustomersRowUnderTheSameKey)
{
    const Date date = day("05-05-2011");
    ASSERT_TRUE(postNew("F", date, 0, "", 10, 1));
    ASSERT_TRUE(postNew("F", date, 0, "", 20, 2));
    // Same type, number, letter and date for customers 1 and 2; only customer 2's row changes to
    // 25.
    ASSERT_TRUE(postChange(2, "F", date, 0, "", 25, date, 0, "", 2));
    EXPECT_EQ(ledgerRows(), (std::vector<LedgerRow>{
                                generated("F", 0, "", date, 1, "ROSSI", 10),
                                generated("F", 0, "", date, 2, "ROSSI", 25),
                            }));
    ASSERT_TRUE(postChange(3, "F", Date(), 0, "", 0, date, 0, "", 1));
    EXPECT_EQ(ledgerRows(), (std::vector<LedgerRow>{generated("F", 0, "", date, 2, "ROSSI", 25)}));
}

TEST_F(Posting, AnInvoiceWithAnEmptyDateModifiedTwiceKeepsOneRow)
{
    ASSERT_TRUE(postNew("F", Date(), 4, "", 100));
    // An empty date still works as a key: each change replaces the one row rather than adding
    // another.
    ASSERT_TRUE(postChange(2, "F", Date(), 4, "", 110, Date(), 4, ""));
    ASSERT_TRUE(postChange(2, "F", Date(), 4, "", 120, Date(), 4, ""));
    EXPECT_EQ(ledgerRows(),
              (std::vector<LedgerRow>{generated("F", 4, "", Date(), 7, "ROSSI", 120)}));
    ASSERT_TRUE(postChange(3, "F", Date(), 0, "", 0, Date(), 4, ""));
    EXPECT_TRUE(ledgerRows().empty());
}

TEST_F(Posting, ALockedOldRowFailsAndAppendsNothing)
{
    ASSERT_TRUE(postNew("F", day("10-01-2011"), 8, "B", 500));
    // Record 1 is the generated row that both calls below would replace.
    ASSERT_TRUE(secondWorkstation.hold({.table = "CONTACLI", .record = 1}));
    const std::vector<LedgerRow> before = ledgerRows();

    // One answer for each failing call, which each ask once whether to retry.
    modals().answer("Annulla").answer("Annulla");
    EXPECT_FALSE(postChange(2, "F", day("11-01-2011"), 8, "B", 700, day("10-01-2011"), 8, "B"));
    EXPECT_FALSE(postChange(3, "F", Date(), 0, "", 0, day("10-01-2011"), 8, "B"));
    ASSERT_EQ(modals().seen.size(), 2u);
    EXPECT_EQ(modals().seen[0].caption, "Modifica Record");
    EXPECT_EQ(ledgerRows(), before);
}

TEST_F(Posting, ALedgerThatCannotBeOpenedFails)
{
    // An exclusive hold keeps the posting from opening CONTACLI at all.
    ASSERT_TRUE(secondWorkstation.hold({.table = "CONTACLI", .exclusive = true}));
    modals().answer("Annulla");
    EXPECT_FALSE(postNew("F", day("10-01-2011"), 8, "B", 500));
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].text,
              QString::fromUtf8("L'Archivio CONTACLI è occupato da un altro utente !"));
}

class Rebuild : public LedgerTest
{
protected:
    // 4 invoices (one more marked deleted) and 2 credit notes; 3 typed rows, one carrying the
    // reference of invoice 1; 5 generated rows, stale, duplicated or of documents now gone.
    void SetUp() override
    {
        LedgerTest::SetUp();
        addInvoice(day("10-01-2011"), 1, "", 7, "ROSSI", 1220);
        addInvoice(day("11-01-2011"), 2, "A", 8, "BIANCHI", 610.50);
        // An invoice with an empty date and a total of 0 still gets a row.
        addInvoice(Date(), 3, "", 7, "ROSSI", 0);
        addInvoice(day("12-01-2011"), 4, "", 9, "VERDI", 99.99);
        // Marked deleted, so its stale row written below must go.
        addInvoice(day("13-01-2011"), 5, "", 9, "VERDI", 1, true);
        addCreditNote(day("20-01-2011"), 1, "", 7, "ROSSI", 122);
        addCreditNote(day("21-01-2011"), 2, "B", 8, "BIANCHI", 10.01);

        addTyped("F", 1, "", day("10-01-2011"), 7, 0, 1000, "Acconto");
        addTyped("", 0, "", day("15-01-2011"), 8, 50, 0, "Saldo precedente");
        // A typed row with an invoice reference that has no document; being typed, it stays.
        addTyped("F", 77, "", day("16-01-2011"), 9, 300, 0, "Fattura fornita a mano");
        // The duplicates must collapse to one row, with the stale 1000 replaced by 1220.
        for (int i = 0; i < 2; ++i) // the same invoice twice
            addRecord("CONTACLI", {{"LINK", "X"}, {"DOCTIPO", "F"}, {"DOCNUM", 1},
                                   {"DOCDEL", day("10-01-2011")}, {"CODCLI", 7},
                                   {"TOTDOC", 1000}});
        addRecord("CONTACLI", {{"LINK", "X"}, {"DOCTIPO", "F"}, {"DOCNUM", 5},
                               {"DOCDEL", day("13-01-2011")}, {"CODCLI", 9}, {"TOTDOC", 1}});
        // Stored positive here; the rebuild rewrites it as -10.01.
        addRecord("CONTACLI", {{"LINK", "X"}, {"DOCTIPO", "N"}, {"DOCNUM", 2}, {"DOCLET", "B"},
                               {"DOCDEL", day("21-01-2011")}, {"CODCLI", 8}, {"TOTDOC", 10.01}});
        // Invoice 66 of customer 3 has no document, so its row is removed.
        addRecord("CONTACLI", {{"LINK", "X"}, {"DOCTIPO", "F"}, {"DOCNUM", 66},
                               {"DOCDEL", day("01-01-2010")}, {"CODCLI", 3}, {"TOTDOC", 5}});
    }

    // Rows are compared in record order, so the rebuild writes the invoices by number and then the
    // credit notes.
    static std::vector<LedgerRow> expectedGenerated()
    {
        return {
            generated("F", 1, "", day("10-01-2011"), 7, "ROSSI", 1220),
            generated("F", 2, "A", day("11-01-2011"), 8, "BIANCHI", 610.50),
            generated("F", 3, "", Date(), 7, "ROSSI", 0),
            generated("F", 4, "", day("12-01-2011"), 9, "VERDI", 99.99),
            generated("N", 1, "", day("20-01-2011"), 7, "ROSSI", -122),
            generated("N", 2, "B", day("21-01-2011"), 8, "BIANCHI", -10.01),
        };
    }

    QStringList run()
    {
        gui::MeterLabel label;
        gui::Meter meter;
        const QStringList notDone = accounts::VER_CONT(label, meter);
        EXPECT_EQ(label.text(), "Verifica Movimenti Contabili in corso ...");
        // The meter must reach 100 when everything was done; otherwise its position is not
        // checked.
        EXPECT_EQ(meter.position(), notDone.isEmpty() ? 100 : meter.position());
        return notDone;
    }
};

TEST_F(Rebuild, EveryDocumentHasOneGeneratedRowAndTypedRowsStay)
{
    const std::vector<LedgerRow> typed = rowsMarked("");
    ASSERT_EQ(typed.size(), 3u);
    ASSERT_EQ(rowsMarked("X").size(), 5u);

    EXPECT_TRUE(run().isEmpty());
    // The typed rows stay exactly as they were, field by field and in order.
    EXPECT_EQ(rowsMarked(""), typed);
    EXPECT_EQ(rowsMarked("X"), expectedGenerated());

    // A second run gives the same rows.
    const std::vector<LedgerRow> first = ledgerRows();
    // A second run on rebuilt data must change nothing.
    EXPECT_TRUE(run().isEmpty());
    EXPECT_EQ(ledgerRows(), first);
}

// Another workstation holds one of the three tables: the rebuild changes nothing and names it.
TEST_F(Rebuild, ATableHeldElsewhereChangesNothingAndIsNamed)
{
    const Hold holds[] = {{.table = "FATTURE", .exclusive = true},
                          {.table = "NOTACRE", .exclusive = true},
                          {.table = "CONTACLI", .record = 9}};
    for (const Hold &hold : holds) {
        const QString table = hold.table;
        SCOPED_TRACE(table.toStdString());
        ASSERT_TRUE(secondWorkstation.hold(hold));
        // A hash of the whole file proves that not a byte changed.
        const QByteArray before = fileHash("CONTACLI.DBF");
        // Cleared per hold, so the count covers this run only.
        modals().seen.clear();
        modals().answer("Annulla");
        const QStringList notDone = run();
        ASSERT_EQ(notDone.size(), 1);
        EXPECT_TRUE(notDone[0].contains(table)) << notDone[0].toStdString();
        ASSERT_EQ(modals().seen.size(), 1u);
        EXPECT_EQ(modals().seen[0].caption, "Apertura Archivio");
        EXPECT_EQ(fileHash("CONTACLI.DBF"), before);
        // Released before the next hold is taken.
        secondWorkstation.finish();
    }
}

// "Verifica Archivi" ends with the ledger step, and says what it could not do.
TEST_F(Rebuild, VerificaArchiviRegeneratesTheRowsAndNamesATableHeldElsewhere)
{
    // Registers the entries before GEN_DBF, whose rebuild ends with the ledger step.
    accounts::registerEntries();
    {
        // The start-up rebuild asks nothing.
        setup::GEN_DBF(); // makes the other tables and rebuilds, as at the first start
        EXPECT_TRUE(modals().unexpected.isEmpty());
    }
    EXPECT_EQ(rowsMarked("X"), expectedGenerated());
    EXPECT_EQ(rowsMarked("").size(), 3u);

    // The documents change; FATTURE is then held by another program.
    addCreditNote(day("22-01-2011"), 3, "", 7, "ROSSI", 1);
    const std::vector<LedgerRow> before = ledgerRows();
    ASSERT_TRUE(secondWorkstation.hold({.table = "FATTURE", .exclusive = true}));
    modals().answer("Annulla").answer("Annulla").answer("OK");
    const setup::RebuildOutcome outcome = setup::rebuildAll(nullptr);
    // Clears the follow-ups that rebuildAll left, so that they do not carry into later code.
    framework::rebuildFollowUps() = {};
    EXPECT_TRUE(outcome.notRebuilt.contains("FATTURE"));
    ASSERT_EQ(outcome.notDone.size(), 1);
    EXPECT_TRUE(outcome.notDone[0].contains("FATTURE"));
    ASSERT_EQ(modals().seen.size(), 3u); // the rebuild of FATTURE, the ledger step, the end
    EXPECT_EQ(modals().seen.back().caption, "Verifica Archivi");
    EXPECT_TRUE(modals().seen.back().text.contains(outcome.notDone[0]));
    // With FATTURE held, the ledger step changed nothing, so credit note 3 has no row.
    EXPECT_EQ(ledgerRows(), before);
}

// One MOV_INF case: the fields written to a row and the text expected back; an empty date string
// gives an empty date through day.
struct ReferenceCase
{
    const char *name;
    const char *type;
    int number;
    const char *letter;
    const char *date;
    const char *first;
    const char *second;
    const char *expected;
};

// A number of 0 prints nothing, so a letter alone and a second line alone are dropped; numbers
// under 10 are padded, as "05", and longer ones kept whole.
const ReferenceCase kReferences[] = {
    {"NumberOnly", "F", 12, "", "", "", "", "F 12"},
    {"Nothing", "", 0, "", "", "", "", ""},
    {"FullReference", "F", 5, "A", "15-03-2011", "", "", "F 05/A del 15-03-2011"},
    {"DescriptionOnly", "", 0, "", "", "Acconto", "", "Acconto"},
    {"DescriptionOnTwoLines", "", 0, "", "", "Acconto", "marzo", "Acconto marzo"},
    {"ReferenceAndDescription", "N", 123456789, "", "01-02-2011", "Reso", "merce",
     "N 123456789 del 01-02-2011 - Reso merce"},
    {"SecondLineAloneIsNotShown", "", 0, "", "", "", "marzo", ""},
    {"TypeAndDescription", "R", 0, "", "", "Incasso", "", "R  - Incasso"},
    {"LetterWithoutNumberIsNotShown", "F", 0, "C", "02-01-2011", "", "", "F  del 02-01-2011"},
};

class Reference : public LedgerTest, public ::testing::WithParamInterface<ReferenceCase>
{};

TEST_P(Reference, MOV_INF)
{
    const ReferenceCase &c = GetParam();
    // Both ledgers share these field names and must give the same text.
    for (const char *table : {"CONTACLI", "CONTAFOR"}) {
        SCOPED_TRACE(table);
        addRecord(table, {{"DOCTIPO", c.type},
                          {"DOCNUM", c.number},
                          {"DOCLET", c.letter},
                          {"DOCDEL", day(c.date)},
                          {"DES1", c.first},
                          {"DES2", c.second}});
        const framework::OpenTable ledger = framework::APRI_DB(table);
        ASSERT_TRUE(ledger.isOpen());
        // goBottom puts the area on the row just added, which MOV_INF reads through the alias.
        ledger.area().goBottom();
        EXPECT_EQ(accounts::MOV_INF(ledger.alias()), QString::fromUtf8(c.expected));
    }
}

// Each instance is named after its case, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Cases, Reference, ::testing::ValuesIn(kReferences),
                         [](const auto &info) { return std::string(info.param.name); });
