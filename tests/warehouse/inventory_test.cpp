/*
 * Prints warehouse inventories through the report preview and checks the figures it shows: at a
 * date or current, at last or average cost, for all articles or one type. capturePreview polls the
 * top-level widgets while the print call waits on its preview. It reads every page, runs an
 * optional step with the preview open, then closes it so the call returns. readPreview sorts the
 * drawn texts into title, column titles, article rows and totals. A second workstation checks how
 * the temporary article copy T_ARTICO is held while a preview is open.
 */
#include "stock_fixture.h"

#include "framework/archives.h"
#include "framework/entry_registry.h"
#include "framework/program.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/date_picker.h"
#include "platform/gui/dialog.h"
#include "platform/print/recording_paint_device.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"
#include "printing/page_playback.h"
#include "printing/printer.h"
#include "printing/rpreview.h"
#include "printing/xls_reader.h"
#include "printing/xlsfile.h"
#include "printing/xreport.h"
#include "setup/entries.h"
#include "support/day.h"
#include "warehouse/entries.h"
#include "warehouse/inventa.h"
#include "warehouse/ver_mag.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <map>

using warehouse::InventoryChoice;

namespace {

// What an inventory showed in its preview.
struct Printed
{
    // Set only by readPreview, so false means no preview appeared.
    bool previewed = false;
    QString title;                 // the report's title, as first printed
    QStringList columns;           // the column titles
    std::vector<QStringList> rows; // the six cells of every article printed
    QStringList totals;            // lines of one figure after the rows
};

// The texts of a preview's pages, grouped into printed lines by their baseline.
Printed readPreview(const printing::TPrinter &printer)
{
    Printed printed;
    printed.previewed = true;
    // Matches one figure as printed, with a comma before two decimals and dots between thousands,
    // for example -15,00 or 1.080,19.
    const QRegularExpression figure(QStringLiteral("^-?[0-9.]*[0-9],[0-9]{2}$"));
    for (const QString &file : printer.aMeta()) {
        // Each page file is replayed onto a recording device the size of the printer's page, so
        // the drawn texts and their baselines can be read back.
        print::RecordingPaintDevice page(printer.nHorzRes(), printer.nVertRes(), 600);
        QPainter painter(&page);
        EXPECT_TRUE(printing::playPage(painter, file, printer.nHorzRes(), printer.nVertRes()));
        painter.end();
        // The map, keyed by rounded baseline, joins the texts of one printed line. The order
        // vector keeps the lines in the order first drawn, since the map alone would sort them by
        // height.
        std::map<long, QStringList> lines; // by baseline, left to right as drawn
        std::vector<long> order;
        for (const print::DrawnItem &item : page.items()) {
            if (item.kind != print::DrawnItem::Kind::Text || item.text.trimmed().isEmpty())
                continue;
            // Rounding the baseline to whole device units lets texts drawn on the same line meet
            // under one key.
            const long y = std::lround(item.baseline.y());
            if (!lines.count(y))
                order.push_back(y);
            lines[y] << item.text.trimmed();
        }
        for (const long y : order) {
            const QStringList &line = lines[y];
            // The first line beginning with INVENTARIO is the title, and any later one is ignored.
            if (printed.title.isEmpty() && line.first().startsWith(QStringLiteral("INVENTARIO")))
                printed.title = line.first();
            // The column titles are tested first because they are also six texts and would
            // otherwise count as an article row.
            if (line.first() == QStringLiteral("Descrizione"))
                printed.columns = line;
            else if (line.size() == 6)
                printed.rows.push_back(line);
            else if (line.size() == 1 && figure.match(line.first()).hasMatch())
                printed.totals << line.first();
        }
    }
    return printed;
}

// Runs print, which opens a report preview and waits for it; reads the preview, runs whileOpen
// with it up, then closes it.
Printed capturePreview(const std::function<void()> &print,
                       const std::function<void()> &whileOpen = {})
{
    Printed printed;
    // The timer fires inside the event loop that runs while the print call's preview is up, so the
    // preview is found before the call returns.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *preview = qobject_cast<printing::TPreview *>(widget);
            // Waits for a visible preview that has a printer device to read.
            if (!preview || !preview->isVisible() || !preview->device())
                continue;
            // The timer is stopped first so that the reading and whileOpen, which may process
            // events, are not entered again by the next tick.
            poll.stop();
            printed = readPreview(*preview->device());
            if (whileOpen)
                whileOpen();
            // Closing the preview lets print return.
            preview->close();
            return;
        }
    });
    poll.start();
    print();
    // If no preview ever opened, printed still has previewed set to false.
    return printed;
}

