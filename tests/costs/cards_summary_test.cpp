/*
 * Checks cost cards and the cost and revenue summaries. The Cards fixture records two headings and
 * four movements and sets PRG_DATA. Its tests open a card for a heading, drive the F1 and F2
 * dialogs through handlers queued with modals().then, and compare the card's title, bar label,
 * rows and list print. The Summaries fixture swaps the list report runner for a lambda that
 * records titles, columns, rows and a running total into printed. printSummary can then be checked
 * without printing.
 */
#include "costs_fixture.h"

#include "costs/cards.h"
#include "costs/movements.h"
#include "costs/summary.h"
#include "framework/config_file.h"
#include "framework/period.h"

#include "platform/gui/tmenu.h"

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

class Cards : public CostsTest
{
protected:
    void SetUp() override
    {
        CostsTest::SetUp();
        // Heading 5 gets 80 before March and 120.50 and 10 in March. Heading 7 gets 900 in March.
        addHeading(costSide(), 5, "ENERGIA");
        addHeading(costSide(), 7, "AFFITTO");
        addMovement(costSide(), "28-02-2011", 5, "ENERGIA", 80.00);
        addMovement(costSide(), "05-03-2011", 5, "ENERGIA", 120.50);
        addMovement(costSide(), "25-03-2011", 5, "ENERGIA", 10.00);
        addMovement(costSide(), "10-03-2011", 7, "AFFITTO", 900.00);
        framework::program().PRG_DATA = day("01-03-2011");
    }
};

} // namespace

TEST_F(Cards, AMonthsCardIsTitledWithItsPeriodAndBalance)
{
    framework::ListWindow *window =
        activate(costs::openCard(costSide(), 5, "ENERGIA   ", monthPeriod(3, 2011)));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(),
              "SCHEDA COSTO - (5) ENERGIA - MESE DI MARZO 2011 - SALDO € 130,50");
    EXPECT_EQ(framework::barLabel(window->record())->text(), "Saldo €  130,50");
    EXPECT_EQ(shownRows(window), 2);
    EXPECT_EQ(xbase::dtoc(window->record().area()->value(u"DATAREG").date()), "05-03-2011");

    // A movement of April added from the card is saved, not shown, and leaves the balance.
    modals().answerEveryBox("OK");
    QString heading;
    bool headingFixed = false;
    modals().then([&](QWidget &dialog) {
        heading = field(dialog, "ASRCCOS")->value().text().trimmed() + " " +
                  field(dialog, "ADESCOS")->value().text().trimmed();
        headingFixed = field(dialog, "ASRCCOS")->isReadOnly();
        type(field(dialog, "ADATAREG"), "01042011");
        type(field(dialog, "AIMPORTO"), "5");
        button(dialog, "&SALVA")->click();
    });
    press(window, Qt::Key_F1);
    EXPECT_EQ(heading, "5 ENERGIA");
    EXPECT_TRUE(headingFixed);
    EXPECT_EQ(liveCount("MOVCOS"), 5);
    EXPECT_EQ(shownRows(window), 2);
    EXPECT_EQ(window->windowTitle(),
              "SCHEDA COSTO - (5) ENERGIA - MESE DI MARZO 2011 - SALDO € 130,50");

    // Changing an amount in the card updates its title and label.
    window->grid()->goTop();
    ASSERT_EQ(window->record().area()->value(u"IMPORTO").number(), 120.50);
    modals().then([&](QWidget &dialog) {
        type(field(dialog, "AIMPORTO"), "20");
        button(dialog, "&AGGIORNA")->click();
    });
    press(window, Qt::Key_F2);
    EXPECT_EQ(window->windowTitle(),
              "SCHEDA COSTO - (5) ENERGIA - MESE DI MARZO 2011 - SALDO € 30,00");
    EXPECT_EQ(framework::barLabel(window->record())->text(), "Saldo €  30,00");

    QStringList titles, columns;
    std::vector<int> widths;
    // This runner only records the report and returns true. The first title then carries the
    // updated balance, with widths 10, 55 and 12 for the three columns.
    framework::setListReportRunner([&](framework::ListReport &report) {
        titles = report.titles;
        for (const auto &column : report.columns) {
            columns << column.title;
            widths.push_back(column.width);
        }
        return true;
    });
    EXPECT_TRUE(framework::callListPrint(window->record(), true));
    EXPECT_EQ(titles.value(0),
              "SCHEDA COSTO - (5) ENERGIA - MESE DI MARZO 2011 - SALDO € 30,00");
    EXPECT_EQ(columns, (QStringList{"Data Reg.", "Descrizione", "Importo €"}));
    EXPECT_EQ(widths, (std::vector<int>{10, 55, 12}));
}

