/*
 * Drives the opening stock window opened by SCH_RIM and the stock check opened by VER_GIA through
 * the CardsTest fixture, and checks the counters each action leaves on the article. A test opens
 * its window, takes it with lastWindow, has the modal answerer press OK on every box, then plays
 * dialog actions with play or calls RET_REG and XRET_KEY directly. Counters are read back with
 * article and compared as a whole Counters value, so an expectation must list every field a step
 * changes. Changes from another workstation are simulated inside callbacks that run while a dialog
 * is open.
 */
#include "cards_fixture.h"

#include "platform/gui/edit_field.h"
#include "platform/gui/virtual_key.h"
#include "warehouse/verifica.h"

using xbase::Value;

// The opening stock window and the stock check.

TEST_F(CardsTest, OpeningStockNewChangeOfArticleAndDelete)
{
    ASSERT_TRUE(warehouse::SCH_RIM());
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("RIMANENZE INIZIALI"));


    // Every box is answered OK so the save and delete confirmations do not block; modals().seen
    // keeps the boxes shown, checked at the end of the test.
    modals().answerEveryBox("OK");
    // Action 1 enters a new row from the dialog fields; MEDCOS comes out as IMPCOS over the
    // quantity, 12.35 / 10 = 1.235.
    play(*window, 1,
         {{"ACODART", QStringLiteral("A1")}, {"ADESART", QStringLiteral("ARTICOLO A1")},
          {"AQT", 10.0}, {"ACOLLI", 2.0}, {"APU", 1.2345}, {"AIMP", 12.35}});
    Counters a1;
    a1.INIQT = 10, a1.INICOL = 2, a1.PRCOS = 1.2345, a1.IMPCOS = 12.35, a1.MEDCOS = 1.235;
    EXPECT_EQ(article("A1"), a1);

    // A second row with cost 0 adds up and keeps the last cost; without an amount the average
    // cost is not recomputed.
    play(*window, 1, {{"ACODART", QStringLiteral("A1")}, {"AQT", 5.0}, {"ACOLLI", 1.0}});
    // 10 + 5 = 15 and 2 + 1 = 3, while PRCOS, IMPCOS and MEDCOS keep the first row's values.
    a1.INIQT = 15, a1.INICOL = 3;
    EXPECT_EQ(article("A1"), a1);

    // The first row moved to B2: quantity, packages and amount go with it; A1's cost stays.
    goToRecord(*window, 1);
    // Action 2 edits the current row with only its code changed, so the old row's 10, 2 and 12.35
    // leave A1 and go to B2.
    const Seen seen = play(*window, 2, {{"ACODART", QStringLiteral("B2")}});
    EXPECT_EQ(seen.title, QStringLiteral("Modifica Rimanenze Iniziali"));
    // A1 keeps the 5 and 1 of its second row; with IMPCOS back to 0 the average cost is 0 too,
    // while PRCOS stays 1.2345.
    a1.INIQT = 5, a1.INICOL = 1, a1.IMPCOS = 0, a1.MEDCOS = 0;
    EXPECT_EQ(article("A1"), a1);
    Counters b2;
    b2.INIQT = 10, b2.INICOL = 2, b2.PRCOS = 1.2345, b2.IMPCOS = 12.35, b2.MEDCOS = 1.235;
    EXPECT_EQ(article("B2"), b2);

    // Action 3 deletes the row under the cursor, so the window is moved onto B2 first.
    goToRow(*window, "CODART", QStringLiteral("B2"));
    play(*window, 3, {});
    b2.INIQT = 0, b2.INICOL = 0, b2.IMPCOS = 0, b2.MEDCOS = 0;
    EXPECT_EQ(article("B2"), b2) << "the last cost stays";
    // Only A1's second row is left in RIMANENZ.
    EXPECT_EQ(rowCount("RIMANENZ"), 1);
    // Of the four boxes, the first is the first save and the last is the delete.
    EXPECT_EQ(modals().seen.size(), 4u);
    EXPECT_EQ(modals().seen[0].text, QStringLiteral("Rimanenze Iniziali Salvato !"));
    EXPECT_EQ(modals().seen[3].text, QStringLiteral("Rimanenze Iniziali Cancellato !"));
}

