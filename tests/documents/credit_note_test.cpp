/*
 * Tests credit notes: saving and deleting with their ledger row, the refusals they share with
 * invoices, which totals an update saves, the dialog's wording, and printing over the note's form.
 * CreditNoteTest adds the note tables and series "N" (code 3, next 4) to the document-print
 * fixture. saveNote computes the totals, queues the OK answer and goes through NOT_REG; notes()
 * reads each stored header back, and open() shows the note dialog, keeping it in the dialog member
 * for the test to drive.
 */
#include "document_print_fixture.h"

#include "documents/notacre.h"
#include "framework/line_grid.h"
#include "masterdata/clienti.h"
#include "platform/gui/edit_field.h"
#include "support/accessible_names.h"
#include "support/cell_script.h"
#include "support/document_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using documents::SaveOutcome;

namespace {

class CreditNoteTest : public DocumentPrintTest
{
protected:
    void SetUp() override
    {
        DocumentPrintTest::SetUp();
        makeTable(documents::NOTACRE);
        makeTable(documents::NOTACRE2);
        // Next number 4, so the first saved note is number 4 with letter "N", printed as "04/N".
        addSeries("N", 3, 4, "N");
    }

    static documents::DocumentState newNote(int customer, const xbase::Date &date,
                                            std::vector<documents::LineRow> rows)
    {
        return newDocument(documents::creditNoteKind(), customer, date, std::move(rows));
    }

    // Saves with the totals of the last grid key, answering the message box.
    static SaveOutcome saveNote(int mode, documents::DocumentState &state, SeenBox *seen = nullptr)
    {
        // The same sequence as a costed save, but through NOT_REG, whose result carries the
        // outcome.
        documents::creditNoteKind().totals(state.rows, state.buffers);
        modals().answer(QStringLiteral("OK"), seen);
        return documents::NOT_REG(mode, state).outcome;
    }

    // Saves the note, the first in the table, and prints it from there; the preview's pages.
    std::vector<Page> printNote(documents::DocumentState state)
    {
        EXPECT_EQ(saveNote(1, state), SaveOutcome::Saved);
        table::WorkArea area;
        EXPECT_EQ(area.open("NOTACRE", false), table::OpenResult::Opened);
        // The top record is the note just saved, the only one in the table.
        area.goTop();
        EXPECT_TRUE(documents::NOT_PRINT(area));
        return previewPages();
    }

    static documents::DocumentState loadNote(int number)
    {
        return loadNumbered(documents::creditNoteKind(), documents::NOT_RIE, number);
    }

    // {number, letter, taxable, VAT, total} of every stored note.
    static std::vector<std::tuple<int, QString, double, double, double>> notes()
    {
        table::WorkArea area;
        EXPECT_EQ(area.open("NOTACRE", false), table::OpenResult::Opened);
        EXPECT_TRUE(area.indexMatchesTable());
        std::vector<std::tuple<int, QString, double, double, double>> rows;
        for (area.goTop(); !area.eof(); area.skip())
            rows.emplace_back(int(area.value(u"NOTNUM").number()),
                              area.value(u"NOTLET").text().trimmed(),
                              area.value(u"TOTIMP").number(), area.value(u"TOTIVA").number(),
                              area.value(u"TOTNOT").number());
        return rows;
    }

    // The dialog of a note in mode, shown and ready for keys.
    void open(int mode, documents::DocumentState &state)
    {
        masterdata::CLI_DATI(state.buffers);
        dialog = showDocumentDialog(documents::creditNoteKind(), documents::creditNoteLayout(),
                                    mode, state, QStringLiteral("Nota Credito"));
    }

