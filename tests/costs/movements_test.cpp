/*
 * Tests the movement windows of both ledger sides. The fixture has one ENERGIA cost heading, one
 * SERVIZI revenue heading and three March 2011 cost movements of 100, 200 and 50, with the start
 * date at 05-03-2011. The tests cover where a window opens and the balance shown in its title, bar
 * label and list print. They also cover saving, deleting and refusing new movements, and how
 * amounts typed or written through accessibility are stored. Dialogs are driven by callbacks
 * queued on the modal answerer before the key press that opens them.
 */
#include "costs_fixture.h"

#include "costs/movements.h"
#include "platform/gui/tbar.h"
#include "support/accessible_names.h"
#include "support/date_entry.h"

#include <QAccessible>
#include <QLabel>
#include <QToolButton>

#include <utility>

namespace {

class Movements : public CostsTest
{
protected:
    void SetUp() override
    {
        CostsTest::SetUp();
        addHeading(costSide(), 5, "ENERGIA");
        addHeading(revenueSide(), 2, "SERVIZI");
        addMovement(costSide(), "01-03-2011", 5, "ENERGIA", 100.00, "BOLLETTA FEBBRAIO");
        addMovement(costSide(), "10-03-2011", 5, "ENERGIA", 200.00, "BOLLETTA MARZO");
        addMovement(costSide(), "20-03-2011", 5, "ENERGIA", 50.00, "CONGUAGLIO");
        // Falls between the first and second movement, so a window should open on 10-03-2011.
        framework::program().PRG_DATA = day("05-03-2011");
    }

    static QString label(framework::ListWindow *window)
    {
        // barLabel may find no label. "(none)" then makes the comparison fail with a readable
        // value rather than a crash.
        QLabel *balance = framework::barLabel(window->record());
        return balance ? balance->text() : QString("(none)");
    }

    static QString currentDate(framework::ListWindow *window)
    {
        // dtoc gives the dd-mm-yyyy text the tests compare against.
        return xbase::dtoc(window->record().area()->value(u"DATAREG").date());
    }

    // A new movement typed in the window's dialog and saved.
    void saveNew(framework::ListWindow *window, const QString &heading, const QString &date,
                 const QString &amount, const costs::LedgerSide &side = costs::costSide())
    {
        // Every box is answered OK, so the save's confirmation closes by itself.
        modals().answerEveryBox("OK");
        modals().then([&](QWidget &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Nuovo " + side.movements.singular);
            // The heading goes into the side's own search buffer, so the helper serves cost and
            // revenue dialogs alike.
            type(field(dialog, side.searchBuffer), heading);
            // Dates are typed as bare digits, for example "15032011" for 15-03-2011.
            type(field(dialog, "ADATAREG"), date);
            type(field(dialog, "ADES1"), "NUOVO");
            type(field(dialog, "AIMPORTO"), amount);
            button(dialog, "&SALVA")->click();
        });
        press(window, Qt::Key_F1);
    }
};

} // namespace

TEST_F(Movements, TheWindowOpensOnTheFirstMovementFromTheStartDateElseTheLast)
{
    framework::ListWindow *window = activate(costs::openMovements(costSide()));
    ASSERT_TRUE(window);
    // No movement falls on 05-03-2011; the first one after it is dated 10-03-2011.
    EXPECT_EQ(currentDate(window), "10-03-2011");
    delete window;

    // No movement is dated on or after 01-01-2012, so the window opens on the last one,
    // 20-03-2011.
    framework::program().PRG_DATA = day("01-01-2012");
    window = activate(costs::openMovements(costSide()));
    ASSERT_TRUE(window);
    EXPECT_EQ(currentDate(window), "20-03-2011");
}

