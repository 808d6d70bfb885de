/*
 * Drives the quote dialog through keys and buttons to check quote pricing: F5 and the RICALCOLO
 * button re-price lines from their cost by the mark-up in ARICPER, typed prices become costs, the
 * footer label shows the mark-up amount, and the save uses the quote's own series. QuoteTest adds
 * two articles, builds documents through newDocument and opens them with open, which refreshes the
 * party and payment buffers before showing the dialog in the given mode. state then holds the rows
 * the dialog edits.
 */
#include "costed_fixture.h"
#include "flag_box.h"

#include "documents/markup_pricing.h"
#include "documents/prevent.h"
#include "framework/edit_buffers.h"
#include "framework/line_grid.h"
#include "masterdata/clienti.h"
#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/virtual_key.h"
#include "support/accessible_names.h"
#include "support/cell_script.h"
#include "support/document_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using documents::quote;
using documents::SaveOutcome;

class QuoteTest : public CostedTest, protected DocumentEntry
{
protected:
    void SetUp() override
    {
        CostedTest::SetUp();
        addRecord("ARTICOLI", {{"CODART", "VITE"},
                               {"DESART", "VITE 4X20"},
                               {"CODIVA", 22},
                               {"PRVEN", 12.5},
                               {"PRCOS", 8}});
        // OMAGGIO has no price and no cost.
        addRecord("ARTICOLI", {{"CODART", "OMAGGIO"}, {"DESART", "GADGET"}, {"CODIVA", 22}});
    }

    // The quote dialog in mode over the state, shown and ready for keys.
    void open(int mode, documents::DocumentState given)
    {
        // The dialog edits this member, so tests read prices and buffers from state after keys are
        // pressed.
        state = std::move(given);
        documents::readPartyAgain(quote().kind, state.buffers);
        documents::clearPaymentSearch(state.buffers);
        state.buffers.set(documents::kShownLetter, QString());
        masterdata::CLI_DATI(state.buffers);
        showDialog(quote().kind, quote().layout, mode, QStringLiteral("Preventivi"));
    }
    void openNew(std::vector<documents::LineRow> rows, int markUp = 0)
    {
        documents::DocumentState fresh =
            newDocument(quote(), 1, day("15-03-2026"), std::move(rows));
        // The mark-up F5 and the label use is read from ARICPER.
        fresh.buffers.set("ARICPER", markUp);
        open(1, std::move(fresh));
    }
    void pressF5()
    {
        // F1 + 4 is the F5 key code, which re-prices the lines by the mark-up.
        dialog->lineGrid().handleKey(gui::vk::F1 + 4);
    }

    QString label() { return dialog->findChild<QLabel *>("markupLabel")->text(); }
};

TEST_F(QuoteTest, PricingFromCostToTheCent)
{
    struct Case
    {
        const char *what;
        double markUp;
        double cost;
        double quantity;
        double price;
        double amount;
    };
    for (const Case &c : {
             // The case at mark-up 0 turns cost 8,004 into price 8,00, that is the cost rounded to
             // the cent. At mark-up 25, 10,00 gives 10 / 0,75 = 13,33, and 3 of them make 39,99. A
             // cost of 0 prices the line at 0 even with a mark-up.
             Case{"mark-up 0 prices at the cost", 0, 8.004, 1, 8, 8},
             Case{"mark-up 20 turns 8,00 into 10,00", 20, 8, 1, 10, 10},
             Case{"mark-up 25 on 10,00 x 3", 25, 10, 3, 13.33, 39.99},
             Case{"no cost gives price 0", 20, 0, 2, 0, 0},
         }) {
        openNew({costed("", "MERCE", 22, c.quantity, 1, c.cost)}, int(c.markUp));
        pressF5();
        EXPECT_DOUBLE_EQ(state.rows[0].price, c.price) << c.what;
        EXPECT_DOUBLE_EQ(state.rows[0].amount, c.amount) << c.what;
        dialog->closeAccepted();
    }
    openNew({costed("", "MERCE", 22, 3, 0, 10)}, 25);
    pressF5();
    // The label shows the margin 39,99 - 3 x 10,00 = 9,99.
    EXPECT_EQ(label(), QStringLiteral("R 25 % = € 9,99"));
    EXPECT_EQ(heardAs(dialog->findChild<QLabel *>("markupLabel")), "R 25 % = € 9,99, Rincaro");
}