// In the frame, the card's entry in the window menu reads its title with the balance of the
// latest save.
TEST_F(Cards, TheWindowMenuEntryFollowsTheBalanceInTheTitle)
{
    QMainWindow frame;
    auto *area = new QMdiArea;
    frame.setCentralWidget(area);
    // The menu's window list is bound to the MDI area. With OMAINWIN pointing at this frame, the
    // card opens as an MDI sub-window. entry reads the last action of the first menu.
    gui::TMenu menu(false, &frame);
    menu.AddMdi(area);
    frame.resize(1200, 800);
    frame.show();
    framework::program().OMAINWIN = &frame;
    QMenu *windowMenu = frame.menuBar()->actions().value(0)->menu();
    ASSERT_TRUE(windowMenu);
    auto entry = [windowMenu] {
        const QList<QAction *> items = windowMenu->actions();
        return items.isEmpty() ? QString() : items.last()->text();
    };

    framework::ListWindow *window =
        activate(costs::openCard(costSide(), 5, "ENERGIA   ", monthPeriod(3, 2011)));
    ASSERT_TRUE(window);
    ASSERT_TRUE(qobject_cast<QMdiSubWindow *>(window->parentWidget()));
    const QString title = "SCHEDA COSTO - (5) ENERGIA - MESE DI MARZO 2011 - SALDO € ";
    // The entry text is polled for up to ten seconds rather than checked once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return entry() == "&1 " + title + "130,50"; }, 10000))
        << entry().toStdString();

    struct Save
    {
        int key;
        const char *date; // empty: the movement's own
        const char *amount;
        const char *button;
        const char *balance;
    };
    // The first save changes the top movement to 20, giving 20 + 10 = 30.00. The second adds a
    // March movement of 100, giving 130.00. Each save is checked both in the title and in the menu
    // entry.
    const Save saves[] = {{Qt::Key_F2, "", "20", "&AGGIORNA", "30,00"},
                          {Qt::Key_F1, "31032011", "100", "&SALVA", "130,00"}};
    modals().answerEveryBox("OK");
    window->grid()->goTop();
    for (const Save &save : saves) {
        SCOPED_TRACE(save.button);
        modals().then([&](QWidget &dialog) {
            if (*save.date)
                type(field(dialog, "ADATAREG"), save.date);
            type(field(dialog, "AIMPORTO"), save.amount);
            button(dialog, save.button)->click();
        });
        press(window, save.key);
        // done confirms that the queued dialog handler was used.
        EXPECT_TRUE(modals().done());
        EXPECT_EQ(window->windowTitle(), title + save.balance);
        EXPECT_TRUE(QTest::qWaitFor([&] { return entry() == "&1 " + title + save.balance; }, 10000))
            << entry().toStdString();
    }
    // The sub-windows are closed, their deferred deletes are flushed, and OMAINWIN is reset.
    // Otherwise it would point at this local frame after the test returns.
    area->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    framework::program().OMAINWIN = nullptr;
}