// When given, result receives the value INV2_ART returned.
Printed inventory(const InventoryChoice &choice, bool *result = nullptr)
{
    return capturePreview([&] {
        const bool done = warehouse::INV2_ART(choice);
        if (result)
            *result = done;
    });
}

// A choice for stock at the given date, valued at last cost unless another cost is passed.
InventoryChoice atDate(const xbase::Date &date, int cost = InventoryChoice::LastCost)
{
    InventoryChoice choice;
    choice.NPER = InventoryChoice::AtDate;
    choice.ADATA = date;
    choice.NCOS = cost;
    return choice;
}

// Narrows a choice to the articles of one type; the tests use types 1 to 4.
InventoryChoice ofType(InventoryChoice choice, int type)
{
    choice.NART = InventoryChoice::OfType;
    choice.NTIP = type;
    return choice;
}

// The pictures and the copy maker a workstation sets at start-up.
void startLikeTheProgram()
{
    // The title and the three pictures shape the printed figures: quantities and amounts with two
    // decimals, costs with four, as in 12,00 and 3,0000.
    auto &program = framework::program();
    program.PRG_TIT = QStringLiteral("Mureno");
    program.PC_QTA = QStringLiteral("@E 999,999.99");
    program.PC_COS = QStringLiteral("@E 99999.9999");
    program.PC_IMP = QStringLiteral("@E 999,999,999.99");
    // The inventory gets its temporary article copy from GEN_TEMP.
    framework::temporaryArticleCopy() = [] { return setup::GEN_TEMP(); };
    // This check answers false for every type, and the worksheet test swaps in one that accepts
    // the Excel type.
    printing::TPreview::setRegisteredCheck([](const QString &) { return false; });
}

// Joins the title, the rows (cell by cell, with |) and the totals into one text for failure
// messages.
QString describe(const Printed &printed)
{
    QStringList lines{printed.title};
    for (const QStringList &row : printed.rows)
        lines << row.join(QLatin1Char('|'));
    lines << QStringLiteral("totals: ") + printed.totals.join(QLatin1Char(' '));
    return lines.join(QLatin1Char('\n'));
}

void addFlagged(const QString &code, const QString &description, const char *flag)
{
    std::map<QString, xbase::Value> values{
        {"CODART", code}, {"DESART", description}, {"UM", QStringLiteral("PZ")}};
    // The flag gives the article its type; an article with none of the three falls under ALTRO.
    if (flag)
        values[QString::fromLatin1(flag)] = true;
    addRecord("ARTICOLI", values);
}

void addOpening(const QString &code, double quantity, double cost, double amount)
{
    addRecord("RIMANENZ", {{"CODART", code}, {"QT", quantity}, {"PU", cost}, {"IMP", amount}});
}

void addLoad(const xbase::Date &registered, const QString &code, double quantity, double price)
{
    // The amount is quantity times price rounded to cents, and the document date equals the
    // registration date.
    addRecord("CARICO", {{"DATAREG", registered},
                         {"CODART", code},
                         {"QT", quantity},
                         {"PU", price},
                         {"IMP", xbase::round(quantity * price, 2)},
                         {"CARDEL", registered}});
}

void addMovement(const QString &table, const QString &movement, const xbase::Date &registered,
                 const QString &code, double quantity)
{
    // The fixture uses movement S in PRODUZIO as an outgoing quantity and C, in PRODUZIO and
    // RETTIFI, as an incoming one, as the printed totals show.
    addRecord(table,
              {{"MOV", movement}, {"DATAREG", registered}, {"CODART", code}, {"QT", quantity}});
}

void addUnload(const xbase::Date &registered, const QString &code, double quantity)
{
    addRecord("SCARICO", {{"DATAREG", registered}, {"CODART", code}, {"QT", quantity}});
}