TEST_F(Movements, TheTitleAndTheBarLabelShowTheBalance)
{
    framework::ListWindow *window = activate(costs::openMovements(costSide()));
    ASSERT_TRUE(window);
    // 100 + 200 + 50 = 350. The title has one space after the euro sign, while the bar label below
    // has two.
    EXPECT_EQ(window->windowTitle(), "MOVIMENTI COSTI - SALDO € 350,00");
    EXPECT_EQ(label(window), "Saldo €  350,00");
    QLabel *balance = framework::barLabel(window->record());
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->parentWidget(), window->bar());
    EXPECT_EQ(balance->size(), QSize(331, 32));
    EXPECT_TRUE(balance->font().bold());

    QStringList tips;
    for (const QToolButton *b : window->bar()->findChildren<QToolButton *>())
        tips << b->toolTip();
    EXPECT_EQ(tips, (QStringList{"[F1] Nuovo Movimento Costo", "[F2] Modifica Movimento Costo",
                                 "[F3] Cancella Movimento Costo", "[F4] Mostra Movimento Costo",
                                 "[F5] Anteprima Stampa Elenco Movimenti Costi",
                                 "[F6] Stampa Elenco Movimenti Costi"}));
    EXPECT_EQ(window->grid()->header(1), "Costo");
    // unnamedControls lists the controls with no accessible name; an empty string means there are
    // none.
    EXPECT_EQ(unnamedControls(*window), "");

    const std::size_t mark = modals().seen.size();
    // A cost of 100 on heading 5 raises 350 to 450. The title, the label and what assistive
    // technology hears must all follow at once.
    saveNew(window, "5", "15032011", "100");
    ASSERT_EQ(boxesSince(mark).size(), 1u);
    EXPECT_EQ(boxesSince(mark)[0].text, "Movimento Costo Salvato !");
    EXPECT_EQ(window->windowTitle(), "MOVIMENTI COSTI - SALDO € 450,00");
    EXPECT_EQ(label(window), "Saldo €  450,00");
    EXPECT_EQ(heardAs(framework::barLabel(window->record())), "Saldo €  450,00");
    EXPECT_EQ(liveCount("MOVCOS"), 4);
}

TEST_F(Movements, DeletingAMovementLowersTheBalanceAtOnce)
{
    framework::ListWindow *window = activate(costs::openMovements(costSide()));
    ASSERT_TRUE(window);
    // The window stands on the 200 movement, so deleting it leaves 100 + 50 = 150.
    ASSERT_EQ(currentDate(window), "10-03-2011");
    modals().answerEveryBox("OK");
    modals().then([&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Cancella Movimento Costo");
        button(dialog, "&CANCELLA")->click();
    });
    press(window, Qt::Key_F3);
    EXPECT_EQ(window->windowTitle(), "MOVIMENTI COSTI - SALDO € 150,00");
    EXPECT_EQ(label(window), "Saldo €  150,00");
    EXPECT_EQ(liveCount("MOVCOS"), 2);
}

TEST_F(Movements, AnEmptyDateClosesTheDialogWithoutSaving)
{
    framework::ListWindow *window = activate(costs::openMovements(costSide()));
    ASSERT_TRUE(window);
    bool closed = false;
    modals().then([&](QWidget &dialog) {
        // Code 5 typed in the search buffer fills the description with ENERGIA.
        type(field(dialog, "ASRCCOS"), "5");
        EXPECT_EQ(field(dialog, "ADESCOS")->value().text().trimmed(), "ENERGIA");
        gui::EditField *date = field(dialog, "ADATAREG");
        eraseDateByKeys(date);
        EXPECT_TRUE(date->value().date().isEmpty());
        // With the date erased, Tab closes the dialog. Nothing is stored and the balance stays
        // 350.
        closed = tabClosesDialog(date, dialog);
    });
    press(window, Qt::Key_F1);
    EXPECT_TRUE(closed);
    EXPECT_EQ(liveCount("MOVCOS"), 3);
    EXPECT_EQ(window->windowTitle(), "MOVIMENTI COSTI - SALDO € 350,00");
}

