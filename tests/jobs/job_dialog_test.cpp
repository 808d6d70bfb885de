/*
 * Drives the job card dialog through keys, clicks and queued answers to modal boxes. It checks
 * pricing from cost with the mark-up, totals, VAT slots, colours, layout, Tab order, and what
 * leaving the dialog saves. Each test starts with open() or a saved and reloaded card, and then
 * works on the shared state that the dialog edits. Answers and dialog handlers must be queued with
 * modals() before the key or click that raises them, because the boxes are modal.
 */
#include "job_fixture.h"

#include "documents/document_dialog.h"
#include "documents/flag_box.h"
#include "framework/line_grid.h"
#include "masterdata/clienti.h"
#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "support/accessible_names.h"
#include "support/cell_script.h"
#include "support/date_entry.h"
#include "support/document_dialog.h"
#include "support/focus_walk.h"
#include "support/list_windows.h"
#include "support/qt_print.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

// Mode 1 is a new card; the tests also open mode 4 to show a card ("Visualizza") and mode 3 under
// the delete title.
class JobDialogTest : public JobTest, protected DocumentEntry
{
protected:
    // The card dialog in mode over rows (a new card of customer 1 at mark-up 25), shown and
    // ready for keys.
    void open(std::vector<documents::LineRow> rows = {}, int mode = 1)
    {
        state = newCard(1, day("15-03-2026"), 25, std::move(rows));
        // The customer is read again and CLI_DATI fills its data before the dialog is shown, so
        // NCL1 shows the name.
        documents::readPartyAgain(jobs::jobCardKind(), state.buffers);
        masterdata::CLI_DATI(state.buffers);
        showDialog(jobs::jobCardKind(), jobs::jobCardLayout(), mode,
                   QStringLiteral("Nuovo Agenda Mureno"));
    }
    QString markupLabel() { return dialog->findChild<QLabel *>("markupLabel")->text(); }

    // Types value into the one-value dialog that comes up and confirms it.
    static void typeInto(const QString &value, QString *title = nullptr)
    {
        modals().then<gui::Dialog>([value, title](gui::Dialog &asked) {
            if (title)
                *title = asked.windowTitle();
            auto *field = asked.findChild<gui::EditField *>("valueField");
            ASSERT_NE(field, nullptr);
            field->assign(xbase::Value(value.toDouble()));
            for (QPushButton *button : asked.findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("&CONFERMA"))
                    button->click();
        });
    }
};

TEST_F(JobDialogTest, TheCompletedBoxAtTheFooter)
{
    open();
    gui::CheckBox *done = expectFlagBox(*dialog, QStringLiteral("MURENO COMPLETATO"),
                                        QStringLiteral("Mureno completato"), 18, 180, true);
    ASSERT_NE(done, nullptr);
    // Clicking the box stores the flag at once in the AFATTO buffer.
    done->click();
    EXPECT_TRUE(state.buffers.value("AFATTO").logical());
    dialog->closeAccepted();

    // In mode 4 the same box is expected, with false as the last argument where mode 1 passed
    // true.
    open({}, 4);
    expectFlagBox(*dialog, QStringLiteral("MURENO COMPLETATO"),
                  QStringLiteral("Mureno completato"), 18, 180, false);
}