// The inventory date most of these tests print to.
const xbase::Date kDate = xbase::Date::fromYmd(2024, 4, 30);

} // namespace

// Articles of every type with opening stock, loads before and after the date, production,
// adjustments and unloads; all of it dated in 2024.
class Inventory : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        startLikeTheProgram();
        // A material: opening 10 at 2,00; a load of 5 at 3,00 before the date and of 4 at 4,00
        // after it; 3 unloaded before, 1 used in a production after.
        addFlagged("A1", "BULLONE", "CONSUMO");
        // At 30 April A1 holds 10 + 5 - 3 = 12, because the June load and the May production come
        // later. After a recount it holds 10 + 5 + 4 - 3 - 1 = 15.
        addOpening("A1", 10, 2, 20);
        addLoad(day(2024, 3, 10), "A1", 5, 3);
        addLoad(day(2024, 6, 10), "A1", 4, 4);
        addUnload(day(2024, 3, 20), "A1", 3);
        addMovement("PRODUZIO", "S", day(2024, 5, 1), "A1", 1);
        // A consumable: 3 at 6,6667 (20,00), one more by an adjustment after the date.
        addFlagged("B2", "CHIODI", "ATTREZZO");
        // 3 x 6,6667 = 20,0001 prints as 20,00. With the adjustment, 4 x 6,6667 = 26,6668 prints
        // as 26,67.
        addOpening("B2", 3, 6.6667, 20);
        addMovement("RETTIFI", "C", day(2024, 6, 1), "B2", 1);
        // Labour produced without cost.
        addFlagged("C3", "ORE OPERAIO", "MANODOP");
        addMovement("PRODUZIO", "C", day(2024, 2, 1), "C3", 2);
        // Unloaded only: negative, no cost at all.
        addFlagged("D4", "VERNICE", nullptr);
        addUnload(day(2024, 3, 1), "D4", 2);
        // Negative with a cost.
        addFlagged("E5", "TUBO", nullptr);
        addOpening("E5", 1, 5, 5);
        // 1 - 4 = -3 on hand, worth -3 x 5 = -15.
        addUnload(day(2024, 1, 15), "E5", 4);
        // Nothing on hand; and an article marked deleted with stock.
        addFlagged("F6", "COLLA", "CONSUMO");
        std::map<QString, xbase::Value> gone{{"CODART", QStringLiteral("G7")},
                                             {"DESART", QStringLiteral("ANCORA")},
                                             {"UM", QStringLiteral("PZ")},
                                             {"INIQT", 5.0},
                                             {"PRCOS", 1.0}};
        // The third argument stores the record as deleted, and no inventory below lists it.
        addRecord("ARTICOLI", gone, true);
        addOpening("G7", 5, 1, 5);
    }

    void TearDown() override
    {
        // Cleared so that later tests do not run with this fixture's copy maker.
        framework::temporaryArticleCopy() = {};
        StockTest::TearDown();
    }

    static QStringList recount()
    {
        // VER_MAG recounts the articles' stock from their movements, and the tests require the
        // list it returns to be empty.
        gui::MeterLabel label;
        gui::Meter meter;
        return warehouse::VER_MAG(label, meter);
    }
};

TEST_F(Inventory, AtADateTheLaterMovementsAreLeftOutAndTheOpeningStockCounts)
{
    const Printed printed = inventory(atDate(kDate));
    ASSERT_TRUE(printed.previewed);
    EXPECT_EQ(printed.title, "INVENTARIO MAGAZZINO AL 30-04-2024");
    EXPECT_EQ(printed.columns, (QStringList{"Descrizione", "Codice", "U.M.", "Giacenza",
                                            "Ult.Costo", QString::fromUtf8("Importo €")}));
    // In description order; COLLA (nothing on hand) and the deleted article are left out.
    const std::vector<QStringList> rows = {
        {"BULLONE", "A1", "PZ", "12,00", "3,0000", "36,00"},
        {"CHIODI", "B2", "PZ", "3,00", "6,6667", "20,00"}, // 3 x 6,6667 to the cent
        {"ORE OPERAIO", "C3", "PZ", "2,00", "0,0000", "0,00"},
        {"TUBO", "E5", "PZ", "-3,00", "5,0000", "-15,00"}, // negative, in the total
        {"VERNICE", "D4", "PZ", "-2,00", "0,0000", "0,00"},
    };
    EXPECT_EQ(printed.rows, rows) << describe(printed).toStdString();
    // 36,00 + 20,00 + 0 - 15,00 + 0 = 41,00.
    EXPECT_EQ(printed.totals, QStringList{"41,00"});
}