TEST_F(Movements, AMistypedDateNeitherClosesTheDialogNorIsSaved)
{
    struct Side
    {
        const costs::LedgerSide &side;
        const char *heading;
        const char *table;
    };
    // Both sides are run, each with its own heading code and movement table.
    for (const Side &side : {Side{costSide(), "5", "MOVCOS"}, Side{revenueSide(), "2", "MOVRIC"}}) {
        framework::ListWindow *window = activate(costs::openMovements(side.side));
        ASSERT_TRUE(window);
        const int stored = liveCount(side.table);
        modals().answerEveryBox("OK");
        const std::size_t before = modals().seen.size();
        // The same impossible date is tried with every way of ending the entry. Each time the
        // dialog must stay open showing date.shown.
        for (DatePress way : everyPress()) {
            const TypedDate &date = impossibleDates()[3];
            QString shown;
            modals().then([&](QWidget &dialog) {
                type(field(dialog, side.side.searchBuffer), side.heading);
                type(field(dialog, "ADES1"), "NUOVO");
                type(field(dialog, "AIMPORTO"), "10");
                typeDateThenPress(field(dialog, "ADATAREG"), date.typed, way,
                                  button(dialog, "&SALVA"));
                // Left empty when the dialog has already closed.
                shown = dialog.isVisible() ? field(dialog, "ADATAREG")->text() : QString();
                // Closed by hand so the next F1 starts from a fresh dialog.
                dialog.close();
            });
            press(window, Qt::Key_F1);
            EXPECT_EQ(shown, date.shown) << side.table << ' ' << testing::PrintToString(way);
        }
        const std::vector<SeenBox> told = boxesSince(before);
        // Exactly one box per attempt, each telling of the impossible date.
        EXPECT_EQ(told.size(), everyPress().size());
        for (const SeenBox &box : told)
            EXPECT_TRUE(toldImpossibleDate(box, impossibleDates()[3])) << box.text.toStdString();
        EXPECT_EQ(liveCount(side.table), stored) << "nothing saved";
        delete window;
    }
}

TEST_F(Movements, SignedAmountsAddUpToTheCent)
{
    addMovement(revenueSide(), "01-03-2011", 2, "SERVIZI", 0.10);
    addMovement(revenueSide(), "02-03-2011", 2, "SERVIZI", 0.20);
    // 0.10 + 0.20 - 0.30 is not exactly zero in binary floating point, yet the balance must read
    // 0,00.
    addMovement(revenueSide(), "03-03-2011", 2, "SERVIZI", -0.30);
    framework::ListWindow *window = activate(costs::openMovements(revenueSide()));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "MOVIMENTI RICAVI - SALDO € 0,00");
    EXPECT_EQ(label(window), "Saldo €  0,00");

    addMovement(revenueSide(), "04-03-2011", 2, "SERVIZI", -1234.56);
    // A negative balance puts the minus before the grouped figure. showBalance returns the new
    // title text.
    EXPECT_EQ(costs::showBalance(window->record()), "MOVIMENTI RICAVI - SALDO € -1.234,56");
}

TEST_F(Movements, TheListPrintCarriesTheBalanceAndTotalsTheAmountOnce)
{
    framework::ListWindow *window = activate(costs::openMovements(costSide()));
    ASSERT_TRUE(window);
    QStringList titles, columns;
    std::vector<int> widths;
    std::vector<double> amounts;
    // Starts true, so the check below shows the runner set it false.
    bool pageTotal = true;
    bool totalled = false;
    QString picture;
    framework::setListReportRunner([&](framework::ListReport &report) {
        titles = report.titles;
        pageTotal = report.pageTotal;
        for (const auto &column : report.columns) {
            columns << column.title;
            widths.push_back(column.width);
        }
        totalled = report.columns.back().total;
        picture = report.columns.back().picture;
        for (report.goTop(); report.more(); report.skip())
            amounts.push_back(report.columns.back().number());
        return true;
    });
    EXPECT_TRUE(framework::callListPrint(window->record(), true));
    EXPECT_EQ(titles, (QStringList{"MOVIMENTI COSTI - SALDO € 350,00", ""}));
    EXPECT_EQ(columns, (QStringList{"Data Reg.", "Costo", "Descrizione", "Importo €"}));
    EXPECT_EQ(widths, (std::vector<int>{8, 25, 32, 12}));
    EXPECT_FALSE(pageTotal);
    EXPECT_TRUE(totalled);
    EXPECT_EQ(picture, "@ZE 999,999,999.99");
    // The amounts in the report's row order, one per movement.
    EXPECT_EQ(amounts, (std::vector<double>{100, 200, 50}));
}

