/*
 * Tests for the four movement cards (CARICO, PRODUZIO, RETTIFI and SCARICO), built on CardsTest.
 * Each test opens a card with an SCH2_* function and a CardChoice, or through a selection dialog,
 * then takes the new list window with lastWindow. It drives that window's row dialog through play
 * or a queued modals().then handler, followed by callEdit. Mode 1 adds a row, 2 edits the current
 * row and 3 deletes it, as the titles and counter changes below show. Handlers and answerEveryBox
 * must be set before the call that opens the dialog, because that dialog runs inside the call. The
 * results are read back as article Counters, as table row counts through rowCount, or as captured
 * window state.
 */
#include "cards_fixture.h"

#include "framework/entry_registry.h"
#include "masterdata/fornito.h"
#include "masterdata/party_register.h"
#include "platform/gui/colours.h"
#include "platform/gui/edit_field.h"
#include "platform/xbase/dates.h"
#include "support/date_entry.h"
#include "support/grid_shown.h"
#include "warehouse/entries.h"

#include <QTest>

using warehouse::CardChoice;
using xbase::Value;

// The four movement cards: selection, window, row dialog, counters and list print.

namespace {

// The default choice; only the period is set, to Period::startingToday. The first test shows it
// lists all three rows dated 2011.
CardChoice everything()
{
    CardChoice choice;
    choice.period = framework::Period::startingToday();
    return choice;
}

} // namespace

// The title grows one part for each chosen filter, and the visible rows narrow to match every
// filter at once.
TEST_F(CardsTest, CardTitlesAndRowsFollowTheSelection)
{
    addRecord("CARICO", {{"DATAREG", day(2011, 2, 3)}, {"CODART", "A1"}, {"CODFOR", 7.0}});
    addRecord("CARICO", {{"DATAREG", day(2011, 2, 9)}, {"CODART", "B2"}, {"CODFOR", 7.0}});
    addRecord("CARICO", {{"DATAREG", day(2011, 3, 1)}, {"CODART", "A1"}, {"CODFOR", 8.0}});
    CardChoice choice = everything();
    ASSERT_TRUE(warehouse::SCH2_CAR(choice));
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("SCHEDA CARICO"));
    // All three rows are shown, whatever their date, article or supplier.
    EXPECT_EQ(window->record().area()->visibleCount(), 3u);

    framework::program().MESE_A.clear();
    choice.period.NPER = framework::Period::Month;
    choice.period.AMESE = 2;
    choice.period.AANNO = 2011;
    choice.articleCode = QStringLiteral("A1");
    choice.articleName = QStringLiteral("ARTICOLO A1");
    choice.supplierCode = 7;
    choice.supplierName = QStringLiteral("ROSSI");
    // February 2011 with article A1 and supplier 7 leaves only the row of 3 February. The row of 9
    // February is B2, and the A1 row of 1 March falls outside the month.
    ASSERT_TRUE(warehouse::SCH2_CAR(choice));
    window = lastWindow();
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("SCHEDA CARICO - (7) ROSSI - (A1) ARTICOLO A1 - MESE DI FEBBRAIO 2011"));
    EXPECT_EQ(window->record().area()->visibleCount(), 1u);

    addRecord("SCARICO", {{"DATAREG", day(2011, 2, 3)}, {"CODART", "A1"}});
    // Supplier code 0 drops the "(7) ROSSI" part from the title and stops filtering by supplier.
    choice.supplierCode = 0;
    ASSERT_TRUE(warehouse::SCH2_SCA(choice));
    window = lastWindow();
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("SCHEDA SCARICO - (A1) ARTICOLO A1 - MESE DI FEBBRAIO 2011"));
    EXPECT_EQ(window->record().names.singular, QStringLiteral("Scarico Articoli"));
    EXPECT_EQ(window->record().area()->visibleCount(), 1u);
}

