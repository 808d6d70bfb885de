/*
 * Tests the job-accounting features: open items built from CONTAMUR, the movement dialogs of the
 * MMUR2_BRW window, the reference texts of MUR_INF and CNT_INF, the site filter with its titles
 * and totals, the per-customer summary report, a customer's card window from SMUR2_BRW, the list
 * print layout and the menu entries. Each test adds rows with fixture helpers, queues dialog
 * handlers on modals(), then presses a key or calls the job function and checks what was shown and
 * stored. storedRows reads CONTAMUR back in record order so a test can see exactly what a dialog
 * saved; barButton finds a toolbar button by its tooltip.
 */
#include "job_window_fixture.h"

#include "accounts/ledger_windows.h"
#include "accounts/open_items.h"
#include "framework/entry_registry.h"
#include "framework/period.h"
#include "jobs/entries.h"
#include "platform/gui/tbar.h"
#include "support/list_report_capture.h"

#include <QHeaderView>
#include <QToolButton>

namespace {

// One CONTAMUR row as the tests read it back.
struct StoredRow
{
    // "X" on the charges added by addCharge; empty on a receipt saved through the dialog.
    QString link;
    QString type;
    int number = 0;
    QString letter;
    QString site;
    double charged = 0;
    double received = 0;
};

// Reads every record in file order, text fields trimmed, so the last element is the newest row.
std::vector<StoredRow> storedRows()
{
    std::vector<StoredRow> rows;
    table::WorkArea area;
    EXPECT_EQ(area.open("CONTAMUR", false), table::OpenResult::Opened);
    for (area.goTop(); !area.eof(); area.skip())
        rows.push_back({area.value(u"LINK").text().trimmed(), area.value(u"DOCTIPO").text().trimmed(),
                        int(area.value(u"DOCNUM").number()), area.value(u"DOCLET").text().trimmed(),
                        area.value(u"MURDES").text().trimmed(), area.value(u"TOTDOC").number(),
                        area.value(u"INCASSO").number()});
    return rows;
}

// Searches only the window's toolbar; null when no tooltip matches exactly.
QToolButton *barButton(framework::ListWindow *window, const QString &tooltip)
{
    for (QToolButton *button : window->bar()->findChildren<QToolButton *>())
        if (button->toolTip() == tooltip)
            return button;
    return nullptr;
}

} // namespace

using JobAccounting = JobAccountingTest;

TEST_F(JobAccounting, OpenItemsCreditOnlyFromChargesAndPairByNumberLetterAndDate)
{
    // Worked case: charge 1000.00 on card 5 with receipts 300.00 and 200.00 on the same number,
    // date and site gives credit 100000 and paid 50000, in cents. The 50.00 receipt names card 9,
    // which has no charge, so it makes a second item with credit 0 and balance -5000.
    addCharge(7, "ROSSI", 5, day("15-03-2011"), "VIA ROMA", 1000.00);
    addReceipt(7, "ROSSI", day("20-03-2011"), 300.00, 5, day("15-03-2011"), "VIA ROMA");
    addReceipt(7, "ROSSI", day("25-03-2011"), 200.00, 5, day("15-03-2011"), "VIA ROMA");
    addReceipt(7, "ROSSI", day("26-03-2011"), 50.00, 9, day("01-01-2011"), "PIAZZA");
    // A typed row carrying an amount charged never adds credit.
    addRecord("CONTAMUR", {{"CODCLI", 7}, {"DOCTIPO", "L"}, {"DOCNUM", 5}, {"DOCLET", "VI"},
                           {"DOCDEL", day("15-03-2011")}, {"TOTDOC", 80.00}});
    // Same card number for another customer: it must not reach customer 7's items.
    addCharge(8, "BIANCHI", 5, day("15-03-2011"), "VIA ROMA", 700.00);

    const auto items = accounts::partyOpenItems(book(), 7);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    // Only the charge's 1000.00 counts as credit; the typed row's 80.00 adds nothing.
    EXPECT_EQ((*items)[0].credit, 100000);
    EXPECT_EQ((*items)[0].paid, 50000);
    EXPECT_EQ((*items)[0].balance(), 50000);
    EXPECT_EQ(jobs::CNT_INF(*items, 0), "Mur.        05/VI del 15-03-2011");
    EXPECT_EQ((*items)[1].credit, 0);
    EXPECT_EQ((*items)[1].balance(), -5000);
    EXPECT_EQ(jobs::CNT_INF(*items, 1), "Mur.        09/PI del 01-01-2011");
}