// An amount typed as the field shows amounts, or with a point for the decimals, is stored as
// meant; a point is a thousands separator only where what follows says so.
TEST_F(Movements, AmountsAreStoredAsTyped)
{
    // In these cases a comma marks decimals. A point before three digits groups ("12.500" is
    // 12500), otherwise it is decimal ("12.5", "3.10"). With both present, the points group and
    // the comma is decimal, and only two decimals are kept, so ",891" ends as .89.
    const struct
    {
        const char *typed;
        double stored;
    } cases[] = {{"1.234,56", 1234.56}, {"12.500", 12500}, {"12.5", 12.5},
                 {"3.10", 3.1},         {"12,5", 12.5},    {"1.234.567,891", 1234567.89}};
    for (const costs::LedgerSide *side : {&costSide(), &revenueSide()}) {
        framework::ListWindow *window = activate(costs::openMovements(*side));
        ASSERT_TRUE(window);
        const QString heading = side == &costSide() ? "5" : "2";
        for (const auto &c : cases) {
            const std::size_t mark = modals().seen.size();
            saveNew(window, heading, "15032011", c.typed, *side);
            ASSERT_EQ(boxesSince(mark).size(), 1u) << c.typed;
            EXPECT_EQ(boxesSince(mark)[0].text, side->movements.singular + " Salvato !");
            table::WorkArea area;
            ASSERT_EQ(area.open(side->movements.table, false), table::OpenResult::Opened);
            // The last record, which is the one just saved.
            area.goTo(area.recordCount());
            EXPECT_EQ(area.value(u"IMPORTO").number(), c.stored) << c.typed;
        }
        // Closed so the other side's window opens alone.
        closeListWindows();
    }
}

// What a screen reader, voice control or an on-screen keyboard writes into a field is stored by
// the save as typed text would be, whichever field has the focus.
TEST_F(Movements, TextWrittenThroughTheAccessibilityInterfaceIsStored)
{
    framework::ListWindow *window = activate(costs::openMovements(costSide()));
    ASSERT_TRUE(window);
    ASSERT_EQ(currentDate(window), "10-03-2011");
    const std::size_t mark = modals().seen.size();
    modals().answerEveryBox("OK");
    modals().then([&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Modifica Movimento Costo");
        for (const auto &[buffer, written] :
             {std::pair{"ADES1", "Nuova descrizione"}, std::pair{"AIMPORTO", "1.234,56"}}) {
            gui::EditField *edit = field(dialog, buffer);
            ASSERT_TRUE(edit) << buffer;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
            ASSERT_TRUE(accessible && accessible->editableTextInterface());
            // Replaces the whole text the way an assistive tool would, with no key events, before
            // AGGIORNA saves.
            accessible->editableTextInterface()->replaceText(
                0, accessible->textInterface()->characterCount(), written);
        }
        button(dialog, "&AGGIORNA")->click();
    });
    press(window, Qt::Key_F2);
    ASSERT_EQ(boxesSince(mark).size(), 1u);
    EXPECT_EQ(boxesSince(mark)[0].text, "Modifiche Salvate !");
    table::WorkArea area;
    ASSERT_EQ(area.open(costSide().movements.table, false), table::OpenResult::Opened);
    // Record 2 is the 10-03-2011 movement the window opened on and the dialog edited.
    area.goTo(2);
    EXPECT_EQ(area.value(u"DES1").text().trimmed(), "Nuova descrizione");
    EXPECT_EQ(area.value(u"IMPORTO").number(), 1234.56);
    // 100 + 1.234,56 + 50 = 1.384,56.
    EXPECT_EQ(window->windowTitle(), "MOVIMENTI COSTI - SALDO € 1.384,56");
}
