/*
 * Tests the agenda list of cards opened by jobs::MUR2_BRW, both for all customers and for one
 * customer. The fixture saves four cards for two customers and marks the VIALE MONZA card as done
 * through FATTO in the MURENO table. That gives a completed total of 300 against 350 still open
 * (100 + 200 + 50). Each test finds the visible list window and checks its columns, header
 * ordering, row colours, bar buttons, totals message, list print, site filter, status switch and
 * search. A final test reopens a card after another save has changed or deleted it. Modal answers
 * are queued beforehand through modals(), answerPrompt and answerListSearch, and SeenBox captures
 * a box's text.
 */
#include "job_fixture.h"

#include "documents/document_dialog.h"
#include "documents/list_bar.h"
#include "documents/list_search.h"

#include "framework/list_framework.h"
#include "framework/list_window.h"
#include "framework/window_record.h"
#include "jobs/agenda.h"
#include "masterdata/recorded_prints.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/virtual_key.h"
#include "support/accessible_names.h"
#include "support/list_windows.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class AgendaTest : public JobTest
{
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        // The agenda is declared before any card is saved or listed.
        jobs::declareAgenda();
        // Customer 1: three cards, the third completed; customer 2: one.
        saved(1, "15-03-2026", "VIA ROMA", 100);
        saved(1, "16-03-2026", "CORSO PO", 200);
        saved(1, "17-03-2026", "VIALE MONZA", 300);
        saved(2, "14-03-2026", "VIA PO", 50);
        // A separate work area on MURENO marks the saved card done. It is locked before the change
        // and committed and unlocked afterwards, so the list sees it.
        table::WorkArea area;
        ASSERT_EQ(area.open("MURENO", false), table::OpenResult::Opened);
        for (area.goTop(); !area.eof(); area.skip())
            if (area.value(u"MURDES").text().trimmed() == QLatin1String("VIALE MONZA")) {
                ASSERT_TRUE(area.lockRecord());
                area.setValue(u"FATTO", true);
                area.commit();
                area.unlockAll();
            }
    }

    void TearDown() override
    {
        // Gone before the next test: a message box must not find it as its parent.
        closeListWindows();
        // The windows are closed before the base teardown, so no later message box finds one as
        // its parent.
        JobTest::TearDown();
    }

    // Builds a card with one labour line worth the given amount and saves it. The ASSERT only
    // leaves this helper, not the calling SetUp.
    static void saved(int customer, const char *date, const char *site, double amount)
    {
        documents::DocumentState card =
            newCard(customer, day(date), 0, {labour("", 1, amount, 15)}, site);
        ASSERT_EQ(saveCard(1, card), documents::SaveOutcome::Saved);
    }

    // The default customer of -1 lists every customer's cards, as the tests that expect all four
    // rows show. The window is found afterwards among the visible top-level widgets; nullptr means
    // none was shown.
    framework::ListWindow *open(int customer = -1, const QString &name = {})
    {
        jobs::MUR2_BRW(customer, name);
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<framework::ListWindow *>(widget))
                if (window->isVisible())
                    return window;
        return nullptr;
    }

    static QStringList sites(framework::ListWindow &window)
    {
        QStringList shown;
        // Walking the window's own work area moves its record pointer. The grid is sent back to
        // the top afterwards so later steps start from the first row.
        table::WorkArea &area = *window.record().area();
        for (area.goTop(); !area.eof(); area.skip())
            shown << area.value(u"MURDES").text().trimmed();
        window.grid()->goTop();
        return shown;
    }

    static void clickHeader(gui::Grid &grid, int column)
    {
        QHeaderView *header = grid.view()->horizontalHeader();
        // Clicks 5 pixels inside the section, with the x position taken from the header's viewport
        // so scrolling does not matter.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    }
};