TEST_F(JobAccounting, AReceiptPickedOnItsJobTakesTheOpenBalanceAndTheSite)
{
    addCharge(7, "ROSSI", 5, day("15-03-2011"), "VIA ROMA", 1000.00);
    addReceipt(7, "ROSSI", day("20-03-2011"), 300.00, 5, day("15-03-2011"), "VIA ROMA");
    addReceipt(7, "ROSSI", day("25-03-2011"), 200.00, 5, day("15-03-2011"), "VIA ROMA");
    framework::ListWindow *window = activate(jobs::MMUR2_BRW(0, {}));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "CONTABILITA' MURENO");
    // Answers the "Salvato" box; counting from messages isolates the boxes this save shows.
    modals().answerEveryBox("OK");
    const std::size_t messages = modals().seen.size();
    QString title, listTitle, firstItem, credit, paid, balance, received, typePicture;
    std::vector<int> widths;
    bool creditField = true;
    modals().then([&](QWidget &dialog) {
        title = dialog.windowTitle();
        creditField = field(dialog, "ATOTDOC") != nullptr;
        typePicture = field(dialog, "ADOCTIPO")->picture().text();
        // Typing customer 7 into ASRCPAR gives the open items list of ROSSI.
        type(field(dialog, "ASRCPAR"), "7");
        // Queued from inside the movement dialog's handler, so it is waiting before RIFERIMENTO
        // opens the list.
        modals().then<gui::ListDialog>([&](gui::ListDialog &list) {
            listTitle = list.windowTitle();
            firstItem = list.grid()->cellText(0);
            credit = list.grid()->cellText(1);
            paid = list.grid()->cellText(2);
            balance = list.grid()->cellText(3);
            for (int column = 0; column < 4; ++column)
                widths.push_back(list.grid()->view()->horizontalHeader()->sectionSize(column));
            list.choose();
        });
        button(dialog, "RIFERIMENTO")->click();
        // Read after the item is chosen: the open balance, 1000.00 - 300.00 - 200.00 = 500,00.
        received = field(dialog, "AINCASSO")->text().trimmed();
        // Typed in lower case; the stored site is "VIA ROMA".
        type(field(dialog, "AMURDES"), "via roma");
        button(dialog, "&SALVA")->click();
    });
    press(window, Qt::Key_F1);

    EXPECT_EQ(title, "Nuovo Movimento Mureno");
    EXPECT_FALSE(creditField) << "no amount charged is typed here";
    EXPECT_EQ(typePicture, "");
    EXPECT_EQ(listTitle, "Partite Aperte - ROSSI");
    EXPECT_EQ(firstItem, "Mur.        05/VI del 15-03-2011");
    EXPECT_EQ(credit, "1.000,00  ");
    EXPECT_EQ(paid, "500,00  ");
    EXPECT_EQ(balance, "500,00  ");
    EXPECT_EQ(widths, (std::vector<int>{330, 120, 120, 120}));
    EXPECT_EQ(received, "500,00");
    ASSERT_EQ(boxesSince(messages).size(), 1u);
    EXPECT_EQ(boxesSince(messages)[0].text, "Movimento Mureno Salvato !");
    const std::vector<StoredRow> rows = storedRows();
    ASSERT_EQ(rows.size(), 4u);
    const StoredRow &saved = rows.back();
    EXPECT_EQ(saved.link, "");
    EXPECT_EQ(saved.type, "L");
    EXPECT_EQ(saved.number, 5);
    EXPECT_EQ(saved.letter, "VI");
    EXPECT_EQ(saved.site, "VIA ROMA");
    EXPECT_EQ(saved.charged, 0);
    EXPECT_EQ(saved.received, 500.00);
    // The new 500.00 receipt matches the item, bringing its balance to 0.
    EXPECT_EQ(accounts::partyOpenItems(book(), 7)->front().balance(), 0);
}