TEST_F(QuoteTest, ThePriceCellAndAPickedArticleFollowTheQuoteRules)
{
    openNew({}, 20);
    // The article's cost is its price; a free line's typed 12,00 becomes its cost.
    CellScript script(grid(), {{"vite"}, {""}, {"1"}, {""},
                               {""}, {"POSA"}, {"22"}, {"1"}, {"12"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    EXPECT_EQ(state.rows[0].price, 8) << "no re-pricing around the keys";
    EXPECT_EQ(state.rows[0].cost, 8);
    EXPECT_EQ(state.rows[1].cost, 12);
    pressF5();
    // At 20 %: 8 / 0,8 = 10 and 12 / 0,8 = 15, and the materials total is 25,00.
    EXPECT_EQ(state.rows[0].price, 10);
    EXPECT_EQ(state.rows[1].price, 15);
    EXPECT_EQ(shown("ATOTIMP"), QStringLiteral("25,00"));
}

TEST_F(QuoteTest, TotalsKeepLabourApartAndTheSaveUsesTheQuoteCounter)
{
    documents::DocumentState fresh = newDocument(
        quote(), 1, day("15-03-2026"),
        {costed("", "MATERIALE", 22, 1, 100, 100), costed("", "POSA", 22, 1, 60, 0, true)});
    fresh.buffers.set("APRVDES", QStringLiteral("BAGNO"));
    SeenBox saved;
    ASSERT_EQ(saveCosted(quote(), 1, fresh, &saved), SaveOutcome::Saved);
    EXPECT_EQ(saved.text, QStringLiteral("PREVENTIVO SALVATO !"));
    // The quote is stored as number 5 and the counter of series 2 moves to 6, while series 3 stays
    // at 9.
    EXPECT_EQ(seriesCounter(2), 6);
    EXPECT_EQ(seriesCounter(3), 9) << "the orders' counter does not move";
    // Materials 100,00, labour 60,00, VAT 35,20, total 195,20.
    EXPECT_EQ(stored("PREVENT", {"PRVNUM", "PRVDES", "CODCLI", "TOTIMP", "TOTMAN", "TOTIVA",
                                 "TOTFAT"}),
              (std::vector<QStringList>{{"5", "BAGNO", "1", "100", "60", "35.2", "195.2"}}));
    EXPECT_TRUE(posted().empty()) << "a quote posts nothing";
}

TEST_F(QuoteTest, ShownAsStoredInModeFourAndRepricedInModeTwo)
{
    // Stored at mark-up 20 with a price typed over the cost-based one.
    documents::DocumentState fresh =
        newDocument(quote(), 1, day("15-03-2026"), {costed("VITE", "VITE 4X20", 22, 2, 11, 8)});
    fresh.buffers.set("ARICPER", 20);
    ASSERT_EQ(saveCosted(quote(), 1, fresh), SaveOutcome::Saved);

    // Mode 4 shows the typed price 11: 2 x 11,00 plus 22 % is 26,84.
    open(4, loadCosted(quote(), 5));
    EXPECT_EQ(state.rows[0].price, 11);
    EXPECT_EQ(shown("ATOTFAT"), QStringLiteral("26,84"));
    dialog->closeAccepted();

    documents::DocumentState loaded = loadCosted(quote(), 5);
    // Forty blank rows are added for entry before the dialog opens in mode 2.
    loaded.rows.resize(loaded.rows.size() + 40);
    open(2, std::move(loaded));
    // Opening in mode 2 re-prices from cost 8 at 20 %, so the price becomes 10, the amount 20 and
    // the total with VAT 24,40.
    EXPECT_EQ(state.rows[0].price, 10);
    EXPECT_EQ(state.rows[0].amount, 20);
    EXPECT_EQ(shown("ATOTFAT"), QStringLiteral("24,40"));
}

TEST_F(QuoteTest, TheAcceptedBoxAtTheFooterAndLabourRowsInNavy)
{
    openNew({costed("", "MONTAGGIO", 22, 1, 40, 0, true), costed("VITE", "VITE 4X20", 22, 2, 8, 8)});
    gui::CheckBox *accepted = expectFlagBox(*dialog, QStringLiteral("PREVENTIVO ACCETTATO"),
                                            QStringLiteral("PREVENTIVO ACCETTATO"), 16, 200, true);
    ASSERT_NE(accepted, nullptr);
    accepted->click();
    EXPECT_TRUE(state.buffers.value("AFATTO").logical());

    QAbstractItemModel &model = *grid().view()->model();
    // Only the labour row's description column is navy; the other row keeps the default colour.
    EXPECT_EQ(model.index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 128));
    EXPECT_FALSE(model.index(1, 1).data(Qt::ForegroundRole).isValid());
    dialog->closeAccepted();

    // Shown, the box cannot change.
    documents::DocumentState fresh = newDocument(quote(), 1, day("15-03-2026"),
                                                 {costed("", "MONTAGGIO", 22, 1, 40, 0, true)});
    ASSERT_EQ(saveCosted(quote(), 1, fresh), SaveOutcome::Saved);
    open(4, loadCosted(quote(), 5));
    expectFlagBox(*dialog, QStringLiteral("PREVENTIVO ACCETTATO"),
                  QStringLiteral("PREVENTIVO ACCETTATO"), 16, 200, false);
}

TEST_F(QuoteTest, BackspaceDoesNothingAndAHundredIsRefused)
{
    EXPECT_FALSE(documents::isAcceptedMarkup(100));
    EXPECT_TRUE(documents::isAcceptedMarkup(99));
    openNew({costed("", "MERCE", 22, 1, 5, 5)}, 0);
    // No cost dialog comes up: a modal would fail the test by the answerer's time limit.
    dialog->lineGrid().handleKey(gui::vk::Back);
    // The cost stays 5 after Backspace.
    EXPECT_EQ(state.rows[0].cost, 5);
}

// The mark-up is typed as in any dialog: Tab leaves the field for the buttons, and coming back
// enters it again, so 3, Tab, Shift+Tab, 5 is a mark-up of 5.
TEST_F(QuoteTest, TheMarkupFieldIsLeftByTabAndTypedAgainOnComingBack)
{
    openNew({costed("", "MERCE", 22, 1, 1.5, 1.5)}, 0);
    QString title;
    bool tabLeft = false;
    // The handler runs in the mark-up prompt that RICALCOLO opens: it types 3, tabs to the
    // buttons, notes the focused widget, comes back, types 5 and confirms.
    modals().then<gui::Dialog>([&](gui::Dialog &asked) {
        title = asked.windowTitle();
        auto *field = asked.findChild<gui::EditField *>("valueField");
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
        QTest::keyClicks(field, "3");
        QTest::keyClick(field, Qt::Key_Tab);
        QWidget *left = QApplication::focusWidget();
        // Tab counts as leaving only if focus reached the &CONFERMA button, not another widget or
        // the field itself.
        tabLeft = left != field && qobject_cast<QPushButton *>(left) &&
                  static_cast<QPushButton *>(left)->text() == QStringLiteral("&CONFERMA");
        QTest::keyClick(left, Qt::Key_Backtab);
        QTest::keyClicks(field, "5");
        QTest::keyClick(field, Qt::Key_Return);
    });
    QPushButton *recalc = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("RICALCOLO"))
            recalc = button;
    ASSERT_NE(recalc, nullptr);
    recalc->click();
    EXPECT_EQ(title, QStringLiteral("Rincaro Preventivo"));
    EXPECT_TRUE(tabLeft) << "Tab goes on to the default button";
    EXPECT_EQ(state.buffers.value("ARICPER").number(), 5);
    // 1,50 / 0,95 = 1,5789, which rounds to 1,58; a mark-up of 35 would have given 2,31.
    EXPECT_DOUBLE_EQ(state.rows[0].price, 1.58) << "1,50 at 5 %, not at 35 %";
}

} // namespace