TEST_F(Inventory, AtAverageCostAnArticleWithoutOpeningOrLoadsIsWorthNothing)
{
    const Printed printed = inventory(atDate(kDate, InventoryChoice::AverageCost));
    ASSERT_EQ(printed.columns.value(4), "Costo Medio");
    const std::vector<QStringList> rows = {
        {"BULLONE", "A1", "PZ", "12,00", "2,3333", "28,00"}, // 35,00 / 15, then 12 x 2,3333
        {"CHIODI", "B2", "PZ", "3,00", "6,6667", "20,00"},
        {"ORE OPERAIO", "C3", "PZ", "2,00", "0,0000", "0,00"}, // produced: no cost amount
        {"TUBO", "E5", "PZ", "-3,00", "5,0000", "-15,00"},
        {"VERNICE", "D4", "PZ", "-2,00", "0,0000", "0,00"}, // opening + loaded = 0
    };
    EXPECT_EQ(printed.rows, rows) << describe(printed).toStdString();
    // 28,00 + 20,00 - 15,00 = 33,00, with A1 valued at 35,00 / 15 = 2,3333 instead of its last
    // cost 3.
    EXPECT_EQ(printed.totals, QStringList{"33,00"});
}

TEST_F(Inventory, TodayWithoutLaterMovementsGivesTheCurrentStockOnceRecounted)
{
    // The recount brings the articles' figures up to every movement, and those are what the
    // current inventory prints.
    ASSERT_TRUE(recount().isEmpty());
    // A default choice prints the current stock.
    const Printed current = inventory(InventoryChoice());
    const Printed today = inventory(atDate(xbase::Date::today()));
    const QString date = xbase::dtoc(xbase::Date::today());
    EXPECT_EQ(current.title, "INVENTARIO MAGAZZINO AL " + date);
    EXPECT_EQ(today.title, current.title);
    const std::vector<QStringList> rows = {
        {"BULLONE", "A1", "PZ", "15,00", "4,0000", "60,00"},
        {"CHIODI", "B2", "PZ", "4,00", "6,6667", "26,67"},
        {"ORE OPERAIO", "C3", "PZ", "2,00", "0,0000", "0,00"},
        {"TUBO", "E5", "PZ", "-3,00", "5,0000", "-15,00"},
        {"VERNICE", "D4", "PZ", "-2,00", "0,0000", "0,00"},
    };
    EXPECT_EQ(current.rows, rows) << describe(current).toStdString();
    EXPECT_EQ(today.rows, current.rows);
    // 60,00 + 26,67 - 15,00 = 71,67.
    EXPECT_EQ(current.totals, QStringList{"71,67"});
    EXPECT_EQ(today.totals, current.totals);
}

TEST_F(Inventory, EachTypeListsItsArticlesUnderItsName)
{
    struct Case
    {
        int type;
        const char *name;
        QStringList codes;
        const char *total;
    };
    // The type numbers are the ones ofType takes. ALTRO lists TUBO before VERNICE by description
    // and totals -15,00 + 0.
    const Case cases[] = {
        {1, "MATERIALI", {"A1"}, "36,00"}, // flagged "Materiale"; COLLA has nothing
        {2, "MANODOPERA", {"C3"}, "0,00"},
        {3, "MATERIALI DI CONSUMO", {"B2"}, "20,00"}, // flagged "Mat. Consumo"
        {4, "ALTRO", {"E5", "D4"}, "-15,00"},         // none of the three flags
    };
    for (const Case &c : cases) {
        const Printed printed = inventory(ofType(atDate(kDate), c.type));
        EXPECT_EQ(printed.title, QStringLiteral("INVENTARIO MAGAZZINO AL 30-04-2024 - ") + c.name);
        QStringList codes;
        for (const QStringList &row : printed.rows)
            codes << row.value(1);
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(printed.totals, QStringList{c.total}) << c.name;
    }
}