TEST_F(JobAccounting, AChargeChangedHereKeepsItsAmountAndItsMark)
{
    addCharge(7, "ROSSI", 5, day("15-03-2011"), "VIA ROMA", 1000.00);
    framework::ListWindow *window = activate(jobs::MMUR2_BRW(0, {}));
    ASSERT_TRUE(window);
    modals().answerEveryBox("OK");
    QString title;
    modals().then([&](QWidget &dialog) {
        title = dialog.windowTitle();
        type(field(dialog, "AINCASSO"), "100");
        // The trailing spaces are typed too; the stored site is trimmed.
        type(field(dialog, "AMURDES"), "PIAZZA  "); // over "VIA ROMA"
        button(dialog, "&AGGIORNA")->click();
    });
    press(window, Qt::Key_F2);
    EXPECT_EQ(title, "Modifica Movimento Mureno") << "a charge opens in the mode asked for";
    std::vector<StoredRow> rows = storedRows();
    ASSERT_EQ(rows.size(), 1u);
    // The amount charged and the "X" mark survive the change; only the receipt amount and the site
    // change.
    EXPECT_EQ(rows[0].link, "X");
    EXPECT_EQ(rows[0].charged, 1000.00);
    EXPECT_EQ(rows[0].received, 100.00);
    EXPECT_EQ(rows[0].site, "PIAZZA");

    // F3 opens the dialog whose "&CANCELLA" deletes the row.
    modals().then([&](QWidget &dialog) { button(dialog, "&CANCELLA")->click(); });
    press(window, Qt::Key_F3);
    EXPECT_TRUE(storedRows().empty()) << "a charge can be deleted here";
}

TEST_F(JobAccounting, ReferenceTexts)
{
    // Each case is written as one CONTAMUR record, then read back in the same order.
    struct Case
    {
        const char *type;
        int number;
        const char *letter;
        const char *date;
        const char *first;
        const char *second;
        const char *reference;
    } cases[] = {
        {"L", 5, "VI", "15-03-2011", "", "", "Mur. 05/VI del 15-03-2011"},
        {"L", 1234, "", "15-03-2011", "", "", "Mur. 1234 del 15-03-2011"},
        {"", 0, "", "", "ACCONTO", "CONTANTI", "ACCONTO CONTANTI"},
        {"B", 120, "X", "01-02-2011", "SALDO", "", "B 120/X del 01-02-2011 - SALDO"},
    };
    for (const Case &c : cases)
        addRecord("CONTAMUR", {{"DOCTIPO", c.type},
                               {"DOCNUM", c.number},
                               {"DOCLET", c.letter},
                               {"DOCDEL", day(c.date)},
                               {"DES1", c.first},
                               {"DES2", c.second}});
    table::WorkArea area;
    ASSERT_EQ(area.open("CONTAMUR", false), table::OpenResult::Opened);
    area.goTop();
    for (const Case &c : cases) {
        EXPECT_EQ(jobs::MUR_INF(area), c.reference);
        area.skip();
    }

    std::vector<accounts::OpenItem> items(2);
    items[0].type = "L";
    items[0].number = 5;
    items[0].letter = "VI";
    items[0].date = day("15-03-2011");
    items[1].type = "B";
    items[1].number = 1234;
    items[1].date = day("01-02-2011");
    // CNT_INF pads with more spaces than MUR_INF and groups thousands: 1234 shows as "1.234".
    EXPECT_EQ(jobs::CNT_INF(items, 0), "Mur.        05/VI del 15-03-2011");
    EXPECT_EQ(jobs::CNT_INF(items, 1), "B     1.234 del 01-02-2011");
}