// The supplier here comes from the selection dialog of SCH_CAR, not from a CardChoice, so its name
// is looked up from the code typed.
TEST_F(CardsTest, ASupplierPickedInTheSelectionFiltersAndTitlesTheCard)
{
    addRecord("FORNITO", {{"CODFOR", 1.0}, {"DESFOR", "FERRAMENTA ROSSI"}});
    addRecord("FORNITO", {{"CODFOR", 2.0}, {"DESFOR", "EDILIZIA BIANCHI"}});
    masterdata::declareRegister(masterdata::suppliers());
    addRecord("CARICO", {{"DATAREG", day(2011, 2, 3)}, {"CODART", "A1"}, {"CODFOR", 1.0}});
    addRecord("CARICO", {{"DATAREG", day(2011, 2, 9)}, {"CODART", "B2"}, {"CODFOR", 2.0}});
    // The supplier's code typed in "Seleziona Fornitore" and left, then "&CONFERMA".
    modals().then<gui::Dialog>([](gui::Dialog &dialog) {
        gui::EditField *supplier = nullptr;
        for (auto *field : dialog.findChildren<gui::EditField *>())
            if (field->accessibleName() == QStringLiteral("Seleziona Fornitore - Codice"))
                supplier = field;
        ASSERT_NE(supplier, nullptr);
        supplier->setFocus();
        QTest::keyClicks(supplier, QStringLiteral("1"));
        QTest::keyClick(supplier, Qt::Key_Tab);
        for (auto *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("&CONFERMA"))
                button->click();
    });
    ASSERT_TRUE(warehouse::SCH_CAR());
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    // Code 1 brings FERRAMENTA ROSSI into the title and keeps only the A1 row, which has supplier
    // 1.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("SCHEDA CARICO - (1) FERRAMENTA ROSSI"));
    EXPECT_EQ(window->record().area()->visibleCount(), 1u);
}

// Mode 1 adds a row, mode 2 changes its article and mode 3 deletes it. The article counters follow
// each step.
TEST_F(CardsTest, GoodsReceivedCardTakesTheNetPriceAndMovesAChangeOfArticle)
{
    ASSERT_TRUE(warehouse::SCH2_CAR(everything()));
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    modals().answerEveryBox("OK");
    const Seen seen = play(*window, 1,
                           {{"ADATAREG", Value(day(2011, 4, 5))},
                            {"ACODART", QStringLiteral("A1")},
                            {"AQT", 1000.0},
                            {"ACOLLI", 3.0},
                            {"APU", 1.2345},
                            {"ASCO", 12.5},
                            {"AIMP", 1080.19}});
    EXPECT_EQ(seen.title, QStringLiteral("Nuovo Carico Articoli"));
    // The dialog opened dated today; the date of 5 April 2011 is written in afterwards.
    EXPECT_EQ(seen.values.at("ADATAREG").date(), xbase::Date::today()) << "a new row is dated today";
    Counters a1;
    // The net price is 1.2345 less 12.5%: 1.2345 × 0.875 = 1.0801875, kept as 1.0802. The average
    // cost is 1080.19 / 1000 = 1.08019, also kept as 1.0802.
    a1.CARQT = 1000, a1.CARCOL = 3, a1.PRCOS = 1.0802, a1.IMPCOS = 1080.19, a1.MEDCOS = 1.0802;
    a1.ULTCAR = day(2011, 4, 5);
    EXPECT_EQ(article("A1"), a1) << "the net price, as the load and the recount take it";

    // The row moved to B2: A1 keeps its last cost and load date, B2 takes the row.
    play(*window, 2, {{"ACODART", QStringLiteral("B2")}});
    // Only quantity, packages, amount and average cost are taken back from A1. PRCOS and ULTCAR
    // keep the values the load wrote.
    a1.CARQT = 0, a1.CARCOL = 0, a1.IMPCOS = 0, a1.MEDCOS = 0;
    EXPECT_EQ(article("A1"), a1);
    Counters b2;
    b2.CARQT = 1000, b2.CARCOL = 3, b2.PRCOS = 1.0802, b2.IMPCOS = 1080.19, b2.MEDCOS = 1.0802;
    b2.ULTCAR = day(2011, 4, 5);
    EXPECT_EQ(article("B2"), b2);

    // A delete with no changes reverses B2's load in the same way, and leaves CARICO empty.
    play(*window, 3, {});
    b2.CARQT = 0, b2.CARCOL = 0, b2.IMPCOS = 0, b2.MEDCOS = 0;
    EXPECT_EQ(article("B2"), b2);
    EXPECT_EQ(rowCount("CARICO"), 0);
}