TEST_F(Inventory, AnEmptySelectionPrintsNoRowsAndATotalOfZero)
{
    // The labour was produced in February: nothing on hand on New Year's Day.
    const Printed printed = inventory(ofType(atDate(day(2024, 1, 1)), 2));
    ASSERT_TRUE(printed.previewed);
    EXPECT_TRUE(printed.rows.empty()) << describe(printed).toStdString();
    // The total line is printed even when there are no rows.
    EXPECT_EQ(printed.totals, QStringList{"0,00"});
}

TEST_F(Inventory, TheArticlesAreNotTouchedByAnInventoryToADate)
{
    // Hashing the article table and its index before and after shows that an inventory at a date
    // writes to neither.
    const QByteArray table = fileHash(path("ARTICOLI.DBF"));
    const QByteArray index = fileHash(path("ARTICOLI.CDX"));
    ASSERT_TRUE(inventory(atDate(kDate)).previewed);
    EXPECT_EQ(fileHash(path("ARTICOLI.DBF")), table);
    EXPECT_EQ(fileHash(path("ARTICOLI.CDX")), index);
    // Neither is the copy left held once the preview is closed.
    table::WorkArea copy;
    // An exclusive open succeeds, so closing the preview released the copy.
    EXPECT_EQ(copy.open("T_ARTICO", true), table::OpenResult::Opened);
}

TEST_F(Inventory, TheWorksheetFromThePreviewHoldsTheFiguresAtTheDate)
{
    ASSERT_TRUE(recount().isEmpty()); // the articles now hold other figures than the date's
    QString written;
    // The opener records the written file's name instead of opening it, and the previous opener is
    // kept so it can be restored.
    const auto previousOpener = printing::TFileXLS::setOpener([&](const QString &file) {
        written = file;
        return true;
    });
    // The notifier is silenced for the export.
    const auto previousNotifier =
        printing::TXReport::setNotifier([](bool, const QString &, const QString &) {});
    printing::TPreview::setRegisteredCheck(
        [](const QString &mime) { return mime == "application/vnd.ms-excel"; });
    bool exported = false;
    // While the preview is up, its Export Excel button is clicked.
    capturePreview([] { warehouse::INV2_ART(atDate(kDate)); },
                   [&] {
                       for (QWidget *widget : QApplication::topLevelWidgets())
                           if (auto *preview = qobject_cast<printing::TPreview *>(widget))
                               if (QToolButton *excel = preview->barButton("Export Excel")) {
                                   excel->click();
                                   exported = true;
                               }
                   });
    printing::TFileXLS::setOpener(previousOpener);
    printing::TXReport::setNotifier(previousNotifier);
    ASSERT_TRUE(exported);
    ASSERT_FALSE(written.isEmpty());
    // readWithXlrd reads the workbook back as rows of cells, each cell with its value under v.
    const QJsonObject book = readWithXlrd(QDir::current().filePath(written));
    ASSERT_FALSE(book.contains("error")) << book["error"].toString().toStdString();
    std::map<QString, QJsonArray> rows; // by description
    QJsonArray last;
    for (const QJsonValue &row : book["rows"].toArray()) {
        const QJsonArray cells = row.toArray();
        // Rows are keyed by the trimmed first cell, the description, and last ends as the final
        // row, the grand total.
        rows[cells.at(0).toObject()["v"].toString().trimmed()] = cells;
        last = cells;
    }
    ASSERT_TRUE(rows.count("BULLONE")) << QJsonDocument(book).toJson().toStdString();
    const auto value = [](const QJsonArray &cells, int column) {
        return cells.at(column).toObject()["v"].toVariant();
    };
    // Column 3 holds the quantity and column 5 the amount. 12 is A1's stock at 30 April, not the
    // recounted 15.
    EXPECT_EQ(value(rows["BULLONE"], 3).toDouble(), 12) << "the quantity at the date";
    EXPECT_EQ(value(rows["BULLONE"], 5).toDouble(), 36);
    EXPECT_EQ(value(rows["TUBO"], 5).toDouble(), -15);
    EXPECT_FALSE(rows.count("COLLA"));
    EXPECT_EQ(value(last, 5).toDouble(), 41) << "the grand total";
}

