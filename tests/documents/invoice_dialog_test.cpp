/*
 * Drives the new-invoice DocumentDialog by keys through CellScript, playKeys and QTest. It checks
 * the rows, the shown totals, the message boxes and the headers and lines that get stored. SetUp
 * adds an invoice series and the article VITE; open() builds a new invoice for customer 1 and
 * reads the customer's data before the dialog is shown. Each message-box answer is queued with
 * modals() before the click or key that raises the box, since the box is modal. headers() and
 * lines() read back what a save stored.
 */
#include "invoice_fixture.h"

#include "documents/document_dialog.h"
#include "framework/line_grid.h"
#include "masterdata/clienti.h"
#include "platform/gui/edit_field.h"
#include "support/accessible_names.h"
#include "support/cell_script.h"
#include "support/document_dialog.h"
#include "support/key_script.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// state, dialog, grid(), shown(), newInvoice, save and load used below come from the two bases.
class InvoiceDialogTest : public InvoiceTest, protected DocumentEntry
{
protected:
    void SetUp() override
    {
        InvoiceTest::SetUp();
        // Gives the next invoice the number 7/A, which the saved-header checks and load(7) expect.
        addSeries("F", 1, 7, "A");
        // The typed code "vite" finds this article in lowercase; its price of 0,5 is then replaced
        // by the typed 12,35.
        addRecord("ARTICOLI", {{"CODART", "VITE"},
                               {"DESART", "VITE 4X20"},
                               {"CODIVA", 22},
                               {"PRVEN", 0.5}});
    }

    // The new-invoice dialog over rows, shown and ready for keys.
    void open(std::vector<documents::LineRow> rows = {})
    {
        // The customer's data is read again and filled in before the dialog is shown, so NCL1
        // shows ROSSI MARIO.
        state = newInvoice(1, day("15-03-2026"), std::move(rows));
        documents::readPartyAgain(documents::invoiceKind(), state.buffers);
        masterdata::CLI_DATI(state.buffers);
        showDialog(documents::invoiceKind(), documents::invoiceLayout(), 1,
                   QStringLiteral("Nuovo Fattura"));
    }
};