TEST_F(Cards, TheChoiceDialogWantsAHeadingThenOpensItsCard)
{
    modals().answerEveryBox("OK");
    // The count of boxes already seen is kept so that boxesSince looks only at the boxes this test
    // raises.
    const std::size_t mark = modals().seen.size();
    QString caption;
    QStringList names;
    modals().then([&](QWidget &dialog) {
        caption = dialog.windowTitle();
        auto *list = dialog.findChild<QComboBox *>("headingList");
        ASSERT_TRUE(list);
        for (int i = 0; i < list->count(); ++i)
            names << list->itemText(i);
        // Confirming with no heading chosen raises one warning and keeps the dialog open. Only the
        // second confirm, after ENERGIA is picked, goes on.
        button(dialog, "&CONFERMA")->click();
        EXPECT_TRUE(dialog.isVisible());
        list->setCurrentIndex(names.indexOf("ENERGIA"));
        button(dialog, "&CONFERMA")->click();
    });
    EXPECT_TRUE(costs::selectCard(costSide()));
    EXPECT_EQ(caption, "Scheda Costi");
    // The list reads AFFITTO before ENERGIA, although ENERGIA was added first.
    EXPECT_EQ(names, (QStringList{"AFFITTO", "ENERGIA"}));
    ASSERT_EQ(boxesSince(mark).size(), 1u);
    EXPECT_EQ(boxesSince(mark)[0].text, "ATTENZIONE: SELEZIONARE IL COSTO !");
    framework::ListWindow *card = openListWindow();
    ASSERT_TRUE(card);
    // The card opened from the dialog has no period in its title. Its balance takes every ENERGIA
    // movement: 80 + 120.50 + 10 = 210.50.
    EXPECT_EQ(card->windowTitle(), "SCHEDA COSTO - (5) ENERGIA - SALDO € 210,50");
}

namespace {

// The summary's report as the runner received it.
struct PrintedSummary
{
    bool printed = false;
    QStringList titles;
    QStringList columns;
    // Each row is built from the report's columns 0 and 1 and the amount in column 2 with two
    // decimals and a dot, so 3.5 reads 3.50.
    QStringList rows; // "description|code|amount"
    double total = 0;
};

class Summaries : public CostsTest
{
protected:
    void SetUp() override
    {
        CostsTest::SetUp();
        framework::setListReportRunner([this](framework::ListReport &report) {
            printed.printed = true;
            printed.titles = report.titles;
            for (const auto &column : report.columns)
                printed.columns << column.title;
            // Walks the report from goTop while more is true, adding each amount to total.
            for (report.goTop(); report.more(); report.skip()) {
                const double amount = report.columns[2].number();
                printed.rows << report.columns[0].data() + "|" + report.columns[1].data() + "|" +
                                    QString::number(amount, 'f', 2);
                printed.total += amount;
            }
            return true;
        });
    }

    PrintedSummary printed;
};

} // namespace

TEST_F(Summaries, AMonthWithoutMovementsGivesTheMessage)
{
    addHeading(costSide(), 5, "ENERGIA");
    addMovement(costSide(), "05-04-2011", 5, "ENERGIA", 10);
    modals().answerEveryBox("OK");
    // The only movement falls in April, so the March summary returns false. It raises one box with
    // the summary's caption, and the runner is never reached.
    EXPECT_FALSE(costs::printSummary(costSide(), monthPeriod(3, 2011)));
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].text, "Nessuna Movimento Costo !");
    EXPECT_EQ(modals().seen[0].caption, "Riepilogo Costi");
    EXPECT_FALSE(printed.printed);
}

