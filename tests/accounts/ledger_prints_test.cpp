#include "ledger_window_fixture.h"

#include "accounts/ledger_windows.h"
#include "masterdata/recorded_prints.h"

namespace {

// What the list print handed to the report builder.
struct SeenReport
{
    QStringList titles;
    QStringList columns;
    std::vector<bool> gridLines;
    bool join = false, grid = false, separator = false, pageTotal = false;
};

} // namespace

class LedgerPrints : public LedgerWindowTest
{
protected:
    void SetUp() override
    {
        LedgerWindowTest::SetUp();
        framework::setListReportRunner([this](framework::ListReport &report) {
            seen.titles = report.titles;
            for (const auto &column : report.columns) {
                seen.columns << column.title;
                seen.gridLines.push_back(column.gridLine);
            }
            seen.join = report.join;
            seen.grid = report.grid;
            seen.separator = report.separator;
            seen.pageTotal = report.pageTotal;
            return framework::runWithReportBuilder(report);
        });
    }

    SeenReport seen;
    RecordedPrints prints;
};

TEST_F(LedgerPrints, MovementsPrintOnlyJoinedLinesAndTotalsToTheCent)
{
    addLedgerRow(customers(), "X", "01-03-2011", 7, "ROSSI", 1000.10, 0);
    addLedgerRow(customers(), "", "02-03-2011", 7, "ROSSI", 0, 400.05);
    addLedgerRow(customers(), "", "03-03-2011", 8, "BIANCHI", 0.01, 0.02);
    framework::ListWindow *window = activate(accounts::openMovements(customers(), {}));
    ASSERT_TRUE(window);
    window->grid()->goBottom();
    const std::uint32_t before = window->record().area()->recordNumber();
    EXPECT_TRUE(framework::callListPrint(window->record(), false));

    EXPECT_EQ(seen.titles, QStringList{"MOVIMENTI CLIENTI"});
    EXPECT_EQ(seen.columns,
              (QStringList{"Data Reg.", "Nominativo", "Credito €", "Incasso €", "Riferimento"}));
    EXPECT_TRUE(seen.join);
    EXPECT_FALSE(seen.grid);
    EXPECT_FALSE(seen.separator);
    EXPECT_TRUE(seen.pageTotal) << "the running totals close every page";
    const QStringList texts = prints.texts();
    EXPECT_TRUE(texts.contains("1.000,11")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("400,07"));
    EXPECT_TRUE(texts.contains("BIANCHI"));
    EXPECT_EQ(window->record().area()->recordNumber(), before);
}