TEST_F(InvoiceDialogTest, AFoundCodeFillsTheRowAndTheTotalsFollowEveryKey)
{
    open();
    EXPECT_EQ(unnamedControls(*dialog), "");
    EXPECT_EQ(shown("NCL1"), QStringLiteral("ROSSI MARIO"));
    // Each step is one cell's text; the empty step confirms a cell as it was filled, and Esc
    // leaves on the next row.
    CellScript script(grid(), {{"vite"}, {""}, {"1,5"}, {"12,35"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    const documents::LineRow &row = state.rows[0];
    EXPECT_EQ(row.code.trimmed(), QStringLiteral("VITE"));
    EXPECT_EQ(row.description.trimmed(), QStringLiteral("VITE 4X20"));
    EXPECT_EQ(row.vatCode, 22);
    EXPECT_EQ(row.quantity, 1.5);
    EXPECT_EQ(row.price, 12.35);
    // 1,5 × 12,35 = 18,525, stored rounded to 18,53.
    EXPECT_EQ(row.amount, 18.53);
    // 18,53 at 22 %: VAT 4,08 (4,0766), total 22,61.
    EXPECT_EQ(shown("ATOTIMP"), QStringLiteral("18,53"));
    EXPECT_EQ(shown("ATOTIVA"), QStringLiteral("4,08"));
    EXPECT_EQ(shown("ATOTFAT"), QStringLiteral("22,61"));

    // A quantity of 2, then Esc on the price, keeps the amount of the last confirmed price.
    grid().goTop();
    // Column 3 is the quantity; 2 × 12,35 would give 24,70, but Esc on the price keeps 18,53.
    grid().setCurrentColumn(3);
    CellScript again(grid(), {{"2"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(again.run());
    EXPECT_EQ(state.rows[0].quantity, 2);
    EXPECT_EQ(state.rows[0].amount, 18.53);
}

TEST_F(InvoiceDialogTest, AnEmptyCodeGoesToTheDescriptionAndAFreeLineIsSaved)
{
    open();
    // An empty code moves on to the description; then VAT 22, quantity 1 and price 30.
    CellScript script(grid(), {{""}, {"TRASPORTO"}, {"22"}, {"1"}, {"30"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    EXPECT_EQ(state.rows[0].description.trimmed(), QStringLiteral("TRASPORTO"));
    EXPECT_EQ(state.rows[0].amount, 30);

    SeenBox saved;
    modals().answer(QStringLiteral("OK"), &saved);
    dialog->actionButton()->click();
    EXPECT_FALSE(dialog->isVisible()) << "a saved invoice closes without asking";
    EXPECT_EQ(saved.text, QStringLiteral("FATTURA SALVATA !"));
    EXPECT_EQ(headers(), (std::vector<StoredHeader>{
                             {7, "A", day("15-03-2026"), 1, "ROSSI MARIO", 36.6}}));
    EXPECT_EQ(lines().size(), 1u);
}

// SALVA clicked while the grid has an edit open (a VAT cell opened again after Esc on a new
// row's 0): the save ends the dialog's run; no edit stays open on a hidden dialog whose buttons
// could save the same invoice again.
TEST_F(InvoiceDialogTest, ASaveClickedWhileACellEditIsOpenEndsTheDialog)
{
    open();
    SeenBox saved;
    modals().answer(QStringLiteral("OK"), &saved);
    bool leftOpen = false;
    // The second row's NOLO has no amount, so the total stays 36,6, but the row is still stored:
    // two lines.
    const int result = saveWhileAnEditIsOpen(
        *dialog, {{""}, {"TRASPORTO"}, {"22"}, {"1"}, {"30"}, {""}, {"NOLO"}, {"", Qt::Key_Escape}},
        leftOpen);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(leftOpen) << "an edit stayed open after the save closed the dialog";
    EXPECT_EQ(saved.text, QStringLiteral("FATTURA SALVATA !"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(headers(),
              (std::vector<StoredHeader>{{7, "A", day("15-03-2026"), 1, "ROSSI MARIO", 36.6}}));
    EXPECT_EQ(lines().size(), 2u);
}

// The withholding fields entered again, by a click or by Tab: the typing replaces them.
TEST_F(InvoiceDialogTest, WithholdingTypedAgainIsStoredAsTyped)
{
    open({priced("", "LAVORO", 22, 1, 300, 300)});
    // {@ARITENU} moves the focus to that field; the second pass replaces 20 and 50 rather than
    // adding to them.
    playKeys("{@ARITENU}20{TAB}50{@ARITENU}12,5{TAB}80");
    EXPECT_EQ(shown("ARITENU"), QStringLiteral("12,50"));
    EXPECT_EQ(shown("ARITIMP"), QStringLiteral("80,00"));

    SeenBox saved;
    modals().answer(QStringLiteral("OK"), &saved);
    dialog->actionButton()->click();
    EXPECT_EQ(saved.text, QStringLiteral("FATTURA SALVATA !"));
    table::WorkArea area;
    ASSERT_EQ(area.open("FATTURE", false), table::OpenResult::Opened);
    area.goTop();
    ASSERT_FALSE(area.eof());
    EXPECT_EQ(area.value(u"RITENU").number(), 12.5);
    EXPECT_EQ(area.value(u"RITIMP").number(), 80);
}

TEST_F(InvoiceDialogTest, AFifthVatCodeIsRefusedInItsCell)
{
    // Four distinct codes fill the four VAT buckets; row 4 is the first empty one.
    open({priced("", "A", 22, 1, 1, 1), priced("", "B", 4, 1, 1, 1),
          priced("", "C", 10, 1, 1, 1), priced("", "D", 5, 1, 1, 1)});
    grid().skip(4);
    // Column 2 is the VAT cell.
    grid().setCurrentColumn(2);
    SeenBox refused;
    modals().answer(QStringLiteral("OK"), &refused);
    // 15 refused, the edit stays; Esc on a cell holding 0 opens it once more; Esc leaves.
    CellScript script(grid(), {{"15"}, {"", Qt::Key_Escape}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    EXPECT_EQ(state.rows[4].vatCode, 0);
    EXPECT_TRUE(refused.text.contains(QStringLiteral("quattro")));
}

// The withholding rate and base take 0 to 100: typed outside, each is refused where it is
// typed and again by the save button, and nothing is stored. Taxable 300,00 at 22 %.
TEST_F(InvoiceDialogTest, WithholdingRateAndBaseAreBoundedToOneHundred)
{
    const QString rateProblem = QStringLiteral("La ritenuta d'acconto deve essere tra 0 e 100 %");
    const QString baseProblem =
        QStringLiteral("La quota dell'imponibile soggetta a ritenuta deve essere tra 0 e 100 %");
    struct Case
    {
        const char *rate;
        const char *base; // nullptr: the base is left as it opened (100)
        QString problem;  // empty: saved
        double total = 0;
    };
    // Totals are 300 + 66 VAT minus the withholding on rate × base of 300. Rate 100 withholds 300,
    // giving 66,00; rate 12,5 withholds 37,50, giving 328,50; rate 20 on base 50 withholds 30,
    // giving 336,00.
    const Case cases[] = {
        {"150", nullptr, rateProblem},
        {"100,01", nullptr, rateProblem},
        {"100", nullptr, {}, 66.00},
        {"12,5", nullptr, {}, 328.50},
        {"50", "300", baseProblem},
        {"20", "100,01", baseProblem},
        {"20", "50", {}, 336.00},
    };
    // Every box is answered OK so none blocks; boxesSince(mark) then counts those raised for one
    // case.
    modals().answerEveryBox(QStringLiteral("OK"));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " on " + (c.base ? c.base : "100"));
        // Each case opens a fresh dialog, and stored counts the headers before it, so each case is
        // compared with its own start.
        open({priced("", "MERCE", 22, 1, 300, 300)});
        const std::size_t stored = headers().size();
        auto typeAndTab = [this](const char *buffer, const char *text) {
            auto *field = dialog->findChild<gui::EditField *>(QString::fromLatin1(buffer));
            field->setFocus();
            QTest::keyClicks(field, QString::fromLatin1(text));
            QTest::keyClick(field, Qt::Key_Tab);
            return field;
        };
        const std::size_t mark = modals().seen.size();
        gui::EditField *typed = typeAndTab("ARITENU", c.rate);
        if (c.base)
            typed = typeAndTab("ARITIMP", c.base);
        if (!c.problem.isEmpty()) {
            EXPECT_EQ(dialog->focusWidget(), typed) << "the correction goes here";
            dialog->actionButton()->click();
            const std::vector<SeenBox> told = boxesSince(mark);
            ASSERT_EQ(told.size(), 2u) << "where typed, then at the save button";
            EXPECT_EQ(told[0].text, c.problem);
            EXPECT_EQ(told[1].text, c.problem);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(headers().size(), stored) << "nothing saved";
            // Closes the refused dialog before the next case opens a new one.
            dialog->closeAccepted();
            continue;
        }
        dialog->actionButton()->click();
        const std::vector<SeenBox> told = boxesSince(mark);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].text, QStringLiteral("FATTURA SALVATA !"));
        ASSERT_EQ(headers().size(), stored + 1);
        EXPECT_DOUBLE_EQ(headers().back().total, c.total);
    }
}

// A base the configuration gave above 100 is not typed, yet the save refuses it under a rate.
TEST_F(InvoiceDialogTest, ASaveRefusesABaseAboveOneHundredThatWasNotTyped)
{
    state = newInvoice(1, day("15-03-2026"), {priced("", "MERCE", 22, 1, 300, 300)});
    // The base is set above 100 before the dialog is shown; only the rate is typed, yet the save
    // refuses the base and moves the focus to it.
    state.buffers.set("ARITIMP", 150);
    documents::readPartyAgain(documents::invoiceKind(), state.buffers);
    masterdata::CLI_DATI(state.buffers);
    showDialog(documents::invoiceKind(), documents::invoiceLayout(), 1,
               QStringLiteral("Nuovo Fattura"));
    auto *rate = dialog->findChild<gui::EditField *>(QStringLiteral("ARITENU"));
    rate->setFocus();
    QTest::keyClicks(rate, QStringLiteral("20"));
    QTest::keyClick(rate, Qt::Key_Tab);
    SeenBox refused;
    modals().answer(QStringLiteral("OK"), &refused);
    dialog->actionButton()->click();
    EXPECT_EQ(
        refused.text,
        QStringLiteral("La quota dell'imponibile soggetta a ritenuta deve essere tra 0 e 100 %"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(),
              dialog->findChild<gui::EditField *>(QStringLiteral("ARITIMP")));
    EXPECT_TRUE(headers().empty());
}

TEST_F(InvoiceDialogTest, DeletingARowAndLeavingAskTheInvoicesQuestions)
{
    open({priced("", "A", 22, 1, 1, 1)});
    SeenBox question;
    modals().answer(QString::fromUtf8("S\u00ec"), &question);
    // Delete asks under the caption "Fattura"; the "Sì" answer removes the only filled row.
    QTest::keyClick(grid().view(), Qt::Key_Delete);
    EXPECT_EQ(question.text, QStringLiteral("Cancellare Rigo ?"));
    EXPECT_EQ(question.caption, QStringLiteral("Fattura"));
    EXPECT_EQ(state.rows.size(), 40u);
    EXPECT_EQ(state.rows[0].description, QString());
    SeenBox exit;
    // "No", which is also the default button, keeps the dialog open; the second reject with "Sì"
    // closes it.
    modals().answer(QStringLiteral("No"), &exit);
    dialog->reject();
    EXPECT_EQ(exit.text, QStringLiteral("Uscire dalla Fattura ?"));
    EXPECT_EQ(exit.caption, QStringLiteral("Mureno"));
    EXPECT_EQ(exit.defaultButton, QStringLiteral("No"));
    EXPECT_TRUE(dialog->isVisible());
    modals().answer(QString::fromUtf8("S\u00ec"));
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(InvoiceDialogTest, ShowModeEditsNothing)
{
    // Stored first so that load(7) finds it.
    documents::DocumentState saved = newInvoice(1, day("15-03-2026"), {priced("", "A", 22, 1, 1, 1)});
    ASSERT_EQ(save(1, saved), documents::SaveOutcome::Saved);
    state = load(7);
    masterdata::CLI_DATI(state.buffers);
    // Mode 4 opens the dialog with no action button, a read-only grid and a read-only date field;
    // the total 1,22 is 1,00 plus 0,22 VAT.
    dialog = std::make_unique<documents::DocumentDialog>(
        documents::invoiceKind(), documents::invoiceLayout(), 4, state,
        QStringLiteral("Visualizza Fattura"));
    dialog->show();
    EXPECT_EQ(dialog->actionButton(), nullptr);
    EXPECT_FALSE(dialog->lineGrid().editable());
    EXPECT_EQ(shown("AFATNUM"), QStringLiteral("7"));
    EXPECT_EQ(shown("ATOTFAT"), QStringLiteral("1,22"));
    EXPECT_TRUE(dialog->findChild<gui::EditField *>(QStringLiteral("AFATDEL"))->isReadOnly());
}

} // namespace