    std::unique_ptr<documents::DocumentDialog> dialog;
};

TEST_F(CreditNoteTest, ANoteOfAHundredAtTwentyTwoPercentStoresItsTotalAndANegativeLedgerRow)
{
    documents::DocumentState state =
        newNote(1, day("20-03-2026"), {priced("A1", "RESO VITI", 22, 1, 100, 100)});
    SeenBox seen;
    // 100 at 22% gives 22 of VAT and a total of 122. The ledger row for it is posted as -122.
    ASSERT_EQ(saveNote(1, state, &seen), SaveOutcome::Saved);
    EXPECT_EQ(seen.text, QStringLiteral("NOTA CREDITO SALVATA !"));
    EXPECT_EQ(notes(), (std::vector<std::tuple<int, QString, double, double, double>>{
                           {4, "N", 100, 22, 122}}));
    EXPECT_EQ(posted(), (std::vector<PostedRow>{{"N", 4, "N", day("20-03-2026"), 1, -122}}));
    // A successful save moves the series counter from 4 to 5.
    EXPECT_EQ(seriesCounter(3), 5);

    // The reserved type comes back and goes out unchanged; deleting takes the row away.
    documents::DocumentState loaded = loadNote(4);
    EXPECT_TRUE(loaded.buffers.has("ATIPO"));
    EXPECT_FALSE(loaded.buffers.has("ARITENU")) << "a credit note has no withholding";
    SeenBox deleted;
    // Mode 3 deletes the loaded note, and its ledger row goes with it.
    ASSERT_EQ(saveNote(3, loaded, &deleted), SaveOutcome::Saved);
    EXPECT_EQ(deleted.text, QStringLiteral("NOTA CREDITO CANCELLATA !"));
    EXPECT_TRUE(notes().empty());
    EXPECT_TRUE(posted().empty());
}

TEST_F(CreditNoteTest, InvoiceRefusalsHold)
{
    struct Case
    {
        const char *what;
        xbase::Date date;
        std::vector<documents::LineRow> rows;
    };
    // The second case uses five distinct VAT codes: 22, 4, 10, 5 and 15.
    const std::vector<Case> cases = {
        {"no date", xbase::Date(), {priced("", "A", 22, 1, 1, 1)}},
        {"a fifth VAT code",
         day("20-03-2026"),
         {priced("", "A", 22, 1, 1, 1), priced("", "B", 4, 1, 1, 1), priced("", "C", 10, 1, 1, 1),
          priced("", "D", 5, 1, 1, 1), priced("", "E", 15, 1, 1, 1)}},
    };
    for (const Case &c : cases) {
        documents::DocumentState state = newNote(1, c.date, c.rows);
        SeenBox seen;
        EXPECT_EQ(saveNote(1, state, &seen), SaveOutcome::NotSaved) << c.what;
        EXPECT_TRUE(seen.text.startsWith(QStringLiteral("NOTA CREDITO NON SALVATA !"))) << c.what;
    }
    EXPECT_TRUE(notes().empty());
    // The counter stays at 4, so a refused save uses no number.
    EXPECT_EQ(seriesCounter(3), 4);
}

TEST_F(CreditNoteTest, UpdateSavesTheTotalsOfTheLastGridKeyOrThoseItWasLoadedWith)
{
    documents::DocumentState first =
        newNote(1, day("20-03-2026"), {priced("", "RESO", 22, 1, 100, 100)});
    ASSERT_EQ(saveNote(1, first), SaveOutcome::Saved);
    // The rate changes meanwhile: a note not touched in the grid keeps the figures it had.
    {
        table::WorkArea area;
        ASSERT_EQ(area.open("CODIVA", false), table::OpenResult::Opened);
        for (area.goTop(); !area.eof(); area.skip())
            if (area.value(u"CODIVA").number() == 22) {
                ASSERT_TRUE(area.lockRecord());
                area.setValue(u"ALIQUOTA", xbase::Value(20));
                area.commit();
                area.unlockAll();
            }
    }
    masterdata::LOAD_IVA();

    documents::DocumentState untouched = loadNote(4);
    open(2, untouched);
    // The note shows its stored 122,00 even though the rate has changed.
    EXPECT_EQ(dialog->findChild<gui::EditField *>("ATOTNOT")->text().trimmed(),
              QStringLiteral("122,00"));
    SeenBox updated;
    modals().answer(QStringLiteral("OK"), &updated);
    dialog->actionButton()->click();
    EXPECT_EQ(updated.text, QStringLiteral("NOTA CREDITO AGGIORNATA !"));
    // Without any grid key, the update stores the figures the note was loaded with.
    EXPECT_EQ(notes(), (std::vector<std::tuple<int, QString, double, double, double>>{
                           {4, "N", 100, 22, 122}}));

    // A price typed in the grid: the totals after that key, at the new rate, are saved.
    documents::DocumentState changed = loadNote(4);
    open(2, changed);
    gui::Grid &grid = dialog->lineGrid().grid();
    grid.goTop();
    grid.setCurrentColumn(4);
    // Types 200 in column 4, then presses Escape.
    CellScript script(grid, {{"200"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    modals().answer(QStringLiteral("OK"));
    dialog->actionButton()->click();
    // At the new 20% rate, 200 gives 40 of VAT and 240 in total. The ledger row follows, at -240.
    EXPECT_EQ(notes(), (std::vector<std::tuple<int, QString, double, double, double>>{
                           {4, "N", 200, 40, 240}}));
    EXPECT_EQ(posted(), (std::vector<PostedRow>{{"N", 4, "N", day("20-03-2026"), 1, -240}}));
}

TEST_F(CreditNoteTest, TheDialogHasTheNoteWordsAndNoWithholding)
{
    documents::DocumentState state =
        newNote(1, day("20-03-2026"), {priced("", "RESO", 22, 1, 100, 100)});
    open(1, state);
    QStringList labels;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("NOTA CRED."));
    EXPECT_TRUE(labels.contains("TOTALE NOTA CRED."));
    EXPECT_FALSE(labels.contains("RITENUTA D'ACCONTO"));
    EXPECT_EQ(dialog->findChild<gui::EditField *>("ARITENU"), nullptr);
    // The withholding field is absent, while ASRCPAG is still present.
    EXPECT_NE(dialog->findChild<gui::EditField *>("ASRCPAG"), nullptr);
    EXPECT_EQ(unnamedControls(*dialog), "");

    SeenBox question;
    modals().answer(QString::fromUtf8("S\u00ec"), &question);
    // Delete in the line grid asks a question under the caption "Nota Credito". The answer "Sì"
    // was queued beforehand.
    QTest::keyClick(dialog->lineGrid().grid().view(), Qt::Key_Delete);
    EXPECT_EQ(question.caption, QStringLiteral("Nota Credito"));
    SeenBox exit;
    modals().answer(QString::fromUtf8("S\u00ec"), &exit);
    // Rejecting the dialog asks the exit question, which is answered Sì.
    dialog->reject();
    EXPECT_EQ(exit.text, QStringLiteral("Uscire dalla Nota Credito ?"));
}

TEST_F(CreditNoteTest, PrintsOverItsFormAtItsOwnPlaces)
{
    placeForm("NOTACRE.EMF");
    // 25 lines: 24 on the first page.
    std::vector<documents::LineRow> rows{priced("", "RESO", 22, 2.5, 40, 100)};
    for (int i = 2; i <= 25; ++i)
        rows.push_back(priced("", QByteArray("RIGA " + QByteArray::number(i)).constData(), 4, 1, 1, 1));
    const std::vector<Page> pages = printNote(newNote(1, day("20-03-2026"), rows));
    ASSERT_EQ(pages.size(), 2u);
    const Page &first = pages[0];
    // The form's drawn items have no text, so a page holds more items than texts.
    EXPECT_GT(first.size(), texts(first).size()) << "the form is drawn under the page";
    EXPECT_EQ(rowOf(item(first, "NOTA DI CREDITO")), 14.6);
    EXPECT_EQ(startColumnOf(item(first, "NOTA DI CREDITO")), 6);
    EXPECT_EQ(endColumnOf(item(first, "04/N")), 64);
    EXPECT_EQ(rowOf(item(first, "RESO")), 24.1);
    EXPECT_EQ(startColumnOf(item(first, "RESO")), 4.5);
    EXPECT_EQ(endColumnOf(item(first, "2,50")), 53.7);
    // RESO plus 23 RIGA lines make the 24 lines of the first page, leaving RIGA 25 for the second.
    EXPECT_EQ(countStarting(first, "RIGA ") + 1, 24);
    EXPECT_TRUE(texts(first).contains("CONTINUA"));
    EXPECT_FALSE(texts(first).contains("F A T T U R A"));

    const Page &last = pages[1];
    EXPECT_GT(last.size(), texts(last).size()) << "the form is on every page";
    // Buckets 22 % (100) and 4 % (24) from row 50.4; totals on row 56.1.
    EXPECT_EQ(rowOf(item(last, "100,00")), 50.4);
    EXPECT_EQ(rowOf(item(last, "24,00")), 51.4);
    EXPECT_EQ(rowOf(item(last, "124,00")), 56.1);
    EXPECT_EQ(endColumnOf(item(last, "124,00")), 19);
    // VAT is 22,00 on 100 plus 0,96 on 24, 22,96 in all, and 124,00 + 22,96 = 146,96.
    EXPECT_EQ(endColumnOf(item(last, "22,96")), 37.5);
    EXPECT_EQ(rowOf(item(last, "146,96")), 56.1);
    EXPECT_EQ(endColumnOf(item(last, "146,96")), 73.5);
    for (const Page &page : pages)
        for (const QString &text : texts(page))
            EXPECT_FALSE(text.contains("RITENUTA")) << text.toStdString();
}

TEST_F(CreditNoteTest, ALineFillsTheNoteColumns)
{
    const std::vector<Page> pages =
        printNote(newNote(1, day("20-03-2026"), {priced("", "RESO", 4, 2.5, 12.4, 31)}));
    ASSERT_EQ(pages.size(), 1u);
    const Page line = onRow(pages[0], 24.1);
    EXPECT_EQ(texts(line), QStringList({"RESO", "2,50", "12,40", "31,00", "4"}));
    EXPECT_EQ(placesOf(line), (std::vector<double>{4.5, 53.7, 62.5, 71.6, 75.5}));
    const Page head = onRow(pages[0], 14.6);
    ASSERT_EQ(head.size(), 4u);
    EXPECT_EQ(texts(head), QStringList({"NOTA DI CREDITO", "20-03-2026", "04/N", "1"}));
    // The note's head places differ from the costed documents': the date starts at 38 and the
    // fourth item at 72.
    EXPECT_EQ(startColumnOf(head[1]), 38);
    EXPECT_EQ(startColumnOf(head[3]), 72);
}

} // namespace