TEST_F(JobAccounting, SiteFilterTitlesAndTotalsOverWhatTheWindowShows)
{
    addCharge(7, "ROSSI", 1, day("05-03-2011"), "VIA ROMA", 1000.00);
    addReceipt(7, "ROSSI", day("20-03-2011"), 300.00, 1, day("05-03-2011"), "VIA ROMA");
    addCharge(7, "ROSSI", 2, day("06-03-2011"), "PIAZZA \"DUOMO\"", 500.00);
    addCharge(8, "BIANCHI", 1, day("07-03-2011"), "VIA VENETO", 200.00);
    modals().answerEveryBox("OK");

    // The title shown is "CONTABILITA' MURENO", not the text passed in.
    framework::ListWindow *all = activate(jobs::MMUR2_BRW(-1, "TUTTE LE CONTABILITA' MURENO"));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->windowTitle(), "CONTABILITA' MURENO");
    // "via" is shown upper case and matches VIA ROMA (charge and receipt) and VIA VENETO: 3 rows.
    // Totals: credit 1000 + 200 = 1200, received 300, balance 900.
    filterOnSite(all, "via");
    EXPECT_EQ(all->windowTitle(), "CONTABILITA' MURENO - Filtro: VIA");
    EXPECT_EQ(shownRows(all), 3);
    std::size_t mark = modals().seen.size();
    jobs::MMUR_TGN(all->record());
    ASSERT_EQ(boxesSince(mark).size(), 1u);
    EXPECT_EQ(boxesSince(mark)[0].caption, "Mureno");
    EXPECT_EQ(boxesSince(mark)[0].text,
              "RIEPILOGO CONTABILITA' DEI MURENO:\n\nTOTALE CREDITO:  € 1.200,00\n\n"
              "TOTALE RISCOSSO: € 300,00\n\nSALDO: € 900,00");
    filterOnSite(all, "");
    EXPECT_EQ(all->windowTitle(), "CONTABILITA' MURENO");
    EXPECT_EQ(shownRows(all), 4);

    // The trailing spaces of "ROSSI   " don't reach the title.
    framework::ListWindow *one = activate(jobs::MMUR2_BRW(7, "ROSSI   "));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->windowTitle(), "CONTABILITA' MURENO: [7] ROSSI");
    EXPECT_EQ(shownRows(one), 3);
    // The quote in the site is kept both in the match and in the title; filtered, the title turns
    // to "SCHEDA CONTABILE".
    filterOnSite(one, "PIAZZA \"D");
    EXPECT_EQ(one->windowTitle(), "SCHEDA CONTABILE MURENO: [7] ROSSI - Filtro: PIAZZA \"D");
    EXPECT_EQ(shownRows(one), 1);
    filterOnSite(one, "");
    // Cleared on one customer, the title carries the balance: 1500.00 credit - 300.00 received =
    // 1.200,00.
    EXPECT_EQ(one->windowTitle(), "SCHEDA CONTABILE MURENO: [7] ROSSI - SALDO € 1.200,00");
    EXPECT_EQ(shownRows(one), 3);
    mark = modals().seen.size();
    jobs::MMUR_TGN(one->record());
    ASSERT_EQ(boxesSince(mark).size(), 1u);
    EXPECT_EQ(boxesSince(mark)[0].text,
              "CLIENTE: 7\nROSSI\n\nTOTALE CREDITO:  € 1.500,00\n\n"
              "TOTALE RISCOSSO: € 300,00\n\nSALDO: € 1.200,00");

    // "&ANNULLA" changes nothing.
    modals().then([](QWidget &dialog) {
        QTest::keyClicks(QApplication::focusWidget(), "VIA");
        button(dialog, "&ANNULLA")->click();
    });
    jobs::MMUR_FIL(one->record());
    EXPECT_EQ(shownRows(one), 3);
}