// A discount of 150 is refused at two points: when the field is left with Tab, and again when the
// action button is pressed.
TEST_F(CardsTest, TheGoodsReceivedRowRefusesADiscountAboveOneHundred)
{
    ASSERT_TRUE(warehouse::SCH2_CAR(everything()));
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    modals().answerEveryBox("OK");
    // Only the message boxes shown after this mark are counted, so boxes from earlier steps do not
    // change the count.
    const std::size_t mark = modals().seen.size();
    bool focusStayed = false;
    bool stayedOpen = false;
    modals().then<framework::RegisterDialog>([&](framework::RegisterDialog &dialog) {
        dialog.buffers().set("ACODART", QStringLiteral("A1"));
        dialog.buffers().set("AQT", 10.0);
        dialog.buffers().set("APU", 2.0);
        auto *discount = dialog.findChild<gui::EditField *>(QStringLiteral("ASCO"));
        ASSERT_NE(discount, nullptr);
        discount->setFocus();
        QTest::keyClicks(discount, QStringLiteral("150"));
        QTest::keyClick(discount, Qt::Key_Tab);
        // Focus is checked right after the Tab, to show the refusal kept the cursor in the
        // discount field.
        focusStayed = dialog.focusWidget() == discount;
        dialog.actionButton()->click();
        stayedOpen = dialog.isVisible();
        // closeAccepted leaves the dialog without saving, and rowCount confirms the table stays
        // empty.
        dialog.closeAccepted();
    });
    framework::callEdit(window->record(), 1);
    const std::vector<SeenBox> told = boxesSince(mark);
    ASSERT_EQ(told.size(), 2u) << "where typed, then at the save button";
    EXPECT_EQ(told[0].text, QStringLiteral("Lo sconto (Sc.%) deve essere tra 0 e 100 %"));
    EXPECT_EQ(told[1].text, told[0].text);
    EXPECT_TRUE(focusStayed);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(rowCount("CARICO"), 0);
}

TEST_F(CardsTest, NoRowIsSavedWithADateThatDoesNotExist)
{
    // Each card opener is paired with its table, so that the same date checks run on all four
    // cards.
    const std::pair<bool (*)(const warehouse::CardChoice &), const char *> cards[] = {
        {warehouse::SCH2_CAR, "CARICO"},
        {warehouse::SCH2_PRO, "PRODUZIO"},
        {warehouse::SCH2_RET, "RETTIFI"},
        {warehouse::SCH2_SCA, "SCARICO"}};
    modals().answerEveryBox("OK");
    for (const auto &[open, table] : cards) {
        ASSERT_TRUE(open(everything()));
        framework::ListWindow *window = lastWindow();
        ASSERT_TRUE(window);
        for (DatePress way : everyPress()) {
            // The impossible date chosen depends on whether the date is confirmed with Tab or
            // another way.
            const TypedDate &date = impossibleDates()[way == DatePress::Tab ? 4 : 1];
            const std::size_t mark = modals().seen.size();
            bool stayedOpen = false;
            modals().then<framework::RegisterDialog>([&](framework::RegisterDialog &dialog) {
                dialog.buffers().set("ACODART", QStringLiteral("A1"));
                dialog.buffers().set("AQT", 3.0);
                typeDateThenPress(dialog.field("ADATAREG"), date.typed, way, dialog.actionButton());
                stayedOpen = dialog.isVisible();
                dialog.closeAccepted();
            });
            framework::callEdit(window->record(), 1);
            const std::vector<SeenBox> told = boxesSince(mark);
            // Each attempt must produce exactly one message and must not save. After every
            // attempt, the table is empty and A1 has not moved.
            ASSERT_EQ(told.size(), 1u) << table << ' ' << testing::PrintToString(way);
            EXPECT_TRUE(toldImpossibleDate(told[0], date)) << told[0].text.toStdString();
            EXPECT_TRUE(stayedOpen) << table << ' ' << testing::PrintToString(way);
        }
        EXPECT_EQ(rowCount(table), 0) << table;
        EXPECT_EQ(article("A1"), Counters{}) << table << ": no stock moved";
    }
}

TEST_F(CardsTest, ProductionRowFromCaricoToScarico)
{
    addRecord("PRODUZIO", {{"MOV", "C"}, {"DATAREG", day(2011, 5, 2)}, {"CODART", "A1"},
                           {"QT", 4.0}, {"COLLI", 1.0}, {"PU", 2.5}, {"IMP", 10.0}});
    // The stored loaded row is also counted on A1 ("C+", 4 quantity, 1 package). The edit then
    // starts from counters that match the row.
    ASSERT_TRUE(warehouse::AGG_ART({}, "C+", "A1", 4, 1));
    ASSERT_TRUE(warehouse::SCH2_PRO(everything()));
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    modals().answerEveryBox("OK");
    // Changing the movement from C to S moves quantity 4 and 1 package from the loaded counters to
    // the unloaded ones. No cost values are set.
    play(*window, 2, {{"AMOV", QStringLiteral("S")}});
    Counters a1;
    a1.SCAQT = 4, a1.SCACOL = 1;
    EXPECT_EQ(article("A1"), a1) << "out of the loaded counters into the unloaded ones, no cost";
    // The row's colour follows its movement: green only for "C".
    EXPECT_EQ(warehouse::productionCard().textColour(*window->record().area()), QColor(0, 0, 0));
}

