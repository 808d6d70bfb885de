/*
 * Tests the list of customers with jobs, the choice of whether to preselect a customer as read
 * from the settings file, and the customer picker dialog. It also tests the site filter, its
 * prompt and the window titles built from it. Each dialog is driven through modals(). A handler
 * queued with then() runs on the next dialog that opens, so it has to be queued before the call
 * that opens that dialog.
 */
#include "jobs/job_customers.h"
#include "jobs/site_filter.h"

#include "framework/config_file.h"
#include "jobs_fixture.h"
#include "platform/gui/combo_box.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class JobCustomersTest : public JobsTest
{
protected:
    // Writes the settings file to the test folder with C_RAG1 always set. C_MURSEL is added only
    // when a value is given, so std::nullopt produces a file that lacks the key.
    void writeSettings(std::optional<bool> mursel)
    {
        framework::ConfigFile::Values values{{QStringLiteral("C_RAG1"), QStringLiteral("DITTA")}};
        if (mursel)
            values[QStringLiteral("C_MURSEL")] = xbase::Value(*mursel);
        QString error;
        ASSERT_TRUE(framework::ConfigFile::write(folder(), values, &error)) << error.toStdString();
    }
};

// Customer 7 has two jobs but is listed once. Customers 3 and 9 share a name and are both listed,
// because entries are told apart by code. The MURENO record of customer 5 must not appear.
TEST_F(JobCustomersTest, EveryCustomerWithAJobOnceInNameOrder)
{
    addJob(7, "VERDI LUCA", 1, day("10-01-2011"), "VIA ROMA");
    addJob(3, "BIANCHI ANNA", 1, day("11-01-2011"), "PIAZZA");
    addJob(7, "VERDI LUCA", 2, day("12-01-2011"), "VIA MILANO");
    addJob(9, "BIANCHI ANNA", 1, day("13-01-2011"), "CORSO"); // same name, another customer
    addRecord("MURENO", {{"CODCLI", 5}, {"DESCLI", QStringLiteral("ROSSI")}}, true);

    const auto customers = jobs::jobCustomers();
    ASSERT_TRUE(customers);
    std::vector<std::pair<int, QString>> seen;
    for (const jobs::JobCustomer &customer : *customers)
        seen.emplace_back(int(customer.code), customer.name);
    const std::vector<std::pair<int, QString>> expected{
        {3, "BIANCHI ANNA"}, {9, "BIANCHI ANNA"}, {7, "VERDI LUCA"}};
    EXPECT_EQ(seen, expected);
}

TEST_F(JobCustomersTest, PreselectionWithoutSettingsFileOrWhenAsked)
{
    // With no settings file at all, preselection is wanted; once the file exists, only a true
    // C_MURSEL turns it on.
    EXPECT_TRUE(jobs::wantsPreselection(folder())) << "no CONFIG.MEM";
    writeSettings(std::nullopt);
    EXPECT_FALSE(jobs::wantsPreselection(folder())) << "a file without C_MURSEL";
    writeSettings(false);
    EXPECT_FALSE(jobs::wantsPreselection(folder()));
    writeSettings(true);
    EXPECT_TRUE(jobs::wantsPreselection(folder()));
}

TEST_F(JobCustomersTest, PreselectionOffOpensForEveryCustomerWithoutAsking)
{
    writeSettings(false);
    // Only the fourth string is checked against the dialog elsewhere, as the label of the
    // all-customers entry; the first is the window title.
    const auto chosen = jobs::preselectCustomer({QStringLiteral("CONTABILITA' MURENO"),
                                                 QStringLiteral("MMUR_ICO"), {},
                                                 QStringLiteral("TUTTE LE CONTABILITA' MURENO")});
    ASSERT_TRUE(chosen);
    // Code -1 is the all-customers choice. modals().done() proves no dialog opened, so
    // preselection off never asks.
    EXPECT_EQ(chosen->code, -1);
    EXPECT_TRUE(modals().done());
}

TEST_F(JobCustomersTest, PreselectionListsAllFirstThenTheCustomers)
{
    addJob(7, "VERDI LUCA", 1, day("10-01-2011"), "VIA ROMA");
    addJob(3, "BIANCHI ANNA", 1, day("11-01-2011"), "PIAZZA");
    QStringList entries;
    QString title;
    // Starts at -2, an index the combo never reports, so reading 0 later proves the dialog itself
    // picked the first entry.
    int preselected = -2;
    QStringList heard;
    QString tiedLabel;
    modals().then([&](QWidget &dialog) {
        title = dialog.windowTitle();
        auto *list = dialog.findChild<gui::ComboBox *>();
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        preselected = list->currentIndex();
        // A screen reader hears the list by its label, the customer as its value.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(list);
        ASSERT_NE(accessible, nullptr);
        heard = {accessible->text(QAccessible::Name), accessible->text(QAccessible::Value)};
        for (QLabel *label : dialog.findChildren<QLabel *>())
            if (label->buddy() == list)
                tiedLabel = label->text();
        // Index 2 is VERDI LUCA, since the all entry comes first and BIANCHI ANNA sorts before
        // him.
        list->setCurrentIndex(2);
        // Clicking the button inside the handler closes the modal dialog, so preselectCustomer
        // returns the choice.
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QLatin1String("&CONFERMA"))
                button->click();
    });
    const auto chosen = jobs::preselectCustomer({QStringLiteral("CONTABILITA' MURENO"),
                                                 QStringLiteral("MMUR_ICO"), {},
                                                 QStringLiteral("TUTTE LE CONTABILITA' MURENO")});
    EXPECT_EQ(title, "CONTABILITA' MURENO");
    EXPECT_EQ(entries, (QStringList{"TUTTE LE CONTABILITA' MURENO", "BIANCHI ANNA", "VERDI LUCA"}));
    EXPECT_EQ(preselected, 0);
    EXPECT_EQ(heard, (QStringList{"SELEZIONA CLIENTE", "TUTTE LE CONTABILITA' MURENO"}));
    EXPECT_EQ(tiedLabel, "SELEZIONA CLIENTE");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->code, 7);
    EXPECT_EQ(chosen->name, "VERDI LUCA");
}