// Worked case: ROSSI owes 1000.00 - (250.50 + 0.01) = 749.49; BIANCHI paid all 200.00 and is left
// out; VERDI's charge of 99.99 is dated 30 days ahead.
TEST_F(JobAccounting, SummaryByCustomerLeavesOutSettledCustomers)
{
    const xbase::Date future = xbase::Date::today().addDays(30);
    addCharge(7, "ROSSI", 1, day("05-03-2011"), "VIA ROMA", 1000.00);
    addReceipt(7, "ROSSI", day("20-03-2011"), 250.50, 1, day("05-03-2011"), "VIA ROMA");
    addReceipt(7, "ROSSI", day("21-03-2011"), 0.01);
    addCharge(8, "BIANCHI", 1, day("07-03-2011"), "VIA VENETO", 200.00);
    addReceipt(8, "BIANCHI", day("08-03-2011"), 200.00);
    addCharge(9, "VERDI", 1, future, "CORSO", 99.99);
    // A typed row with an amount charged counts no charge.
    addRecord("CONTAMUR", {{"CODCLI", 9}, {"DESCLI", "VERDI"}, {"DATAREG", future}, {"TOTDOC", 5.0}});

    PrintedListReport printed =
        captureListReport([] { EXPECT_TRUE(jobs::RMUR2_PA(framework::Period::startingToday())); });
    EXPECT_EQ(printed.titles.value(0),
              "RIEPILOGO CONTABILITA' MURENO AL " + xbase::dtoc(xbase::Date::today()));
    EXPECT_EQ(printed.columns,
              (QStringList{"Nominativo", "Totale Mureno €", "Riscossioni €", "SALDO €"}));
    EXPECT_EQ(printed.widths, (std::vector<int>{40, 12, 12, 12}));
    const std::vector<QStringList> expected{{"ROSSI", "1000.00", "250.51", "749.49"},
                                            {"VERDI", "99.99", "0.00", "99.99"}};
    EXPECT_EQ(printed.rows, expected);

    // Restricted to March 2011, VERDI's future-dated charge falls outside and only ROSSI remains.
    printed = captureListReport([] { EXPECT_TRUE(jobs::RMUR2_PA(monthPeriod(3, 2011))); });
    EXPECT_EQ(printed.titles.value(0), "RIEPILOGO CONTABILITA' MURENO DEL MESE DI MARZO 2011");
    EXPECT_EQ(printed.rows, (std::vector<QStringList>{{"ROSSI", "1000.00", "250.51", "749.49"}}));
}

TEST_F(JobAccounting, CardOfAMonthThenTheSiteFilterOverEveryMonth)
{
    addCharge(7, "ROSSI", 1, day("05-03-2011"), "VIA ROMA", 1000.00);
    addReceipt(7, "ROSSI", day("20-03-2011"), 250.50, 1, day("05-03-2011"), "VIA ROMA");
    addCharge(7, "ROSSI", 2, day("10-02-2011"), "PIAZZA", 400.00);
    addReceipt(8, "BIANCHI", day("21-03-2011"), 5.00);
    // March 2011 shows charge 1 (1000.00) and its 250.50 receipt, balance 749,50; BIANCHI's March
    // receipt belongs to another customer and stays off the card.
    framework::ListWindow *card = activate(jobs::SMUR2_BRW(7, "ROSSI", monthPeriod(3, 2011)));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->windowTitle(), "SCHEDA CONTABILE MURENO: [7] ROSSI - SALDO € 749,50");
    EXPECT_EQ(shownRows(card), 2);

    // Over every month, February's 400.00 charge adds a row: 749.50 + 400.00 = 1.149,50.
    filterOnSite(card, "");
    EXPECT_EQ(card->windowTitle(), "SCHEDA CONTABILE MURENO: [7] ROSSI - SALDO € 1.149,50");
    EXPECT_EQ(shownRows(card), 3);

    // A new receipt takes the card's customer and leaves the title as it was.
    modals().answerEveryBox("OK");
    bool codeReadOnly = false;
    QString code;
    modals().then([&](QWidget &dialog) {
        codeReadOnly = field(dialog, "ASRCPAR")->isReadOnly();
        code = field(dialog, "ASRCPAR")->text().trimmed();
        type(field(dialog, "ADATAREG"), "25032011");
        type(field(dialog, "AINCASSO"), "49,50");
        button(dialog, "&SALVA")->click();
    });
    press(card, Qt::Key_F1);
    EXPECT_TRUE(codeReadOnly);
    EXPECT_EQ(code, "7");
    EXPECT_EQ(card->windowTitle(), "SCHEDA CONTABILE MURENO: [7] ROSSI - SALDO € 1.149,50");
    // The new 49,50 receipt makes 4 rows, while the title balance is not recomputed.
    EXPECT_EQ(shownRows(card), 4);

    // Enter on an open item closes the list and changes nothing.
    QString listTitle;
    modals().then<gui::ListDialog>([&](gui::ListDialog &list) {
        listTitle = list.windowTitle();
        QTest::keyClick(list.grid()->view(), Qt::Key_Return);
    });
    QToolButton *partite = barButton(card, "Partite Aperte Contabilita' Mureno");
    ASSERT_TRUE(partite);
    EXPECT_EQ(partite->text().trimmed(), "Partite");
    partite->click();
    QApplication::processEvents();
    EXPECT_EQ(listTitle, "Partite Aperte - ROSSI");
    // 4 rows from setup plus the new receipt; pressing Enter on the item stored nothing.
    EXPECT_EQ(storedRows().size(), 5u);
    EXPECT_EQ(card->windowTitle(), "SCHEDA CONTABILE MURENO: [7] ROSSI - SALDO € 1.149,50");

    ASSERT_TRUE(barButton(card, "Totale Contabilita' Mureno"));
    ASSERT_TRUE(barButton(card, "Filtro Cantiere"));
}