// Every card draws its selected row on silver and the others on the list's white, whatever
// their text colour (the production card's loads are green).
TEST_F(CardsTest, OnlyTheSelectedRowOfACardIsDrawnOnSilver)
{
    // hasMovement marks the tables whose rows carry a MOV field; only PRODUZIO and RETTIFI do.
    struct Card
    {
        const char *table;
        bool hasMovement;
        bool (*open)(const CardChoice &);
    };
    const Card cards[] = {{"CARICO", false, warehouse::SCH2_CAR},
                          {"PRODUZIO", true, warehouse::SCH2_PRO},
                          {"RETTIFI", true, warehouse::SCH2_RET},
                          {"SCARICO", false, warehouse::SCH2_SCA}};
    for (const Card &card : cards) {
        SCOPED_TRACE(card.table);
        // The rows go C, S, C, so the selected middle row differs in movement from the rows on
        // either side.
        for (const char *movement : {"C", "S", "C"}) {
            std::map<QString, Value> row{{"DATAREG", day(2011, 5, 2)}, {"CODART", "A1"}};
            if (card.hasMovement)
                row["MOV"] = Value(QString::fromLatin1(movement));
            addRecord(card.table, row);
        }
        ASSERT_TRUE(card.open(everything()));
        framework::ListWindow *window = lastWindow();
        ASSERT_TRUE(window);
        gui::Grid &grid = *window->grid();
        ASSERT_TRUE(waitUntilGridShown(grid));
        // The Down key moves the selection from the first row to the second.
        QTest::keyClick(grid.view(), Qt::Key_Down); // the second row, between two others
        ASSERT_EQ(grid.selectedRow(), 1);
        int description = -1;
        for (int column = 0; column < grid.columnCount(); ++column)
            if (grid.header(column) == QLatin1String("Descrizione Articolo"))
                description = column;
        ASSERT_GE(description, 0);
        const QImage shot = grid.view()->viewport()->grab().toImage();
        const auto background = [&](int row) {
            const QRect cell =
                grid.view()->visualRect(grid.view()->model()->index(row, description));
            // The pixel is read three points left of the cell's right edge, in its vertical
            // middle, from a grab made after the selection.
            return shot.pixelColor(cell.right() - 3, cell.center().y()).name();
        };
        const QString white = grid.view()->palette().color(QPalette::Base).name();
        EXPECT_EQ(white, "#ffffff");
        EXPECT_EQ(background(0), white) << "above the selected row";
        EXPECT_EQ(background(1), gui::kLightGrey.name()) << "the selected row";
        EXPECT_EQ(background(2), white) << "below the selected row";
        // The window is deleted before the next card opens. lastWindow's QPointer list then treats
        // any later window at the same address as new.
        delete window;
    }
}

TEST_F(CardsTest, ARowWithoutMovementMovesNothing)
{
    // A RETTIFI row saved without an AMOV value leaves A1's counters untouched, but the row is
    // still stored.
    ASSERT_TRUE(warehouse::SCH2_RET(everything()));
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    modals().answerEveryBox("OK");
    play(*window, 1, {{"ACODART", QStringLiteral("A1")}, {"AQT", 3.0}});
    EXPECT_EQ(article("A1"), Counters{});
    EXPECT_EQ(rowCount("RETTIFI"), 1);
}