TEST_F(JobDialogTest, AnArticleRowIsPricedFromItsCostWithTheMarkup)
{
    open();
    EXPECT_EQ(shown("NCL1"), QStringLiteral("ROSSI MARIO"));
    // An empty result means that every control has a name a screen reader can say.
    EXPECT_EQ(unnamedControls(*dialog), "");
    // The code jumps to the VAT code, kept with Enter; the price the mark-up gave is kept.
    CellScript script(grid(), {{"tubo"}, {"22"}, {"3"}, {"13,33"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    const documents::LineRow &row = state.rows[0];
    EXPECT_EQ(row.code.trimmed(), QStringLiteral("TUBO"));
    EXPECT_EQ(row.description.trimmed(), QStringLiteral("TUBO RAME"));
    EXPECT_TRUE(row.material);
    EXPECT_DOUBLE_EQ(row.cost, 10.00);
    // Cost 10,00 at a mark-up of 25 % gives 10 / 0,75 = 13,33, and 3 × 13,33 = 39,99.
    EXPECT_DOUBLE_EQ(row.price, 13.33);
    EXPECT_DOUBLE_EQ(row.amount, 39.99);
    EXPECT_EQ(shown("ATOTIMP"), QStringLiteral("39,99"));
    EXPECT_EQ(shown("ATOTIVA"), QStringLiteral("8,80"));
    EXPECT_EQ(shown("ATOTFAT"), QStringLiteral("48,79"));
    // The label shows the margin: 39,99 less 3 × 10,00 of cost is 9,99.
    EXPECT_EQ(markupLabel(), QStringLiteral("R 25 % = € 9,99"));
    EXPECT_EQ(heardAs(dialog->findChild<QLabel *>("markupLabel")), "R 25 % = € 9,99, Rincaro");
}

TEST_F(JobDialogTest, AFreeRowKeepsItsTypedPriceAndLabourCountsApart)
{
    open();
    // The first row has an empty code, so it is a free line with typed description and price. The
    // second row is the POSA labour article.
    CellScript script(grid(), {{""}, {"NOLEGGIO"}, {"22"}, {"1"}, {"50"},
                               {"posa"}, {"22"}, {"2"}, {"30"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    EXPECT_DOUBLE_EQ(state.rows[0].price, 50);
    EXPECT_DOUBLE_EQ(state.rows[0].cost, 0);
    EXPECT_TRUE(state.rows[1].labour);
    EXPECT_DOUBLE_EQ(state.rows[1].amount, 60);
    EXPECT_EQ(shown("ATOTIMP"), QStringLiteral("50,00"));
    // Labour goes to ATOTMAN and not to ATOTIMP. VAT is still taken on both: 22 % of 110,00 is
    // 24,20, giving 134,20.
    EXPECT_EQ(shown("ATOTMAN"), QStringLiteral("60,00"));
    EXPECT_EQ(shown("ATOTIVA"), QStringLiteral("24,20"));
    EXPECT_EQ(shown("ATOTFAT"), QStringLiteral("134,20"));
    // Labour in navy; the free row in black.
    grid().goTop();
    // Row 1 is labour and row 0 the free line; a material row is green, as the next test checks.
    EXPECT_EQ(grid().view()->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(),
              QColor(0, 0, 128));
    EXPECT_EQ(grid().view()->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::black));
}

TEST_F(JobDialogTest, ATypedPriceSetsTheCostToZeroAndEscStoresNothing)
{
    open({material("TUBO", 2, 10)});
    EXPECT_DOUBLE_EQ(state.rows[0].price, 13.33);
    EXPECT_EQ(grid().view()->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
              QColor(0, 128, 0));
    // Column 3 holds the quantity, column 4 the price.
    grid().setCurrentColumn(3);
    // A quantity ended with Esc stores nothing.
    CellScript escaped(grid(), {{"9", Qt::Key_Escape}});
    ASSERT_TRUE(escaped.run());
    EXPECT_DOUBLE_EQ(state.rows[0].quantity, 2);

    grid().goTop();
    grid().setCurrentColumn(4);
    CellScript typed(grid(), {{"20"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(typed.run());
    // Typing a price clears the cost, which marks the line as priced by hand.
    EXPECT_DOUBLE_EQ(state.rows[0].cost, 0);
    EXPECT_DOUBLE_EQ(state.rows[0].price, 20);
    EXPECT_DOUBLE_EQ(state.rows[0].amount, 40);
    // F5 re-prices: the typed price stands; a line given a cost again follows the mark-up.
    QTest::keyClick(grid().view(), Qt::Key_F5);
    // With cost 0 there is nothing to mark up, so the typed 20 stays.
    EXPECT_DOUBLE_EQ(state.rows[0].price, 20);
    state.rows[0].cost = 8;
    QTest::keyClick(grid().view(), Qt::Key_F5);
    // Cost 8 at 25 % gives 8 / 0,75 = 10,67, and 2 × 10,67 = 21,34.
    EXPECT_DOUBLE_EQ(state.rows[0].price, 10.67);
    EXPECT_DOUBLE_EQ(state.rows[0].amount, 21.34);
}

TEST_F(JobDialogTest, AVatCodeOfZeroMakesATextLine)
{
    open();
    // A VAT code of 0 ends the row without quantity or price cells.
    CellScript script(grid(), {{""}, {"COME DA ACCORDI"}, {"0"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    EXPECT_EQ(state.rows[0].description.trimmed(), QStringLiteral("COME DA ACCORDI"));
    EXPECT_EQ(state.rows[0].vatCode, 0);
    EXPECT_EQ(state.rows[0].quantity, 0);
    // The entry went on to the next row's code.
    EXPECT_EQ(grid().view()->currentIndex().row(), 1);
}

TEST_F(JobDialogTest, BackspaceEditsTheCostAndRicalcoloTheMarkup)
{
    open({material("TUBO", 3, 10)});
    QString title;
    // The handler is queued first, because Backspace opens the modal cost dialog that consumes it.
    typeInto(QStringLiteral("8"), &title);
    QTest::keyClick(grid().view(), Qt::Key_Backspace);
    EXPECT_EQ(title, QStringLiteral("Modifica Prezzo di Costo"));
    EXPECT_DOUBLE_EQ(state.rows[0].cost, 8);
    // The new cost 8 at the card's 25 % gives 10,67.
    EXPECT_DOUBLE_EQ(state.rows[0].price, 10.67);

    // 100 is refused; 20 is taken: 8,00 at 20 gives 10,00.
    SeenBox refused;
    // Both values go into the same dialog: after the refusal of 100 it stays open, so the second
    // assignment and click reach it.
    modals()
        .then<gui::Dialog>([](gui::Dialog &asked) {
            asked.findChild<gui::EditField *>("valueField")->assign(xbase::Value(100));
            for (QPushButton *button : asked.findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("&CONFERMA"))
                    button->click();
            // Still open after the refusal: the value is corrected.
            asked.findChild<gui::EditField *>("valueField")->assign(xbase::Value(20));
            for (QPushButton *button : asked.findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("&CONFERMA"))
                    button->click();
        });
    // Answers the refusal box that pops up between the two clicks.
    modals().answerEveryBox(QStringLiteral("OK"));
    QPushButton *recalc = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("RICALCOLO"))
            recalc = button;
    ASSERT_NE(recalc, nullptr);
    recalc->click();
    EXPECT_EQ(state.buffers.value("ARICPER").number(), 20);
    // The row keeps cost 8; at 20 % that is 8 / 0,8 = 10,00. The margin is 3 × 10,00 − 3 × 8,00 =
    // 6,00.
    EXPECT_DOUBLE_EQ(state.rows[0].price, 10.00);
    EXPECT_EQ(markupLabel(), QStringLiteral("R 20 % = € 6,00"));
    ASSERT_FALSE(modals().seen.empty());
    EXPECT_TRUE(modals().seen.front().text.contains(QStringLiteral("da 0 a 99")));
}

TEST_F(JobDialogTest, DelAsksCancellareRigoCaptionedMureno)
{
    open({material("TUBO", 1, 10), material("TUBO", 2, 10)});
    SeenBox question;
    modals().answer(QString::fromUtf8("S\u00ec"), &question);
    QTest::keyClick(grid().view(), Qt::Key_Delete);
    EXPECT_EQ(question.text, QStringLiteral("Cancellare Rigo ?"));
    EXPECT_EQ(question.caption, QStringLiteral("Mureno"));
    // The first row was removed, so row 0 is now the former second row, with quantity 2.
    EXPECT_DOUBLE_EQ(state.rows[0].quantity, 2);
}

TEST_F(JobDialogTest, AFifthVatCodeIsRefusedInItsCell)
{
    // The four labour rows take four different VAT codes, filling every slot the card has.
    open({labour("", 1, 1, 22), labour("", 1, 1, 4), labour("", 1, 1, 10), labour("", 1, 1, 5)});
    // Row 4 is the empty row after the four, and column 2 is its VAT cell.
    grid().skip(4);
    grid().setCurrentColumn(2);
    SeenBox refused;
    modals().answer(QStringLiteral("OK"), &refused);
    CellScript script(grid(), {{"15"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    // Code 15 would be a fifth slot, so it is refused and the cell stays at 0.
    EXPECT_EQ(state.rows[4].vatCode, 0);
    EXPECT_TRUE(refused.text.contains(QStringLiteral("quattro")));
}

TEST_F(JobDialogTest, AnArticlesFifthVatCodeIsNotKeptByTheRow)
{
    addRecord("ARTICOLI", {{"CODART", "QUINTO"},
                           {"DESART", "ARTICOLO ESENTE"},
                           {"CODIVA", 15},
                           {"PRCOS", 2},
                           {"PRVEN", 2}});
    open({labour("", 1, 1, 22), labour("", 1, 1, 4), labour("", 1, 1, 10), labour("", 1, 1, 5)});
    grid().skip(4);
    SeenBox refused;
    modals().answer(QStringLiteral("OK"), &refused);
    // The article is taken without its code; Esc in the VAT cell leaves the row without one.
    CellScript script(grid(), {{"QUINTO"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    EXPECT_TRUE(refused.text.contains(QStringLiteral("quattro")));
    const documents::LineRow &row = state.rows[4];
    EXPECT_EQ(row.code.trimmed(), QStringLiteral("QUINTO"));
    EXPECT_EQ(row.vatCode, 0);
    // Four labour lines of 1,00 at 22, 4, 10 and 5 %: VAT 0,41.
    EXPECT_EQ(shown("ATOTMAN"), QStringLiteral("4,00"));
    // 1,00 each at 22, 4, 10 and 5 % makes 0,22 + 0,04 + 0,10 + 0,05 = 0,41.
    EXPECT_EQ(shown("ATOTIVA"), QStringLiteral("0,41"));
    EXPECT_EQ(shown("ATOTFAT"), QStringLiteral("4,41"));

    // Picked again and given one of the four codes, it is a priced line of that slot.
    grid().setCurrentColumn(0);
    modals().answer(QStringLiteral("OK"), &refused);
    // This time 22 is typed into the VAT cell, with quantity 3 and price 2.
    CellScript again(grid(), {{"QUINTO"}, {"22"}, {"3"}, {"2"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(again.run());
    EXPECT_EQ(state.rows[4].vatCode, 22);
    // 3 × 2 makes 6. It counts as material, so it goes to ATOTIMP apart from the 4,00 of labour.
    EXPECT_DOUBLE_EQ(state.rows[4].amount, 6);
    EXPECT_EQ(shown("ATOTIMP"), QStringLiteral("6,00"));
}

// The eight columns at their widths (1.154 pixels) show without scrolling sideways, and the
// dialog, with every control inside it, fits a 1366 x 768 screen with its frame and title.
TEST_F(JobDialogTest, EveryColumnShowsWithoutScrollingSideways)
{
    open();
    QTableView *view = grid().view();
    int columns = 0;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        columns += view->columnWidth(column);
    // The widths add up to 1154.
    EXPECT_EQ(columns, 114 + 450 + 50 + 100 + 120 + 100 + 100 + 120);
    EXPECT_GE(view->viewport()->width(), columns);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "nothing to scroll to";
    // Only direct children are checked here, so the grid is mapped into dialog coordinates
    // separately below.
    for (QWidget *control : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(dialog->rect().contains(control->geometry()))
            << control->objectName().toStdString();
    const QRect lines(grid().mapTo(dialog.get(), QPoint()), grid().size());
    EXPECT_TRUE(dialog->rect().contains(lines));
    EXPECT_LE(dialog->width() + 2 * 8, 1366);
    EXPECT_LE(dialog->height() + 40, 768);
    // The totals stay at the folder's right, as in the other documents.
    const QRect folder = dialog->findChild<QWidget *>(QStringLiteral("folder"))->geometry();
    const QRect total = dialog->findChild<gui::EditField *>(QStringLiteral("ATOTFAT"))->geometry();
    EXPECT_GT(total.left(), folder.center().x());
}

TEST_F(JobDialogTest, ModeFourShowsTheStoredTotals)
{
    documents::DocumentState card = newCard(1, day("15-03-2026"), 25, {material("TUBO", 3, 10)});
    ASSERT_EQ(saveCard(1, card), documents::SaveOutcome::Saved);
    // The article's cost changed since: the card is shown as stored.
    state = loadCard(1);
    state.buffers.set("ATOTFAT", 48.79);
    masterdata::CLI_DATI(state.buffers);
    // Built directly in mode 4 instead of through open(), so the loaded card is shown as it is.
    dialog = std::make_unique<documents::DocumentDialog>(
        jobs::jobCardKind(), jobs::jobCardLayout(), 4, state, QStringLiteral("Visualizza"));
    dialog->show();
    EXPECT_EQ(shown("ATOTFAT"), QStringLiteral("48,79"));
    EXPECT_EQ(markupLabel(), QStringLiteral("R 25 % = € 9,99"));
    EXPECT_EQ(heardAs(dialog->findChild<QLabel *>("markupLabel")), "R 25 % = € 9,99, Rincaro");
    // Leaving asks, and saves nothing.
    SeenBox question;
    modals().answer(QStringLiteral("S\u00ec"), &question);
    dialog->reject();
    EXPECT_EQ(question.text, QStringLiteral("Uscire da Mureno ?"));
    // No is the default button, so Enter on this question keeps the dialog open.
    EXPECT_EQ(question.defaultButton, QStringLiteral("No"));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(JobDialogTest, LeavingSavesAndARefusedSaveOffersToLeaveWithoutSaving)
{
    open({material("TUBO", 1, 10)});
    // The second workstation holds customer 1's record, so the save on leaving must fail.
    ASSERT_TRUE(secondWorkstation.hold({.table = "CLIENTI", .record = 1}));
    // The hash of the job tables taken now proves later that the refused save left nothing
    // written.
    const QByteArray before = jobTablesHash();
    SeenBox leave;
    SeenBox refusal;
    SeenBox without;
    // Answers are used in the order the boxes appear. The second one goes to the box that comes
    // between the leaving question and the refusal.
    modals()
        .answer(QString::fromUtf8("S\u00ec"), &leave)
        .answer(QStringLiteral("Annulla"))
        .answer(QStringLiteral("OK"), &refusal)
        .answer(QStringLiteral("No"), &without);
    dialog->reject();
    EXPECT_EQ(leave.text, QStringLiteral("Uscire da Mureno ?"));
    EXPECT_TRUE(refusal.text.startsWith(QStringLiteral("MURENO NON SALVATO !")));
    EXPECT_EQ(without.text, QStringLiteral("Uscire senza salvare ?"));
    EXPECT_EQ(without.defaultButton, QStringLiteral("No"));
    // Answering No to leaving unsaved keeps the card open with its edits.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(jobTablesHash(), before);
    // Releasing the hold frees the customer, so the next leave can save.
    ASSERT_TRUE(secondWorkstation.finish());

    // Once the customer is free, leaving saves the card.
    SeenBox saved;
    // Sì to leaving, then OK on the box that confirms the save.
    modals().answer(QString::fromUtf8("S\u00ec")).answer(QStringLiteral("OK"), &saved);
    dialog->reject();
    EXPECT_EQ(saved.text, QStringLiteral("MURENO SALVATO !"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(count("MURENO"), 1);
}

TEST_F(JobDialogTest, ADateThatDoesNotExistIsNotSavedByItsButtonNorOnLeaving)
{
    open({material("TUBO", 1, 10)});
    auto *date = dialog->findChild<gui::EditField *>("AMURDEL");
    ASSERT_TRUE(date);
    QPushButton *save = button(*dialog, QStringLiteral("&SALVA"));
    ASSERT_TRUE(save);
    const TypedDate &impossible = impossibleDates()[0];
    // Each way of confirming the date entry is tried with the same impossible date. Every way must
    // report the date and keep the dialog open.
    for (DatePress way : everyPress()) {
        SeenBox told;
        modals().answer(QStringLiteral("OK"), &told);
        typeDateThenPress(date, impossible.typed, way, save);
        EXPECT_TRUE(toldImpossibleDate(told, impossible))
            << testing::PrintToString(way) << ": " << told.text.toStdString();
        EXPECT_TRUE(dialog->isVisible()) << testing::PrintToString(way);
    }

    // Leaving saves the card: the date is told first, and leaving unsaved stays possible.
    SeenBox leave;
    SeenBox told;
    SeenBox without;
    modals()
        .answer(QString::fromUtf8("S\u00ec"), &leave)
        .answer(QStringLiteral("OK"), &told)
        .answer(QStringLiteral("No"), &without);
    // Esc in the date field starts the leave path: the question, then the date box, then the offer
    // to leave unsaved.
    QTest::keyClick(date, Qt::Key_Escape);
    EXPECT_EQ(leave.text, QStringLiteral("Uscire da Mureno ?"));
    EXPECT_TRUE(toldImpossibleDate(told, impossible)) << told.text.toStdString();
    EXPECT_EQ(without.text, QStringLiteral("Uscire senza salvare ?"));
    EXPECT_TRUE(dialog->isVisible());
    // The field keeps the impossible date as typed and shown, not a corrected one.
    EXPECT_EQ(date->text(), QString::fromLatin1(impossible.shown));
    EXPECT_EQ(count("MURENO"), 0);
}

// The card's order: date, site, the line grid, the completed box, then the buttons, round both
// ways; no Tab leaves the grid for good.
TEST_F(JobDialogTest, TabGoesRoundTheCardsOrderThroughTheGridAndTheButtons)
{
    open({material("TUBO", 1, 10)});
    auto *date = dialog->findChild<gui::EditField *>("AMURDEL");
    ASSERT_TRUE(keyboardTo(date));
    // Starts at AMURDEL and walks forward with Tab until it returns there, so the list ends with
    // the date field.
    const QStringList forwards = focusRing();
    EXPECT_EQ(forwards, (QStringList{"AMURDES", "lines", "AFATTO", "SALVA", "ESCI", "CLIENTE",
                                     "RICALCOLO", "AMURDEL"}));
    // Shift+Tab must visit the same fields in exactly the reverse order.
    EXPECT_EQ(focusRing(true), reversedRing(forwards));
    // No box came up and no record was written while walking round.
    EXPECT_TRUE(modals().seen.empty());
    EXPECT_EQ(count("MURENO"), 0);
}

// A card opened to be deleted or shown: Enter in its grid neither deletes (nor asks about the
// unloaded articles) nor asks to leave.
TEST_F(JobDialogTest, EnterInTheGridOfACardShownOrToBeDeletedDoesNothing)
{
    documents::DocumentState card = newCard(1, day("15-03-2026"), 25, {material("TUBO", 3, 10)});
    ASSERT_EQ(saveCard(1, card), documents::SaveOutcome::Saved);
    // Mode 3 is the card opened under the delete title, mode 4 the card shown.
    for (int mode : {3, 4}) {
        state = loadCard(1);
        masterdata::CLI_DATI(state.buffers);
        dialog = showDocumentDialog(jobs::jobCardKind(), jobs::jobCardLayout(), mode, state,
                                    QStringLiteral("Cancella Agenda Mureno"));
        // Counts the boxes seen so far, so that any box raised by the keys shows up as a larger
        // count.
        const std::size_t mark = modals().seen.size();
        QTest::keyClick(grid().view(), Qt::Key_Down);
        QTest::keyClick(grid().view(), Qt::Key_Return);
        // Handles any events the keys queued before the checks run.
        QApplication::processEvents();
        EXPECT_EQ(modals().seen.size(), mark) << "mode " << mode;
        EXPECT_TRUE(dialog->isVisible()) << "mode " << mode;
        EXPECT_EQ(count("MURENO"), 1) << "mode " << mode;
        // Closed before the next mode's dialog replaces it.
        dialog->closeAccepted();
    }
}

} // namespace