TEST_F(CardsTest, OpeningStockReversesTheRowAsStoredNotAsTheDialogOpened)
{
    // The stored row and the counters start in step: AGG_ART with I+ adds quantity 4, 1 package,
    // cost 2 and amount 8, the row's own figures.
    addRecord("RIMANENZ", {{"CODART", "A1"}, {"QT", 4.0}, {"COLLI", 1.0}, {"PU", 2.0}, {"IMP", 8.0}});
    ASSERT_TRUE(warehouse::AGG_ART({}, "I+", "A1", 4, 1, 2, 8));
    ASSERT_TRUE(warehouse::SCH_RIM());
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    modals().answerEveryBox("OK");
    // Another workstation changes the row (and its counters) while the dialog is open.
    play(*window, 3, {}, true, [] {
        table::WorkArea other;
        ASSERT_EQ(other.open("RIMANENZ", false), table::OpenResult::Opened);
        other.goTop();
        ASSERT_TRUE(other.lockRecord());
        other.setValue(u"QT", Value(6.0));
        other.setValue(u"IMP", Value(12.0));
        other.commit();
        other.close();
        ASSERT_TRUE(warehouse::AGG_ART({}, "I-", "A1", 4, 0, 0, 8));
        ASSERT_TRUE(warehouse::AGG_ART({}, "I+", "A1", 6, 0, 2, 12));
    });
    // Deleting takes off the stored QT 6, COLLI 1 and IMP 12, leaving INIQT, INICOL, IMPCOS and
    // MEDCOS at 0; PRCOS keeps 2.
    Counters a1;
    a1.INICOL = 0, a1.PRCOS = 2;
    EXPECT_EQ(article("A1"), a1) << "the stored 6 and 12 are taken off, not the 4 and 8 shown";
}

TEST_F(CardsTest, OpeningStockPrintTitleAndTotals)
{
    // Rows are entered out of code order; the second A1 row has amount 0, so it adds to the
    // quantity total only.
    addRecord("RIMANENZ", {{"CODART", "B2"}, {"DESART", "SECONDO"}, {"QT", 1.5}, {"PU", 0.3333}, {"IMP", 0.5}});
    addRecord("RIMANENZ", {{"CODART", "A1"}, {"DESART", "PRIMO"}, {"QT", 3.0}, {"PU", 1.115}, {"IMP", 3.35}});
    addRecord("RIMANENZ", {{"CODART", "A1"}, {"DESART", "PRIMO"}, {"QT", 0.01}, {"PU", 0.1}, {"IMP", 0.0}});
    ASSERT_TRUE(warehouse::SCH_RIM());
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    // The cursor is left on B2 to check that printing from the top does not leave the window
    // elsewhere.
    goToRow(*window, "CODART", QStringLiteral("B2"));
    const PrintedListReport printed =
        captureListReport([window] { framework::callListPrint(window->record(), true); }, 4);
    EXPECT_EQ(printed.titles.value(0), QStringLiteral("RIMANENZE INZIALI"));
    EXPECT_EQ(printed.columns, QStringList({"Codice", "Descrizione", "Quantità", "Costo", "Importo"}));
    ASSERT_EQ(printed.rows.size(), 3u);
    EXPECT_EQ(printed.rows[0].value(0), QStringLiteral("A1")) << "code order, from the top";
    EXPECT_EQ(printed.rows[2].value(0), QStringLiteral("B2"));
    // Quantity total 1.5 + 3 + 0.01 = 4.51; amount total 0.5 + 3.35 + 0 = 3.85; the unit cost
    // column gets no total.
    EXPECT_DOUBLE_EQ(printed.totals.at(QString::fromUtf8("Quantità")), 4.51);
    EXPECT_DOUBLE_EQ(printed.totals.at(QStringLiteral("Importo")), 3.85);
    EXPECT_EQ(printed.totals.count(QStringLiteral("Costo")), 0u);
    EXPECT_EQ(window->record().area()->value(u"CODART").text().trimmed(), QStringLiteral("B2"))
        << "the window is not moved";
}

TEST_F(CardsTest, StockCheckNeedsThePassword)
{
    // A refused password makes VER_GIA return false and open no window; an accepted one opens the
    // stock check list.
    framework::passwordPrompt() = [] { return false; };
    EXPECT_FALSE(warehouse::VER_GIA());
    EXPECT_EQ(lastWindow(), nullptr);
    framework::passwordPrompt() = [] { return true; };
    EXPECT_TRUE(warehouse::VER_GIA());
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("VERIFICA MAGAZZINO ARTICOLI"));
    // The list opens on index order 2.
    EXPECT_EQ(window->record().area()->order(), 2);
}

