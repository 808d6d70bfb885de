/*
 * Checks the job summary report. SetUp saves four one-line labour cards for two customers in March
 * and April, some marked completed and some open. The tests print the summary either directly from
 * a SummaryChoice or through the MUR_RIEP menu entry with its dialog answered. Each print is
 * captured as titles, column names, rows and named totals, and the tests match which cards are
 * listed, in what order, and what they add up to.
 */
#include "job_fixture.h"
#include "support/accessible_names.h"

#include "documents/costed_summary.h"
#include "jobs/job_summary.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/dialog.h"
#include "support/list_report_capture.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

class JobSummaryTest : public JobTest
{
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        // Rossi: 1 open in March, 2 completed in April; Bianchi: 1 completed, 2 open, both in
        // March. Each card is one labour line at 22 %.
        saved(1, "15-03-2026", "VIA ROMA", 100, false);
        saved(1, "16-04-2026", "CORSO PO", 200, true);
        saved(2, "17-03-2026", "VIA PO", 50.5, true);
        saved(2, "31-03-2026", "VIA MILANO", 10, false);
    }

    // Saves a card holding one labour line at the given amount with mark-up 0. AFATTO is set to
    // mark it completed or open. The site tells the cards apart in the report's third column.
    static void saved(int customer, const char *date, const char *site, double amount, bool done)
    {
        documents::DocumentState card =
            newCard(customer, day(date), 0, {labour("POSA", 1, amount)}, site);
        card.buffers.set("AFATTO", done);
        ASSERT_EQ(saveCard(1, card), documents::SaveOutcome::Saved);
    }

    // Answers the summary dialog: the type, then the customer at this list position (0: none).
    static void answer(const QString &type, int customerPosition)
    {
        modals().then<gui::Dialog>([type, customerPosition](gui::Dialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Riepilogo Mureno"));
            // Every control is expected to have an accessible name, and unnamedControls reports
            // those without one.
            EXPECT_EQ(unnamedControls(dialog), "");
            auto *customers = dialog.findChild<gui::ComboBox *>();
            ASSERT_NE(customers, nullptr);
            EXPECT_EQ(customers->accessibleName(), QStringLiteral("Seleziona Cliente"));
            QStringList offered;
            for (int i = 0; i < customers->count(); ++i)
                offered << customers->itemText(i);
            // The customers with a card, in name order, none preselected.
            EXPECT_EQ(offered, (QStringList{"BIANCHI SRL", "ROSSI MARIO"}));
            EXPECT_EQ(customers->currentIndex(), -1);
            for (QRadioButton *radio : dialog.findChildren<QRadioButton *>())
                if (radio->text() == type)
                    radio->click();
            // Position 1 is index 0, so 2 selects the second customer in name order.
            if (customerPosition > 0)
                customers->setCurrentIndex(customerPosition - 1);
            for (QPushButton *button : dialog.findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("&CONFERMA"))
                    button->click();
        });
    }
};

