/*
 * Tests the supplier-order summary: which orders a period and an accepted-or-pending choice
 * select, the report's columns and first row, and the dialog that starts it. SetUp saves orders 9
 * to 12 on four March dates, each with a goods line and a labour line, and marks the second and
 * fourth accepted. Reports are read back either through captureListReport or through a runner
 * installed with setListReportRunner; TearDown resets the runner to empty.
 */
#include "costed_fixture.h"

#include "documents/costed_summary.h"
#include "documents/ordfor.h"
#include "framework/list_report.h"
#include "platform/gui/dialog.h"
#include "support/list_report_capture.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

using documents::supplierOrder;

class CostedSummaryTest : public CostedTest
{
protected:
    void SetUp() override
    {
        CostedTest::SetUp();
        // Orders 9 to 12: dated 1, 10, 20 and 31 March; 10 and 31 accepted.
        const char *dates[] = {"01-03-2026", "10-03-2026", "20-03-2026", "31-03-2026"};
        for (int i = 0; i < 4; ++i) {
            // Order i carries goods of 100 × (i + 1) plus 10 of labour, all at 22%. The totals are
            // therefore 134,20, 256,20, 378,20 and 500,20 for orders 9 to 12.
            documents::DocumentState state =
                newDocument(supplierOrder(), 4, day(dates[i]),
                            {costed("", "MERCE", 22, 1, 100.0 * (i + 1), 0),
                             costed("", "POSA", 22, 1, 10, 0, true)});
            // The flag is true for i = 1 and i = 3, which marks orders 10 and 12 as accepted.
            state.buffers.set("AFATTO", i % 2 == 1);
            state.buffers.set("AORDDES", QStringLiteral("RIF %1").arg(i + 1));
            EXPECT_EQ(saveCosted(supplierOrder(), 1, state), documents::SaveOutcome::Saved);
        }
    }
    void TearDown() override
    {
        framework::setListReportRunner({});
        CostedTest::TearDown();
    }
};

TEST_F(CostedSummaryTest, ThePeriodAndTheTypeChooseTheOrdersAndTheTitle)
{
    struct Case
    {
        bool period;
        const char *from;
        const char *to;
        bool accepted;
        const char *title;
        std::vector<QString> numbers;
        double total;
    };
    for (const Case &c : {
             // Without a period, every order of the chosen type is taken: the pending ones are 9
             // and 11.
             Case{false, "", "", false,
                  "Riepilogo Generale Ordini Fornitori - Ordini Fornitori da confermare",
                  {"9.00", "11.00"}, 134.2 + 378.2},
             Case{false, "", "", true,
                  "Riepilogo Generale Ordini Fornitori - Ordini Fornitori confermati",
                  {"10.00", "12.00"}, 256.2 + 500.2},
             // Both ends included.
             Case{true, "10-03-2026", "31-03-2026", true,
                  "Riepilogo dal 10-03-2026 al 31-03-2026 - Ordini Fornitori confermati",
                  {"10.00", "12.00"}, 256.2 + 500.2},
             Case{true, "02-03-2026", "30-03-2026", false,
                  "Riepilogo dal 02-03-2026 al 30-03-2026 - Ordini Fornitori da confermare",
                  {"11.00"}, 378.2},
         }) {
        documents::SummaryChoice choice;
        choice.period = c.period;
        choice.from = day(c.from);
        choice.to = day(c.to);
        choice.accepted = c.accepted;
        const PrintedListReport printed =
            captureListReport([&] { documents::printSummary(supplierOrder().summary, choice); });
        EXPECT_EQ(printed.titles.value(0), QString::fromUtf8(c.title));
        std::vector<QString> numbers;
        for (const QStringList &row : printed.rows)
            numbers.push_back(row.value(3));
        EXPECT_EQ(numbers, c.numbers) << c.title;
        // The report's total for the "Totale Ord." column is compared with a 0.001 tolerance,
        // since it is a sum of doubles.
        EXPECT_NEAR(printed.totals.at("Totale Ord."), c.total, 0.001) << c.title;
    }
}

TEST_F(CostedSummaryTest, TheReportHasTheOrdersColumnsAndTheSupplierOnFourLines)
{
    // A default choice, with no fields set.
    documents::SummaryChoice choice;
    const PrintedListReport printed =
        captureListReport([&] { documents::printSummary(supplierOrder().summary, choice); });
    EXPECT_EQ(printed.columns, (QStringList{"Data Ord.", "Nominativo", "Descrizione", "Ord. N.",
                                            "Importo", "Imposta", "Totale Ord."}));
    ASSERT_FALSE(printed.rows.empty());
    // Labour counts in the order's taxable: 100,00 + 10,00, VAT 24,20.
    EXPECT_EQ(printed.rows[0], (QStringList{"01-03-2026", "FERRAMENTA SPA|VIA MILANO 9|BERGAMO|",
                                            "RIF 1", "9.00", "110.00", "24.20", "134.20"}));
}

TEST_F(CostedSummaryTest, TheDialogConfirmsItsChoicesAndExitPrintsNothing)
{
    int reports = 0;
    QStringList title;
    // Replaces the report output: counts the runs and keeps the titles, returning true.
    framework::setListReportRunner([&](framework::ListReport &report) {
        ++reports;
        title = report.titles;
        return true;
    });
    // The handler runs when the summary dialog opens. It picks "Ordini confermati" and then
    // confirms.
    modals().then<gui::Dialog>([](gui::Dialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Riepilogo Ordini Fornitori"));
        for (QRadioButton *button : dialog.findChildren<QRadioButton *>())
            if (button->text() == QStringLiteral("Ordini confermati"))
                button->click();
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("&CONFERMA"))
                button->click();
    });
    EXPECT_TRUE(documents::OFR_RIEP());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(title.value(0),
              QStringLiteral("Riepilogo Generale Ordini Fornitori - Ordini Fornitori confermati"));

    // This time the dialog is left with ESCI. OFR_RIEP still returns true, and the count stays at
    // 1.
    modals().then<gui::Dialog>([](gui::Dialog &dialog) {
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("&ESCI"))
                button->click();
    });
    EXPECT_TRUE(documents::OFR_RIEP());
    EXPECT_EQ(reports, 1);
}

} // namespace