OTHER_WORKSTATION_ROLE(openTemporaryCopy)
{
    // Opens T_ARTICO shared, then exclusively in a second work area, and tells each result as
    // refused or opened.
    table::WorkArea shared;
    table::WorkArea exclusive;
    const auto said = [](table::OpenResult result) {
        return result == table::OpenResult::Refused ? QStringLiteral("refused")
                                                    : QStringLiteral("opened");
    };
    const QString first = said(shared.open("T_ARTICO", false));
    otherWorkstation().tell(first + QLatin1Char(' ') + said(exclusive.open("T_ARTICO", true)));
}

TEST_F(Inventory, WhileThePreviewIsOpenNoOtherWorkstationOpensTheCopy)
{
    QString told;
    const Printed printed =
        capturePreview([] { warehouse::INV2_ART(atDate(kDate)); },
                       [&] {
                           // The other workstation runs its role while this preview is open.
                           OtherWorkstation other(folder());
                           ASSERT_TRUE(other.run("openTemporaryCopy", {}, false));
                           ASSERT_TRUE(other.finish());
                           told = other.told();
                       });
    ASSERT_TRUE(printed.previewed);
    // Both opens are refused, so the copy is held exclusively while the preview is open.
    EXPECT_EQ(told, "refused refused");
}

// The other workstation's inventory to the date given: it asks once to retry while the copy is
// held (and retries), then prints; it tells its title and total, or the message it got.
OTHER_WORKSTATION_ROLE(inventoryAtDate)
{
    startLikeTheProgram();
    const QStringList arguments = otherWorkstation().arguments();
    // The date arrives as the first argument, in dtoc form.
    const xbase::Date date = xbase::ctod(arguments.value(0));
    SeenBox question;
    // The first modal is read as the busy-copy question. ASKED is signalled so the test knows it
    // was reached, then Riprova is clicked.
    modals().then([&question](QWidget &modal) {
        auto *box = qobject_cast<QMessageBox *>(&modal);
        ASSERT_TRUE(box);
        question = readBox(*box);
        otherWorkstation().signal("ASKED");
        for (QAbstractButton *button : box->buttons())
            if (button->text().remove(u'&') == QStringLiteral("Riprova"))
                button->click();
    });
    const Printed printed = inventory(atDate(date));
    // Tells the question, the title and the totals, joined by |.
    otherWorkstation().tell(question.text + QLatin1Char('|') + printed.title + QLatin1Char('|') +
                            printed.totals.join(QLatin1Char(' ')));
}

TEST_F(Inventory, TwoWorkstationsAtTwoDatesEachPrintTheirOwnFigures)
{
    // Recounted first, so the other workstation's inventory for today prints the current total of
    // 71,67.
    ASSERT_TRUE(recount().isEmpty());
    OtherWorkstation other(folder());
    const Printed mine = capturePreview(
        [] { warehouse::INV2_ART(atDate(kDate)); },
        [&] {
            // The other one starts while this preview is up: it is asked, and waits.
            ASSERT_TRUE(other.run("inventoryAtDate", {xbase::dtoc(xbase::Date::today())}, false));
            ASSERT_TRUE(other.waitFor("ASKED"));
        });
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(mine.title, "INVENTARIO MAGAZZINO AL 30-04-2024");
    EXPECT_EQ(mine.totals, QStringList{"41,00"});
    // Its message names the copy, its title carries today's date, and its total is the current
    // one, so it printed after retrying.
    EXPECT_EQ(other.told(), QString::fromUtf8("L'Archivio T_ARTICO è occupato da un altro utente !|"
                                              "INVENTARIO MAGAZZINO AL ") +
                                xbase::dtoc(xbase::Date::today()) + QStringLiteral("|71,67"));
}

TEST_F(Inventory, ATableHeldElsewhereStopsTheInventoryAndIsNamed)
{
    ASSERT_TRUE(setup::GEN_TEMP()); // so the copy exists to be held
    for (const char *table : {"CARICO", "T_ARTICO"}) {
        OtherWorkstation other(folder());
        // Each table in turn is held exclusively on the other workstation.
        ASSERT_TRUE(other.hold({.table = table, .exclusive = true}));
        SeenBox told;
        // Annulla declines retrying, and OK answers the message saying the inventory was not
        // printed.
        modals().answer("Annulla").answer("OK", &told);
        const Printed printed = inventory(atDate(kDate));
        EXPECT_FALSE(printed.previewed) << table;
        EXPECT_EQ(told.caption, "Inventario Magazzino");
        EXPECT_TRUE(told.text.startsWith("Inventario non stampato:")) << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(QString::fromLatin1(table))) << told.text.toStdString();
        other.finish();
    }
}