TEST_F(CardsTest, StockCheckAdjustments)
{
    // Each case gives the stock as found, the count, the RETTIFI rows expected in their order, and
    // the stock left on the article afterwards.
    const struct
    {
        const char *what;
        double onHandQuantity, onHandPackages, countedQuantity, countedPackages;
        std::vector<std::pair<QString, std::pair<double, double>>> rows; // MOV, (COLLI, QT)
        double quantityAfter, packagesAfter;
    } cases[] = {
        {"equal figures write nothing", 5, 1, 5, 1, {}, 5, 1},
        {"both changed, packages row first", 5, 1, 7.5, 0, {{"S", {1, 0}}, {"C", {0, 2.5}}}, 7.5, 0},
        {"-4 counted as 0", -4, 0, 0, 0, {{"C", {0, 4}}}, 0, 0},
        {"a count below the stock", 10, 2, 9.99, 2, {{"S", {0, 0.01}}}, 9.99, 2},
    };
    framework::passwordPrompt() = [] { return true; };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The deleted row must not be seen; before counts the visible rows, so skipping that many
        // in order 0 lands on the rows this pass writes, past earlier passes' adjustments.
        addRecord("RETTIFI", {{"CODART", "X"}}, true); // a deleted row: never counted
        table::WorkArea rows;
        ASSERT_EQ(rows.open("RETTIFI", false), table::OpenResult::Opened);
        const int before = int(rows.visibleCount());
        rows.close();
        // The article's stock as the count found it.
        Counters a1 = article("A1");
        // C+ adds the gap between the wanted figure and INIQT + CARQT - SCAQT, so the on-hand
        // stock equals the case's; from all zeros the first pass adds 5 and 1, the second adds 0
        // since the first left 5 and 1.
        ASSERT_TRUE(warehouse::AGG_ART({}, "C+", "A1", c.onHandQuantity - (a1.INIQT + a1.CARQT - a1.SCAQT),
                                       c.onHandPackages - (a1.INICOL + a1.CARCOL - a1.SCACOL)));
        ASSERT_TRUE(warehouse::VER_GIA());
        framework::ListWindow *window = lastWindow();
        ASSERT_TRUE(window);
        modals().seen.clear();
        modals().answerEveryBox("OK");
        warehouse::StockCount count{QStringLiteral("A1"), QStringLiteral("ARTICOLO A1"),
                                    c.onHandQuantity, c.onHandPackages, c.countedQuantity,
                                    c.countedPackages};
        // RET_REG returns how many rows it wrote; in these cases equal figures write none, a rise
        // writes C and a fall S, the packages row first: 5 and 1 counted as 7.5 and 0 gives S with
        // one package, then C with 2.5.
        EXPECT_EQ(warehouse::RET_REG(window->record(), count), int(c.rows.size()));
        ASSERT_EQ(rows.open("RETTIFI", false), table::OpenResult::Opened);
        rows.setOrder(0);
        rows.goTop();
        for (int i = 0; i < before; ++i)
            rows.skip();
        for (const auto &[movement, figures] : c.rows) {
            ASSERT_FALSE(rows.eof());
            EXPECT_EQ(rows.value(u"MOV").text(), movement);
            EXPECT_EQ(rows.value(u"COLLI").number(), figures.first);
            EXPECT_DOUBLE_EQ(rows.value(u"QT").number(), figures.second);
            // Every written row is dated today.
            EXPECT_EQ(rows.value(u"DATAREG").date(), xbase::Date::today());
            rows.skip();
        }
        EXPECT_TRUE(rows.eof());
        rows.close();
        a1 = article("A1");
        EXPECT_DOUBLE_EQ(a1.INIQT + a1.CARQT - a1.SCAQT, c.quantityAfter);
        EXPECT_DOUBLE_EQ(a1.INICOL + a1.CARCOL - a1.SCACOL, c.packagesAfter);
        // The confirmation box appears only when something was written.
        EXPECT_EQ(modals().seen.size(), c.rows.empty() ? 0u : 1u);
        if (!c.rows.empty()) {
            EXPECT_EQ(modals().seen[0].text, QStringLiteral("Giacenze aggiornate !"));
        }
        EXPECT_EQ(window->windowTitle(), QStringLiteral("VERIFICA MAGAZZINO ARTICOLI"));
        // Each pass frees its window before the next pass opens another.
        delete window;
    }
}

TEST_F(CardsTest, StockCheckKeepsTheFiguresReadWhenItsDialogOpened)
{
    ASSERT_TRUE(warehouse::AGG_ART({}, "C+", "A1", 10, 0));
    framework::passwordPrompt() = [] { return true; };
    ASSERT_TRUE(warehouse::VER_GIA());
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    goToRow(*window, "CODART", QStringLiteral("A1"));
    modals().answerEveryBox("OK");
    // The callback runs on the adjustment dialog: it unloads 3 first, taking the stock to 7, then
    // types 8 as the counted quantity and presses &RETTIFICA.
    modals().then<gui::Dialog>([](gui::Dialog &dialog) {
        // Another workstation unloads 3 meanwhile; the count says 8.
        ASSERT_TRUE(warehouse::AGG_ART({}, "S+", "A1", 3, 0));
        auto fields = dialog.findChildren<gui::EditField *>();
        for (gui::EditField *field : fields)
            if (field->accessibleName() == QString::fromUtf8("Quantità contata"))
                field->assign(Value(8.0));
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("&RETTIFICA"))
                button->click();
    });
    // Return on the A1 row opens the dialog, which reads 10 on hand; the adjustment 8 - 10 = -2 is
    // applied to the 7 left after the unload, giving 5.
    EXPECT_TRUE(warehouse::XRET_KEY(window->record(), gui::vk::Return));
    const Counters a1 = article("A1");
    EXPECT_DOUBLE_EQ(a1.INIQT + a1.CARQT - a1.SCAQT, 5) << "8 counted, less the unload meanwhile";
    EXPECT_EQ(rowCount("RETTIFI"), 1);
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].caption, QStringLiteral("Verifica Magazzino"));
}