TEST_F(JobAccounting, ListPrintsWithTheSiteAndTheirReportFlags)
{
    addCharge(7, "ROSSI", 1, day("05-03-2011"), "VIA ROMA", 1000.00);
    struct Seen
    {
        QStringList columns;
        std::vector<int> widths;
        bool separator = false;
        bool pageTotal = false;
        QStringList firstRow;
    } seen;
    // Replaces the printing with a capture; seen is reset on each call so the second print doesn't
    // add to the first, and returning true reports success.
    framework::setListReportRunner([&](framework::ListReport &report) {
        seen = {};
        for (const auto &column : report.columns) {
            seen.columns << column.title;
            seen.widths.push_back(column.width);
        }
        seen.separator = report.separator;
        seen.pageTotal = report.pageTotal;
        report.goTop();
        for (const auto &column : report.columns)
            seen.firstRow << (column.number ? QString::number(column.number(), 'f', 2) : column.data());
        return true;
    });
    framework::ListWindow *window = activate(jobs::MMUR2_BRW(0, {}));
    ASSERT_TRUE(window);
    EXPECT_TRUE(framework::callListPrint(window->record(), true));
    EXPECT_EQ(seen.columns, (QStringList{"Data Reg.", "Nominativo", "Credito €", "Incasso €",
                                         "Cantiere", "Riferimento"}));
    EXPECT_EQ(seen.widths, (std::vector<int>{9, 35, 10, 10, 20, 30}));
    EXPECT_TRUE(seen.separator);
    EXPECT_FALSE(seen.pageTotal);
    // The reference shows "VI" from the charge's site "VIA ROMA".
    EXPECT_EQ(seen.firstRow, (QStringList{"05-03-2011", "ROSSI", "1000.00", "0.00", "VIA ROMA",
                                          "Mur. 01/VI del 05-03-2011"}));

    framework::ListWindow *card =
        activate(jobs::SMUR2_BRW(7, "ROSSI", framework::Period::startingToday()));
    ASSERT_TRUE(card);
    EXPECT_TRUE(framework::callListPrint(card->record(), true));
    EXPECT_EQ(seen.columns, (QStringList{"Data Reg.", "Descrizione", "Credito €", "Incasso €",
                                         "Cantiere", "Riferimento"}));
    EXPECT_EQ(seen.widths, (std::vector<int>{8, 32, 10, 10, 20, 30}));
    EXPECT_FALSE(seen.separator) << "the report's default";
    EXPECT_TRUE(seen.pageTotal) << "the report's default";
}

TEST_F(JobAccounting, TheFourMenuEntriesAreRegistered)
{
    // The four entries must be found by these exact names after registration.
    jobs::registerEntries();
    for (const char *entry : {"MMUR_BRW", "SMUR_BRW", "RMUR_PA", "DEL_MUR"})
        EXPECT_TRUE(framework::hasEntry(QString::fromLatin1(entry))) << entry;
}