TEST_F(AgendaTest, ColumnsHeaderClicksAndCompletedCardsInGreen)
{
    framework::ListWindow *window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("AGENDA MURENO"));
    EXPECT_EQ(unnamedControls(*window), "");
    gui::Grid &grid = *window->grid();
    EXPECT_EQ(grid.header(0), QStringLiteral("Cliente"));
    EXPECT_EQ(grid.header(1), QStringLiteral("Scheda N."));
    EXPECT_EQ(grid.header(2), QStringLiteral("Mureno del"));
    EXPECT_EQ(grid.header(3), QStringLiteral("Cantiere"));
    EXPECT_EQ(grid.header(4), QStringLiteral("Totale Mureno"));
    grid.goTop();
    EXPECT_EQ(grid.cellText(0).trimmed(), QStringLiteral("BIANCHI SRL"));
    // The number column keeps its padding, so it is compared untrimmed.
    EXPECT_EQ(grid.cellText(1), QStringLiteral("      1 "));
    EXPECT_EQ(grid.cellText(4).trimmed(), QStringLiteral("50,00"));

    table::WorkArea &area = *window->record().area();
    // Header clicks map to orders: Mureno del to 3, Cantiere to 4, Scheda N. to 2. The total's
    // header leaves the previous order, 4, in place.
    clickHeader(grid, 2);
    EXPECT_EQ(area.order(), 3) << "the date's header orders by total";
    clickHeader(grid, 3);
    EXPECT_EQ(area.order(), 4);
    clickHeader(grid, 4);
    EXPECT_EQ(area.order(), 4) << "the total's header orders nothing";
    clickHeader(grid, 1);
    EXPECT_EQ(area.order(), 2);

    QAbstractItemModel &model = *grid.view()->model();
    // Of the four rows, only the completed VIALE MONZA card is drawn green (0, 128, 0); the others
    // are black.
    for (int row = 0; row < 4; ++row) {
        const bool completed =
            model.index(row, 3).data().toString().trimmed() == QLatin1String("VIALE MONZA");
        EXPECT_EQ(model.index(row, 0).data(Qt::ForegroundRole).value<QColor>(),
                  completed ? QColor(0, 128, 0) : QColor(Qt::black))
            << row;
    }
}

