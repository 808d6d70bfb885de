/*
 * Tests the customer and supplier cards: a title that carries the party, the period and the
 * balance, and how the title changes after a save in the card. It also covers the columns and grid
 * lines of the card's print, the wording of the supplier grid's headers, and the selection dialog
 * that opens a card.
 */
#include "ledger_window_fixture.h"

#include "accounts/ledger_summary.h"
#include "accounts/ledger_windows.h"
#include "accounts/ledgers.h"
#include "framework/period.h"

#include <QComboBox>

namespace {

// A period the summary title words as " AL " plus today's date, as the last test checks.
framework::Period upToToday()
{
    return framework::Period::startingToday();
}

} // namespace

class Cards : public LedgerWindowTest
{
protected:
    // Saves a new row in the card's dialog: registration date, credit and receipt typed.
    void saveNewRow(framework::ListWindow *window, const QString &date, const QString &credit,
                    const QString &paid, const QString &paidBuffer)
    {
        // Every box is answered OK, and the count taken here lets exactly one box after F1 be
        // expected.
        modals().answerEveryBox("OK");
    const std::size_t messages = modals().seen.size();
        QString party;
        modals().then([&](QWidget &dialog) {
        QWidget *modal = &dialog;
            // The description field is picked from the paid buffer: AINCASSO means a customer
            // card, anything else a supplier card.
            party = field(*modal, "ASRCPAR")->text().trimmed() + " " +
                    modal->findChild<gui::EditField *>(paidBuffer == "AINCASSO" ? "ADESCLI"
                                                                                : "ADESFOR")
                        ->text()
                        .trimmed();
            // The party code cannot be changed in a card's dialog.
            EXPECT_TRUE(field(*modal, "ASRCPAR")->isReadOnly());
            type(field(*modal, "ADATAREG"), date);
            type(field(*modal, "ATOTDOC"), credit);
            type(field(*modal, paidBuffer), paid);
            button(*modal, "&SALVA")->click();
        });
        // The handler set above runs when F1 opens the new-row dialog.
        press(window, Qt::Key_F1);
        EXPECT_EQ(boxesSince(messages).size(), 1u);
        lastParty = party;
    }

    QString lastParty;
};

TEST_F(Cards, TheCustomerCardsTitleCarriesItsPeriodUntilASaveThenTheNewBalance)
{
    // March's balance is 1000,00 less 250,50, which gives 749,50. The February receipt and
    // BIANCHI's row are outside it, and a 49,50 receipt later brings it to 700,00.
    addLedgerRow(customers(), "X", "05-03-2011", 7, "ROSSI", 1000.00, 0);
    addLedgerRow(customers(), "", "20-03-2011", 7, "ROSSI", 0, 250.50);
    addLedgerRow(customers(), "", "20-02-2011", 7, "ROSSI", 0, 100.00);
    addLedgerRow(customers(), "", "21-03-2011", 8, "BIANCHI", 0, 5.00);
    framework::ListWindow *window =
        activate(accounts::openCard(customers(), 7, "ROSSI   ", monthPeriod(3, 2011)));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(),
              "SCHEDA CLIENTE - (7) ROSSI - MESE DI MARZO 2011 - SALDO € 749,50");
    EXPECT_EQ(shownRows(window), 2);
    EXPECT_EQ(accounts::windowParty(window->record()).title, "SCHEDA CLIENTE - (7) ROSSI");
    EXPECT_EQ(accounts::windowParty(window->record()).code, 7);

    // A new row of March: the title loses its period and shows the new balance.
    saveNewRow(window, "25032011", "0", "49,50", "AINCASSO");
    EXPECT_EQ(lastParty, "7 ROSSI") << "the card's customer";
    EXPECT_EQ(window->windowTitle(), "SCHEDA CLIENTE - (7) ROSSI - SALDO € 700,00");

    // A row outside the period is saved, not shown, and leaves the balance.
    saveNewRow(window, "01042011", "10", "0", "AINCASSO");
    EXPECT_EQ(window->windowTitle(), "SCHEDA CLIENTE - (7) ROSSI - SALDO € 700,00");
    EXPECT_EQ(shownRows(window), 3);
    EXPECT_EQ(liveRecords("CONTACLI").size(), 6u);
}

TEST_F(Cards, UpToTodayShowsFutureRowsAndTheSupplierTitleStaysAsOpened)
{
    const QString future = xbase::dtoc(xbase::Date::today().addDays(30));
    addLedgerRow(suppliers(), "X", "05-03-2011", 4, "ACME", 1000.00, 0);
    addLedgerRow(suppliers(), "", future, 4, "ACME", 0, 300.00);
    const QString longName = "FORNITURE INDUSTRIALI E COMMERCIALI DEL NORD";
    framework::ListWindow *window =
        activate(accounts::openCard(suppliers(), 4, longName, upToToday()));
    ASSERT_TRUE(window);
    // The long name appears cut in the title. 700,00 is 1000,00 less the future 300,00, so the
    // future row counts too.
    const QString title =
        "SCHEDA FORNITORE - (4) FORNITURE INDUSTRIALI E COMMERCIALI - SALDO € 700,00";
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(shownRows(window), 2);

    // The saved payment of 700 changes the rows shown but not the title.
    saveNewRow(window, "06032011", "0", "700", "APAGATO");
    EXPECT_EQ(window->windowTitle(), title) << "computed at opening only";
    EXPECT_EQ(shownRows(window), 3);
}