TEST_F(Inventory, TheMenuReachesTheDialogWithItsDefaultsAndEnables)
{
    // Today is fixed so the dialog's default date can be checked.
    const FixedToday today(day("05-03-2027"));
    warehouse::registerEntries();
    ASSERT_TRUE(framework::hasEntry("INV_ART"));
    bool checked = false;
    modals().then<gui::Dialog>([&](gui::Dialog &dialog) {
        // Finds a radio button by its accessible name, recording a failure when none matches.
        const auto radio = [&dialog](const char *name) {
            for (QRadioButton *button : dialog.findChildren<QRadioButton *>())
                if (button->accessibleName() == QLatin1String(name))
                    return button;
            ADD_FAILURE() << "no " << name;
            return static_cast<QRadioButton *>(nullptr);
        };
        auto *date = dialog.findChild<gui::DatePicker *>();
        auto *types = dialog.findChild<gui::ComboBox *>();
        ASSERT_TRUE(date && types);
        EXPECT_EQ(dialog.windowTitle(), "Inventario Magazzino");
        EXPECT_TRUE(radio("Giacenze Attuali")->isChecked());
        EXPECT_TRUE(radio("Ultimo Costo")->isChecked());
        EXPECT_TRUE(radio("Tutti")->isChecked());
        EXPECT_EQ(date->date(), QDate(2027, 3, 5));
        EXPECT_FALSE(date->isEnabled());
        EXPECT_EQ(types->currentText(), "MATERIALI");
        EXPECT_FALSE(types->isEnabled());
        EXPECT_EQ(types->count(), 4);
        // Every control the user reaches has a name (a spin box's own line edit is its part).
        for (QWidget *control : dialog.findChildren<QWidget *>()) {
            if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(&dialog) ||
                qobject_cast<QAbstractSpinBox *>(control->parentWidget()))
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            ASSERT_TRUE(accessible);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
                << control->metaObject()->className();
        }

        // Giacenze al enables the date, and Tipologia enables the type list, whose index 0 is
        // MATERIALI. Going back to Giacenze Attuali disables the date again, and Giacenze al is
        // chosen once more before confirming.
        radio("Giacenze al")->click();
        EXPECT_TRUE(date->isEnabled());
        date->setDate(QDate(2024, 4, 30));
        radio("Costo Medio")->click();
        radio("Tipologia")->click();
        EXPECT_TRUE(types->isEnabled());
        types->setCurrentIndex(0);
        radio("Giacenze Attuali")->click();
        EXPECT_FALSE(date->isEnabled());
        radio("Giacenze al")->click();
        checked = true;
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == "&CONFERMA")
                button->click();
    });
    // runEntry opens the dialog through the menu registry, and the queued handler answers it.
    const Printed printed = capturePreview([] { framework::runEntry("INV_ART"); });
    ASSERT_TRUE(checked);
    EXPECT_EQ(printed.title, "INVENTARIO MAGAZZINO AL 30-04-2024 - MATERIALI");
    // At average cost only A1 is listed: 12 x 2,3333 = 27,9996, printed as 28,00.
    const std::vector<QStringList> rows = {{"BULLONE", "A1", "PZ", "12,00", "2,3333", "28,00"}};
    EXPECT_EQ(printed.rows, rows) << describe(printed).toStdString();
    EXPECT_EQ(printed.totals, QStringList{"28,00"});
}

TEST_F(Inventory, LeavingTheDialogPrintsNothing)
{
    // ESCI leaves the dialog without printing.
    modals().then<gui::Dialog>([](gui::Dialog &dialog) {
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == "&ESCI")
                button->click();
    });
    const Printed printed = capturePreview([] { warehouse::INV_ART(); });
    EXPECT_FALSE(printed.previewed);
    // Every queued handler was used, so the dialog did open.
    EXPECT_TRUE(modals().done());
}