TEST_F(AgendaTest, TheBarListsPrintsSwitchesTotalsAndFilters)
{
    framework::ListWindow *window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(barButtons(*window),
              (QStringList{"321|Nuovo    |[F1] Nuovo Agenda Mureno",
                           "322|Modifica |[F2] Modifica Agenda Mureno",
                           "323|Cancella |[F3] Cancella Agenda Mureno",
                           "324|Mostra   |[F4] Mostra Agenda Mureno",
                           "325|Elenco   |[F5] Anteprima Stampa Elenco Agenda Mureno",
                           "MUR_BAR|Stampa   |Stampa Agenda Mureno",
                           "CIT_BAR|Status   |Mureno Completato",
                           "TOT_BAR|Totali   |Totale dei Mureno",
                           "INFO_BAR|Filtro   |Filtro Cantiere"}));
    // The window opens in order 1.
    EXPECT_EQ(window->record().area()->order(), 1);

    // The totals button sums the cards the agenda shows.
    SeenBox totals;
    modals().answer(QStringLiteral("OK"), &totals);
    QAbstractButton *sums = barButton(*window, QStringLiteral("Totali"));
    ASSERT_NE(sums, nullptr);
    sums->click();
    // Completed 300,00 is VIALE MONZA alone; open 350,00 is 100 + 200 + 50 across both customers.
    EXPECT_EQ(totals.text, QStringLiteral("RIEPILOGO DEI MURENO:\n\n"
                                          "TOTALE MURENO COMPLETATI € 300,00\n\n"
                                          "TOTALE MURENO DA COMPLETARE € 350,00"));

    // The list print: the columns' titles and the cards' total.
    RecordedPrints prints;
    // The key code gui::vk::F1 + 5 runs the list print through the framework's key handler. The
    // printed total 650,00 is 300 + 350.
    framework::BRW_KEY(window->record(), gui::vk::F1 + 5);
    ASSERT_FALSE(prints.devices.empty());
    const QStringList texts = prints.texts();
    for (const char *title :
         {"AGENDA MURENO", "Cliente", "Scheda N.", "Mureno del", "Cantiere", "Totale Mureno", "650,00"})
        EXPECT_TRUE(texts.contains(QLatin1String(title))) << title;

    // The caption follows the filter, also when asked for again.
    window->setWindowTitle(QString());
    EXPECT_TRUE(framework::callInfo(window->record()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("AGENDA MURENO"));
}

TEST_F(AgendaTest, OneCustomersAgendaFilteredOnTheSiteAndItsTotals)
{
    framework::ListWindow *window = open(1, QStringLiteral("ROSSI MARIO"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("AGENDA MURENO: [1] ROSSI MARIO"));
    // Customer 1 has three cards.
    EXPECT_EQ(sites(*window).size(), 3);

    // The filter text "via" appears uppercased in the title. It drops CORSO PO and keeps both
    // sites that begin with VIA.
    answerPrompt(QStringLiteral("via"), QStringLiteral("&CONFERMA"));
    ASSERT_TRUE(jobs::MUR_FIL(window->record()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("AGENDA MURENO: [1] ROSSI MARIO - Filtro: VIA"));
    QStringList shown = sites(*window);
    // Sorted, so the check does not depend on the window's row order.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"VIA ROMA", "VIALE MONZA"}));

    SeenBox totals;
    modals().answer(QStringLiteral("OK"), &totals);
    ASSERT_TRUE(jobs::MUR_TGN(window->record()));
    // With the filter applied, CORSO PO's 200 leaves the totals: 300 completed, 100 open.
    EXPECT_EQ(totals.text, QStringLiteral("CLIENTE: 1\nROSSI MARIO\n\n"
                                          "TOTALE MURENO COMPLETATI € 300,00\n\n"
                                          "TOTALE MURENO DA COMPLETARE € 100,00"));
}

TEST_F(AgendaTest, StatusSwitchesTheCurrentCard)
{
    // Customer 2 has a single card, not yet completed, so the first call asks to complete it.
    framework::ListWindow *window = open(2, QStringLiteral("BIANCHI SRL"));
    ASSERT_NE(window, nullptr);
    window->grid()->goTop();
    SeenBox question;
    modals().answer(QString::fromUtf8("S\u00ec"), &question);
    ASSERT_TRUE(jobs::MUR_SPU(window->record()));
    EXPECT_EQ(question.text, QStringLiteral("Confermi Status come Mureno Completato ?"));
    EXPECT_TRUE(window->record().area()->value(u"FATTO").logical());

    // Answered No, nothing changes.
    modals().answer(QStringLiteral("No"), &question);
    ASSERT_TRUE(jobs::MUR_SPU(window->record()));
    EXPECT_EQ(question.text, QStringLiteral("Cambiare Status in Mureno Aperto ?"));
    EXPECT_TRUE(window->record().area()->value(u"FATTO").logical());

    SeenBox totals;
    modals().answer(QStringLiteral("OK"), &totals);
    ASSERT_TRUE(jobs::MUR_TGN(window->record()));
    // The card's 50,00 now counts as completed.
    EXPECT_TRUE(totals.text.contains(QStringLiteral("COMPLETATI € 50,00")));
}

TEST_F(AgendaTest, SearchByNumberOrByName)
{
    framework::ListWindow *window = open();
    ASSERT_NE(window, nullptr);
    table::WorkArea &area = *window->record().area();
    // A numeric text searches in order 2 by card number; a text like "ross" switches to order 1
    // and lands on the matching customer name.
    answerListSearch(QStringLiteral("3"));
    ASSERT_TRUE(jobs::MUR_SRC(window->record(), 0));
    EXPECT_EQ(area.order(), 2);
    EXPECT_EQ(area.value(u"MURNUM").number(), 3);
    answerListSearch(QStringLiteral("ross"));
    ASSERT_TRUE(jobs::MUR_SRC(window->record(), 0));
    EXPECT_EQ(area.order(), 1);
    EXPECT_EQ(area.value(u"DESCLI").text().trimmed(), QStringLiteral("ROSSI MARIO"));
}

TEST_F(AgendaTest, TheListPrintTotalsTheRowsShown)
{
    framework::ListWindow *window = open(1, QStringLiteral("ROSSI MARIO"));
    ASSERT_NE(window, nullptr);
    RecordedPrints prints;
    framework::BRW_KEY(window->record(), gui::vk::F1 + 5);
    ASSERT_FALSE(prints.devices.empty());
    const QStringList texts = prints.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("AGENDA MURENO: [1] ROSSI MARIO")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Totale Mureno")));
    // Only customer 1's rows are printed, totalling 100 + 200 + 300 = 600,00. Customer 2's 50,00
    // must be absent.
    EXPECT_TRUE(texts.contains(QStringLiteral("600,00"))) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("50,00")));
}

// A card a colleague saved again (old record deleted, the new one at the end of the table) opens
// as it now stands; it is found by its number and customer, so a card of another customer with
// the same number is never taken for it, and a card deleted for good is told as deleted.
TEST_F(AgendaTest, ACardSavedAgainElsewhereOpensAsItNowStands)
{
    framework::ListWindow *window = open();
    ASSERT_NE(window, nullptr);
    table::WorkArea &area = *window->record().area();
    // Stops at the first card of customer 2 and keeps its number. The grid refresh makes the
    // grid's current row that card.
    for (area.goTop(); !area.eof() && area.value(u"CODCLI").number() != 2; area.skip()) {
    }
    ASSERT_FALSE(area.eof());
    const double number = area.value(u"MURNUM").number();
    window->grid()->refresh();

    // This card saved again elsewhere; later, deleted there, and another customer's card of the
    // same number saved again.
    auto cardOf = [](int customer, double withNumber) {
        documents::DocumentState state;
        documents::startBlank(jobs::jobCardKind(), state);
        table::WorkArea other;
        EXPECT_EQ(other.open("MURENO", false), table::OpenResult::Opened);
        for (other.goTop(); !other.eof(); other.skip())
            if (other.value(u"CODCLI").number() == customer &&
                other.value(u"MURNUM").number() == withNumber) {
                EXPECT_TRUE(jobs::MUR_RIE(other, state));
                break;
            }
        state.rows.resize(state.rows.size() + 40);
        return state;
    };
    // Re-saves the card with a new site, so its record in the table is replaced behind the open
    // window.
    documents::DocumentState changed = cardOf(2, number);
    changed.buffers.set("AMURDES", QStringLiteral("VIA PO 2"));
    ASSERT_EQ(saveCard(2, changed), documents::SaveOutcome::Saved);

    bool opened = false;
    // Registered before F4: it checks the dialog shows customer 2 and the new site, queues Sì for
    // the question the close raises, then rejects the dialog.
    modals().then<documents::DocumentDialog>([&](documents::DocumentDialog &dialog) {
        opened = true;
        EXPECT_EQ(dialog.buffers().value("ACODCLI").number(), 2);
        EXPECT_EQ(dialog.buffers().value("AMURDES").text().trimmed(), QStringLiteral("VIA PO 2"));
        modals().answer(QString::fromUtf8("S\u00ec"));
        dialog.reject();
    });
    QTest::keyClick(window->grid()->view(), Qt::Key_F4);
    EXPECT_TRUE(opened);
    // No modal appeared without a queued answer.
    EXPECT_TRUE(modals().unexpected.isEmpty());

    // The card is now deleted, its confirmation answered in advance. Customer 1's card with the
    // same number is then saved again, so a record with that number still exists under another
    // customer, and F4 must report the deletion rather than open it.
    documents::DocumentState gone = cardOf(2, number);
    modals().answer(QString::fromUtf8("S\u00ec")); // its unloads and charges go with it
    ASSERT_EQ(saveCard(3, gone), documents::SaveOutcome::Saved);
    documents::DocumentState sameNumber = cardOf(1, number);
    ASSERT_EQ(sameNumber.buffers.value("ACODCLI").number(), 1);
    ASSERT_EQ(saveCard(2, sameNumber), documents::SaveOutcome::Saved);
    SeenBox told;
    modals().answer(QStringLiteral("OK"), &told);
    QTest::keyClick(window->grid()->view(), Qt::Key_F4);
    EXPECT_EQ(told.text,
              QString::fromUtf8("Il Record \u00e8 stato cancellato da un altro utente !"));
}

} // namespace