TEST_F(Cards, TheCustomerCardPrintHasNoGridLineUnderItsReference)
{
    addLedgerRow(customers(), "X", "05-03-2011", 7, "ROSSI", 1000.00, 0);
    framework::ListWindow *window = activate(accounts::openCard(customers(), 7, "ROSSI", upToToday()));
    ASSERT_TRUE(window);
    std::vector<bool> gridLines;
    QStringList titles, columns;
    // The runner only records the report and returns true, so nothing is printed.
    framework::setListReportRunner([&](framework::ListReport &report) {
        titles = report.titles;
        for (const auto &column : report.columns) {
            columns << column.title;
            gridLines.push_back(column.gridLine);
        }
        return true;
    });
    EXPECT_TRUE(framework::callListPrint(window->record(), false));
    EXPECT_EQ(titles, QStringList{"SCHEDA CLIENTE - (7) ROSSI - SALDO € 1.000,00"});
    EXPECT_EQ(columns,
              (QStringList{"Data Reg.", "Descrizione", "Credito €", "Incasso €", "Riferimento"}));
    // In the customer print only the reference column has no grid line; in the supplier print,
    // checked below, every column has one.
    EXPECT_EQ(gridLines, (std::vector<bool>{true, true, true, true, false}));

    framework::ListWindow *supplier = activate(accounts::openCard(suppliers(), 4, "ACME", upToToday()));
    ASSERT_TRUE(supplier);
    columns.clear();
    gridLines.clear();
    EXPECT_TRUE(framework::callListPrint(supplier->record(), false));
    EXPECT_EQ(columns,
              (QStringList{"Data Reg.", "Descrizione", "Debito €", "Pagato €", "Riferimento"}));
    EXPECT_EQ(gridLines, (std::vector<bool>{true, true, true, true, true}));
}

// The supplier card's grid calls the document amount "Credito"; the movements window keeps
// "Debito", as does the card's print (above).
TEST_F(Cards, TheSupplierCardsGridHeadsItsDocumentAmountCredito)
{
    auto headers = [](framework::ListWindow *window) {
        QStringList names;
        for (int column = 0; column < window->grid()->columnCount(); ++column)
            names << window->grid()->header(column);
        return names;
    };
    framework::ListWindow *card = activate(accounts::openCard(suppliers(), 4, "ACME", upToToday()));
    ASSERT_TRUE(card);
    EXPECT_EQ(headers(card),
              (QStringList{"Data Reg.", "Descrizione", "Credito", "Pagato", "Riferimento"}));
    framework::ListWindow *movements = activate(accounts::openMovements(suppliers(), {}));
    ASSERT_TRUE(movements);
    EXPECT_TRUE(headers(movements).contains("Debito"))
        << headers(movements).join('|').toStdString();
    EXPECT_FALSE(headers(movements).contains("Credito"));
}

TEST_F(Cards, TheSelectionDialogWantsAPartyThenOpensItsCard)
{
    addLedgerRow(customers(), "X", "05-03-2011", 7, "ROSSI", 1000.00, 0);
    modals().answerEveryBox("OK");
    const std::size_t alert = modals().seen.size();
    QString caption;
    QStringList names;
    modals().then([&](QWidget &dialog) {
        QWidget *modal = &dialog;
        caption = modal->windowTitle();
        auto *list = modal->findChild<QComboBox *>("partyList");
        ASSERT_TRUE(list);
        for (int i = 0; i < list->count(); ++i)
            names << list->itemText(i);
        button(*modal, "&CONFERMA")->click(); // no customer yet: the alert, the dialog stays
        EXPECT_TRUE(modal->isVisible());
        // The second confirm, with ROSSI chosen, closes the dialog and opens ROSSI's card.
        list->setCurrentIndex(names.indexOf("ROSSI"));
        button(*modal, "&CONFERMA")->click();
    });
    EXPECT_TRUE(accounts::SCLI_BRW());
    EXPECT_EQ(caption, "Scheda Cliente");
    // The list holds the customer register's names in this order.
    EXPECT_EQ(names, (QStringList{"BIANCHI", "ROSSI"}));
    ASSERT_EQ(boxesSince(alert).size(), 1u);
    EXPECT_EQ(boxesSince(alert)[0].text, "ATTENZIONE: SELEZIONARE IL CLIENTE !");

    framework::ListWindow *card = nullptr;
    // The card is the last ListWindow among the top-level widgets.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<framework::ListWindow *>(widget))
            card = window;
    ASSERT_TRUE(card);
    EXPECT_EQ(card->windowTitle(), "SCHEDA CLIENTE - (7) ROSSI - SALDO € 1.000,00");
}

TEST(SummaryTitles, EachPeriodWordsItsTitle)
{
    framework::Period period = framework::Period::startingToday();
    EXPECT_EQ(accounts::summaryTitleEnd(period), " AL " + xbase::dtoc(xbase::Date::today()));
    // The period fields are set directly to switch between kinds. The range wording uses a
    // lowercase " al ".
    period.NPER = framework::Period::Month;
    period.AMESE = 3;
    period.AANNO = 2011;
    EXPECT_EQ(accounts::summaryTitleEnd(period), " DEL MESE DI MARZO 2011");
    period.NPER = framework::Period::Range;
    period.AINIZ = day("01-03-2011");
    period.AFINE = day("31-03-2011");
    EXPECT_EQ(accounts::summaryTitleEnd(period), " DAL 01-03-2011 al 31-03-2011");
}