TEST_F(CardsTest, UnloadDateMovesForwardOnSaveAndStaysOnDelete)
{
    Counters a1;
    a1.ULTSCA = day(2011, 1, 10);
    // C3 is written straight into ARTICOLI with an earlier unload date, so the test can show that
    // date moving forward.
    addRecord("ARTICOLI", {{"CODART", "C3"}, {"ULTSCA", a1.ULTSCA}});
    ASSERT_TRUE(warehouse::SCH2_SCA(everything()));
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    modals().answerEveryBox("OK");
    play(*window, 1, {{"ADATAREG", Value(day(2011, 6, 1))}, {"ACODART", QStringLiteral("C3")},
                      {"AQT", 2.0}, {"ACOLLI", 0.0}});
    a1.SCAQT = 2, a1.ULTSCA = day(2011, 6, 1);
    EXPECT_EQ(article("C3"), a1);
    play(*window, 3, {});
    a1.SCAQT = 0;
    // The delete takes back the quantity of 2, but ULTSCA stays at 1 June.
    EXPECT_EQ(article("C3"), a1) << "a delete leaves the date";
}

TEST_F(CardsTest, ADeleteReversesTheRowAsAnotherWorkstationLeftIt)
{
    // The stored unload is also counted on A1 ("S+", quantity 2), so the counters match the row
    // before the delete.
    addRecord("SCARICO", {{"DATAREG", day(2011, 6, 1)}, {"CODART", "A1"}, {"QT", 2.0}});
    ASSERT_TRUE(warehouse::AGG_ART({}, "S+", "A1", 2, 0));
    ASSERT_TRUE(warehouse::SCH2_SCA(everything()));
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    modals().answerEveryBox("OK");
    // While the delete dialog is up, another work area changes the row to B2 with quantity 5 and
    // adjusts both articles to match. The dialog's buffers still hold A1 and 2.
    const Seen seen = play(*window, 3, {}, true, [] {
        table::WorkArea other;
        ASSERT_EQ(other.open("SCARICO", false), table::OpenResult::Opened);
        other.goTop();
        ASSERT_TRUE(other.lockRecord());
        other.setValue(u"CODART", Value(QStringLiteral("B2")));
        other.setValue(u"QT", Value(5.0));
        other.commit();
        other.close();
        ASSERT_TRUE(warehouse::AGG_ART({}, "S-", "A1", 2, 0));
        ASSERT_TRUE(warehouse::AGG_ART({}, "S+", "B2", 5, 0));
    });
    EXPECT_EQ(seen.values.at("AQT").number(), 2.0) << "the dialog showed the old row";
    EXPECT_EQ(article("A1"), Counters{});
    // The delete reverses what is stored now (B2, 5), not what the dialog showed. Both articles
    // end at zero.
    EXPECT_EQ(article("B2"), Counters{}) << "its stored B2 and 5 are reversed";
}

TEST_F(CardsTest, ADocumentRowOpensOnlyToBeShown)
{
    // A row carrying a document type and number opens in a view-only dialog.
    addRecord("SCARICO", {{"DATAREG", day(2011, 6, 1)}, {"CODART", "A1"}, {"QT", 2.0},
                          {"DOCTIP", "F"}, {"DOCNUM", 12.0}});
    ASSERT_TRUE(warehouse::SCH2_SCA(everything()));
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    // For both edit and delete the dialog has no action button. play therefore closes it with
    // closeAccepted, and the AQT change of 9 is never stored.
    for (int mode : {2, 3}) {
        const Seen seen = play(*window, mode, {{"AQT", 9.0}});
        EXPECT_EQ(seen.title, QStringLiteral("Movimento di Scarico derivato da documento"));
        EXPECT_FALSE(seen.hasAction);
    }
    EXPECT_EQ(rowCount("SCARICO"), 1);
    EXPECT_EQ(window->record().area()->value(u"QT").number(), 2.0);
}

// SCA_INF builds a row's annotation. A Mureno number, or otherwise a document number, comes first,
// with its date; the trimmed customer name follows after " - ".
TEST_F(CardsTest, UnloadAnnotations)
{
    // The cases also cover other forms: a document letter is appended as "/B" with trailing spaces
    // trimmed, and a row with only a customer gives that name trimmed. An empty row gives an empty
    // string.
    const struct
    {
        std::map<QString, Value> row;
        const char *text;
    } cases[] = {
        {{{"MURNUM", 1234.0}, {"MURDEL", Value(day(2011, 3, 4))}, {"DESCLI", "  ROSSI MARIO "}},
         "Mureno N.     1,234 del 04-03-2011 - ROSSI MARIO"},
        {{{"MURNUM", 5.0}, {"MURDEL", Value(day(2011, 3, 4))}},
         "Mureno N.         5 del 04-03-2011"},
        {{{"DOCNUM", 77.0}, {"DOCLET", "B "}, {"DOCDEL", Value(day(2012, 1, 2))}, {"DESCLI", "X"}},
         "Doc. N.        77/B del 02-01-2012"},
        {{{"DOCNUM", 77.0}, {"DOCDEL", Value(day(2012, 1, 2))}}, "Doc. N.        77 del 02-01-2012"},
        {{{"DESCLI", " BIANCHI "}}, "BIANCHI"},
        {{}, ""},
    };
    for (const auto &c : cases) {
        std::map<QString, Value> values = c.row;
        values["CODART"] = QStringLiteral("A1");
        addRecord("SCARICO", values);
    }
    table::WorkArea rows;
    ASSERT_EQ(rows.open("SCARICO", false), table::OpenResult::Opened);
    // Order 0 reads the rows back in insertion order, which keeps them matched to the cases.
    rows.setOrder(0);
    rows.goTop();
    for (const auto &c : cases) {
        EXPECT_EQ(warehouse::SCA_INF(rows), QString::fromLatin1(c.text));
        rows.skip();
    }
}