TEST_F(JobCustomersTest, EscGivesNothingAndAnEmptyListConfirmsNothing)
{
    addJob(7, "VERDI LUCA", 1, day("10-01-2011"), "VIA ROMA");
    // Esc closes the picker without a choice, so the result is empty.
    modals().then([](QWidget &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_FALSE(jobs::preselectCustomer({QStringLiteral("AGENDA MURENO"), QStringLiteral("MUR_ICO"),
                                          QStringLiteral("MUR_GET"),
                                          QStringLiteral("TUTTE LE SCHEDE MURENO")}));
    // This handler is consumed by the chooseCustomer dialog below, not by the one above.
    // Confirming its empty list still yields no customer.
    modals().then([](QWidget &dialog) {
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QLatin1String("&CONFERMA"))
                button->click();
    });
    EXPECT_FALSE(jobs::chooseCustomer({QStringLiteral("Elimina"), {}, {}, {}}, {}));
}

// ---- the site filter

TEST_F(JobCustomersTest, SiteFilterKeepsTheCustomersRowsBeginningWithTheText)
{
    addJob(7, "VERDI", 1, day("10-01-2011"), "VIA ROMA");
    addJob(7, "VERDI", 2, day("11-01-2011"), "VIALE \"ITALIA\"");
    addJob(7, "VERDI", 3, day("12-01-2011"), "PIAZZA VIA");
    addJob(8, "NERI", 1, day("13-01-2011"), "VIA ROMA");
    addJob(7, "VERDI", 4, day("14-01-2011"), "via roma");
    // Each case gives a customer code and a site prefix, with the rows expected in the table's
    // order 0. Customer 0 stands for every customer, and an empty site keeps every row of the
    // customer.
    struct Case
    {
        double customer;
        QString site;
        std::vector<int> numbers; // MURNUM of the rows shown, customer 8's as 80 + number
    } cases[] = {
        {7, "VIA", {1, 2}},
        {0, "VIA", {1, 2, 81}},
        {7, "", {1, 2, 3, 4}},
        {0, "", {1, 2, 3, 81, 4}},
        {0, "VIALE \"IT", {2}},
        {0, "VIA ROMA", {1, 81}},
        {0, "VIA ROMAX", {}},
    };
    table::WorkArea area;
    ASSERT_EQ(area.open("MURENO", false), table::OpenResult::Opened);
    area.setOrder(0);
    for (const Case &c : cases) {
        // A filter that refuses every row is set first. That way a case only passes if apply
        // replaces the current filter instead of adding to it.
        area.setFilter([](const table::WorkArea &) { return false; }); // replaced
        jobs::JobFilter{c.customer, c.site}.apply(area);
        std::vector<int> numbers;
        for (; !area.eof(); area.skip())
            numbers.push_back(int(area.value(u"MURNUM").number()) +
                              (area.value(u"CODCLI").number() == 8 ? 80 : 0));
        EXPECT_EQ(numbers, c.numbers) << c.customer << " " << c.site.toStdString();
    }
}

TEST(SiteFilterTitle, TheFilterPartFollowsTheBase)
{
    EXPECT_EQ(jobs::siteFilterTitle("AGENDA MURENO", "VIA"), "AGENDA MURENO - Filtro: VIA");
    // With an empty filter text the title is the base alone, with no " - Filtro:" part.
    EXPECT_EQ(jobs::siteFilterTitle("AGENDA MURENO", ""), "AGENDA MURENO");
    // The name's trailing spaces are dropped and the code is put in brackets before it.
    EXPECT_EQ("AGENDA MURENO: " + jobs::customerTitlePart(12, "ROSSI  "),
              "AGENDA MURENO: [12] ROSSI");
}

TEST_F(JobCustomersTest, SiteFilterPromptGivesTheTrimmedText)
{
    modals().then([](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Filtro Cantiere");
        // Types lower case with quotes into the focused field; the result comes back upper-cased
        // with the quotes unchanged.
        QTest::keyClicks(QApplication::focusWidget(), "via \"x\"");
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QLatin1String("&CONFERMA"))
                button->click();
    });
    EXPECT_EQ(jobs::askSiteFilter(), std::optional<QString>("VIA \"X\""));
    // Cancelling gives std::nullopt even though text was typed.
    modals().then([](QWidget &dialog) {
        QTest::keyClicks(QApplication::focusWidget(), "VIA");
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QLatin1String("&ANNULLA"))
                button->click();
    });
    EXPECT_EQ(jobs::askSiteFilter(), std::nullopt);
}

} // namespace