TEST_F(JobSummaryTest, PeriodStateAndCustomerChooseTheCardsTitleAndTotals)
{
    struct Case
    {
        bool period;
        const char *from;
        const char *to;
        bool completed;
        // A customer of 0 means no customer filter.
        double customer;
        const char *customerName;
        const char *title;
        std::vector<QString> sites;
        double total;
    };
    // Worked totals: customer 2's 50,50 becomes 61,61 with VAT, customer 1's 200,00 becomes
    // 244,00, 10,00 becomes 12,20 and 100,00 becomes 122,00.
    for (const Case &c : {
             // In the open March case VIA MILANO (31-03) is expected before VIA ROMA (15-03), so
             // customer 2's card comes first despite its later date. Customer 1's only completed
             // card falls in April, so the last case lists nothing.
             Case{false, "", "", true, 0, "",
                  "Riepilogo Generale Mureno - Mureno completati",
                  {"VIA PO", "CORSO PO"}, 61.61 + 244.00},
             Case{false, "", "", false, 2, "BIANCHI SRL",
                  "Riepilogo Generale Mureno - Mureno in corso - BIANCHI SRL",
                  {"VIA MILANO"}, 12.20},
             // Both ends included.
             Case{true, "15-03-2026", "31-03-2026", false, 0, "",
                  "Riepilogo dal 15-03-2026 al 31-03-2026 - Mureno in corso",
                  {"VIA MILANO", "VIA ROMA"}, 12.20 + 122.00},
             Case{true, "01-03-2026", "31-03-2026", true, 1, "ROSSI MARIO",
                  "Riepilogo dal 01-03-2026 al 31-03-2026 - Mureno completati - ROSSI MARIO",
                  {}, 0},
         }) {
        documents::SummaryChoice choice;
        choice.period = c.period;
        choice.from = day(c.from);
        choice.to = day(c.to);
        // When accepted is true completed cards are chosen; when false, open ones.
        choice.accepted = c.completed;
        choice.customer = c.customer;
        choice.customerName = QString::fromLatin1(c.customerName);
        const PrintedListReport printed =
            captureListReport([&] { documents::printSummary(jobs::jobSummary(), choice); });
        EXPECT_EQ(printed.titles.value(0), QString::fromLatin1(c.title));
        std::vector<QString> sites;
        for (const QStringList &row : printed.rows)
            sites.push_back(row.value(2));
        EXPECT_EQ(sites, c.sites) << c.title;
        const auto total = printed.totals.find(QStringLiteral("Totale Mureno"));
        // A missing "Totale Mureno" entry is read as 0, which the empty case needs.
        EXPECT_NEAR(total == printed.totals.end() ? 0 : total->second, c.total, 0.001) << c.title;
    }
}

// Nominativo joins the customer's four lines with '|', the fourth empty in both rows. Scheda N. is
// the card number: customer 2's completed card is its first and customer 1's is its second.
// Importo is 0.00 because the cards hold no materials, and VAT is 22 % of 50,50 = 11,11 and of
// 200,00 = 44,00.
TEST_F(JobSummaryTest, TheReportHasTheJobColumnsAndTheCustomerOnFourLines)
{
    documents::SummaryChoice choice;
    choice.accepted = true;
    const PrintedListReport printed =
        captureListReport([&] { documents::printSummary(jobs::jobSummary(), choice); });
    EXPECT_EQ(printed.columns, (QStringList{"Data Mur.", "Nominativo", "Cantiere", "Scheda N.",
                                            "Importo", "Manodopera", "Imposta", "Totale Mureno"}));
    ASSERT_EQ(printed.rows.size(), 2u);
    EXPECT_EQ(printed.rows[0], (QStringList{"17-03-2026", "BIANCHI SRL|VIA PO 2|TORINO|", "VIA PO",
                                            "1.00", "0.00", "50.50", "11.11", "61.61"}));
    EXPECT_EQ(printed.rows[1], (QStringList{"16-04-2026", "ROSSI MARIO|VIA ROMA 1|MILANO|",
                                            "CORSO PO", "2.00", "0.00", "200.00", "44.00", "244.00"}));
    // The column totals are 50,50 + 200,00 and 11,11 + 44,00.
    EXPECT_NEAR(printed.totals.at("Manodopera"), 250.50, 0.001);
    EXPECT_NEAR(printed.totals.at("Imposta"), 55.11, 0.001);
}

TEST_F(JobSummaryTest, TheMenuEntryAsksThenPrintsTheChosenCustomersCards)
{
    PrintedListReport printed = captureListReport([] {
        // Position 2 is customer 1 in name order, and of its cards only the March one is open.
        answer(QStringLiteral("Mureno in corso"), 2);
        EXPECT_TRUE(jobs::MUR_RIEP());
    });
    EXPECT_EQ(printed.titles.value(0),
              QStringLiteral("Riepilogo Generale Mureno - Mureno in corso - ROSSI MARIO"));
    ASSERT_EQ(printed.rows.size(), 1u);
    EXPECT_EQ(printed.rows[0].value(2), QStringLiteral("VIA ROMA"));

    // No customer chosen: every customer's.
    printed = captureListReport([] {
        // Position 0 leaves the list unselected, which prints every customer's completed cards.
        answer(QStringLiteral("Mureno completati"), 0);
        EXPECT_TRUE(jobs::MUR_RIEP());
    });
    EXPECT_EQ(printed.titles.value(0),
              QStringLiteral("Riepilogo Generale Mureno - Mureno completati"));
    EXPECT_EQ(printed.rows.size(), 2u);
}

} // namespace