TEST_F(Summaries, HeadingsThatCancelOrAreDeletedTakeNoRowFutureMovementsCount)
{
    addHeading(costSide(), 5, "ENERGIA");
    addHeading(costSide(), 7, "AFFITTO");
    addHeading(costSide(), 8, "TELEFONO");
    addHeading(costSide(), 9, "POSTA");
    addMovement(costSide(), "05-03-2011", 5, "ENERGIA", 120.25);
    addMovement(costSide(), "06-03-2011", 7, "AFFITTO", 0.10);
    addMovement(costSide(), "07-03-2011", 7, "AFFITTO", 0.20);
    addMovement(costSide(), "08-03-2011", 7, "AFFITTO", -0.30);
    addMovement(costSide(), "09-03-2011", 8, "TELEFONO", 40);
    addMovement(costSide(), "10-03-2011", 8, "TELEFONO", -40);
    addMovement(costSide(), "11-03-2011", 4, "CANCELLATO", 999);
    // The movement dated 40 days ahead still counts when the period comes from startingToday.
    const QString future = xbase::dtoc(xbase::Date::today().addDays(40));
    addMovement(costSide(), future.toLatin1().constData(), 9, "POSTA", 3.5);

    EXPECT_TRUE(costs::printSummary(costSide(), framework::Period::startingToday()));
    EXPECT_EQ(printed.titles,
              (QStringList{"RIEPILOGO COSTI AL " + xbase::dtoc(xbase::Date::today()), ""}));
    EXPECT_EQ(printed.columns, (QStringList{"Costo", "Codice", "Importo €"}));
    // AFFITTO nets 0.10 + 0.20 − 0.30 and TELEFONO 40 − 40, so neither takes a row. Heading 4 was
    // never added, so its 999 is left out, unlike in the balance. The total is 120.25 + 3.50 =
    // 123.75, and the second title is empty.
    EXPECT_EQ(printed.rows, (QStringList{"ENERGIA|5|120.25", "POSTA|9|3.50"}));
    EXPECT_DOUBLE_EQ(printed.total, 123.75);

    // printed is reset, since the runner keeps adding rows and total across calls.
    printed = {};
    EXPECT_TRUE(costs::printSummary(costSide(), monthPeriod(3, 2011)));
    EXPECT_EQ(printed.titles.value(0), "RIEPILOGO COSTI DEL MESE DI MARZO 2011");
    EXPECT_EQ(printed.rows, QStringList{"ENERGIA|5|120.25"});
}

TEST_F(Summaries, TheRevenueSummaryNamesItsAmountTaxable)
{
    addHeading(revenueSide(), 2, "SERVIZI");
    addHeading(revenueSide(), 1, "VENDITE");
    addMovement(revenueSide(), "05-03-2011", 1, "VENDITE", 10);
    addMovement(revenueSide(), "01-03-2011", 2, "SERVIZI", 20);
    addMovement(revenueSide(), "31-03-2011", 2, "SERVIZI", 5);
    framework::Period range = framework::Period::startingToday();
    range.NPER = framework::Period::Range;
    range.AINIZ = day("01-03-2011");
    range.AFINE = day("31-03-2011");
    // A Range period counts the movements of its first and last days, so SERVIZI is 20 + 5. The
    // rows come ordered by description, not by code, and the amount column is named differently
    // for revenues.
    EXPECT_TRUE(costs::printSummary(revenueSide(), range));
    EXPECT_EQ(printed.titles.value(0), "RIEPILOGO RICAVI DAL 01-03-2011 al 31-03-2011");
    EXPECT_EQ(printed.columns, (QStringList{"Ricavo", "Codice", "IMPONIBILE €"}));
    EXPECT_EQ(printed.rows, (QStringList{"SERVIZI|2|25.00", "VENDITE|1|10.00"}));
}

TEST_F(Summaries, TheCompanyLineStandsAboveTheTitle)
{
    framework::Settings settings;
    settings.rag1 = "  FERRAMENTA ROSSI ";
    settings.rag2 = " S.N.C.";
    QString error;
    ASSERT_TRUE(framework::ConfigFile::write(folder(), settings.toValues(), &error))
        << error.toStdString();
    addHeading(costSide(), 5, "ENERGIA");
    addMovement(costSide(), "05-03-2011", 5, "ENERGIA", 10);
    EXPECT_TRUE(costs::printSummary(costSide(), monthPeriod(3, 2011)));
    // Leading and trailing spaces of rag1 and rag2 are trimmed, and the two are joined with one
    // space. The company line then stands as the first title.
    EXPECT_EQ(printed.titles, (QStringList{"FERRAMENTA ROSSI S.N.C.",
                                           "RIEPILOGO COSTI DEL MESE DI MARZO 2011"}));
}