// Only February 2011 is chosen, so the March row (99 quantity, 99 amount) is left out of both the
// rows and the totals.
TEST_F(CardsTest, CardPrintTotalsToTheCent)
{
    addRecord("CARICO", {{"DATAREG", day(2011, 2, 3)}, {"CODART", "A1"}, {"DESART", "PRIMO"},
                         {"QT", 0.1}, {"COLLI", 1.0}, {"PU", 1.2345}, {"IMP", 0.12}});
    addRecord("CARICO", {{"DATAREG", day(2011, 2, 4)}, {"CODART", "B2"}, {"DESART", "SECONDO"},
                         {"QT", 0.2}, {"COLLI", 2.0}, {"PU", 2.0}, {"IMP", 0.4}, {"DESFOR", "ROSSI"}});
    addRecord("CARICO", {{"DATAREG", day(2011, 3, 4)}, {"CODART", "B2"}, {"QT", 99.0}, {"IMP", 99.0}});
    CardChoice choice = everything();
    choice.period.NPER = framework::Period::Month;
    choice.period.AMESE = 2;
    choice.period.AANNO = 2011;
    ASSERT_TRUE(warehouse::SCH2_CAR(choice));
    framework::ListWindow *window = lastWindow();
    ASSERT_TRUE(window);
    const PrintedListReport printed =
        captureListReport([window] { framework::callListPrint(window->record(), true); }, 4);
    EXPECT_EQ(printed.columns, QStringList({"Data Reg.", "Codice", "Descrizione", "Colli", "Quantità",
                                            "Costo", "Importo", "Fornitore"}));
    ASSERT_EQ(printed.rows.size(), 2u);
    // Only the second row has a supplier, shown in the eighth column, Fornitore.
    EXPECT_EQ(printed.rows[1].value(7), QStringLiteral("ROSSI"));
    // The totals come from the two February rows: packages 1 + 2 = 3, quantity 0.1 + 0.2 = 0.3,
    // amount 0.12 + 0.4 = 0.52.
    EXPECT_DOUBLE_EQ(printed.totals.at(QStringLiteral("Colli")), 3);
    EXPECT_DOUBLE_EQ(printed.totals.at(QString::fromUtf8("Quantità")), 0.3);
    EXPECT_DOUBLE_EQ(printed.totals.at(QStringLiteral("Importo")), 0.52);
    EXPECT_EQ(printed.titles.value(0), window->windowTitle());
}

TEST_F(CardsTest, TheMenuEntriesAreRegistered)
{
    // Registering the entries makes the six warehouse names known to hasEntry and runEntry.
    warehouse::registerEntries();
    for (const char *entry : {"SCH_RIM", "VER_GIA", "SCH_CAR", "SCH_PRO", "SCH_RET", "SCH_SCA"})
        EXPECT_TRUE(framework::hasEntry(QString::fromLatin1(entry))) << entry;
    // The menu's "Scheda Scarico" reaches its selection dialog.
    QString caption;
    modals().then<gui::Dialog>([&caption](gui::Dialog &dialog) {
        caption = dialog.windowTitle();
        // The selection dialog is rejected straight away.
        dialog.reject();
    });
    framework::runEntry(QStringLiteral("SCH_SCA"));
    EXPECT_EQ(caption, QStringLiteral("Scheda Scarico"));
    // lastWindow has not been called before in this test, so a null result means no list window
    // appeared at all.
    EXPECT_EQ(lastWindow(), nullptr) << "leaving the selection opens no card";
}
