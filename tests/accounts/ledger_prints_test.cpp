/*
 * Tests the list print of the movements window and the open items summary print. SetUp swaps the
 * list report runner for a lambda that copies the report's titles, column titles, grid lines and
 * layout flags into seen and then passes the report on to the real report builder. The tests can
 * therefore check both what the report asked for and, through RecordedPrints, the texts that were
 * actually printed. Each test writes rows, triggers a print and then compares seen and
 * prints.texts().
 */
#include "ledger_window_fixture.h"

#include "accounts/ledger_summary.h"
#include "framework/period.h"
#include "accounts/ledger_windows.h"
#include "accounts/movcli.h"
#include "masterdata/recorded_prints.h"

namespace {

// What the list print handed to the report builder.
struct SeenReport
{
    // Filled by the runner lambda; only the first SetUp runner fills columns and gridLines, so
    // they stay empty in the summary test.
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
        // Set after the base SetUp, which resets the runner to empty; the lambda captures this, so
        // it must not outlive the fixture.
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
            // The report still runs, so RecordedPrints receives the printed texts.
            return framework::runWithReportBuilder(report);
        });
    }

    SeenReport seen;
    RecordedPrints prints;
};

// Credit totals 1000.10 + 0 + 0.01 = 1000.11 and receipts 0 + 400.05 + 0.02 = 400.07, so a sum
// that drifted off the cent would print a different string.
TEST_F(LedgerPrints, MovementsPrintOnlyJoinedLinesAndTotalsToTheCent)
{
    addLedgerRow(customers(), "X", "01-03-2011", 7, "ROSSI", 1000.10, 0);
    addLedgerRow(customers(), "", "02-03-2011", 7, "ROSSI", 0, 400.05);
    addLedgerRow(customers(), "", "03-03-2011", 8, "BIANCHI", 0.01, 0.02);
    framework::ListWindow *window = activate(accounts::openMovements(customers(), {}));
    ASSERT_TRUE(window);
    // Moves to the last row first, so the final check proves that the print puts the record
    // pointer back where it was.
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
    // Amounts print with "." for thousands and "," for decimals, as in "1.000,11".
    EXPECT_TRUE(texts.contains("1.000,11")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("400,07"));
    EXPECT_TRUE(texts.contains("BIANCHI"));
    EXPECT_EQ(window->record().area()->recordNumber(), before);
}

// Open balances: invoice 5 is 500 - 200 = 300, invoice 6 is 500 - 500 = 0 and is left out, and the
// credit note is -100 for BIANCHI.
TEST_F(LedgerPrints, TheSummaryPrintsOpenDocumentsAndTotalsOnlyThem)
{
    // Invoice 5 of 500,00 with 200,00 received; invoice 6 of 500,00 settled; a credit typed by
    // hand of 80,00 (not counted); a credit note of 100,00 of another customer.
    ASSERT_TRUE(accounts::AGG_CONT(1, "F", day("10-02-2011"), 5, "", 500.00, 7, "ROSSI",
                                   xbase::Date(), 0, "", 0));
    addTyped("F", 5, "", day("10-02-2011"), 7, 0, 200.00, "Acconto");
    ASSERT_TRUE(accounts::AGG_CONT(1, "F", day("11-02-2011"), 6, "", 500.00, 7, "ROSSI",
                                   xbase::Date(), 0, "", 0));
    addTyped("F", 6, "", day("11-02-2011"), 7, 0, 500.00, "Saldo");
    addTyped("", 9, "", day("12-02-2011"), 7, 80.00, 0, "Credito");
    ASSERT_TRUE(accounts::AGG_CONT(1, "N", day("15-03-2011"), 2, "", 100.00, 8, "BIANCHI",
                                   xbase::Date(), 0, "", 0));

    // Replaces the fixture's runner so that preview is switched off before the builder runs; this
    // runner does not record columns.
    framework::setListReportRunner([this](framework::ListReport &report) {
        seen.titles = report.titles;
        seen.join = report.join;
        seen.grid = report.grid;
        seen.separator = report.separator;
        seen.pageTotal = report.pageTotal;
        report.preview = false;
        return framework::runWithReportBuilder(report);
    });
    // The period starts today, which covers the February and March 2011 documents.
    EXPECT_TRUE(accounts::printSummary(customers(), framework::Period::startingToday()));
    EXPECT_EQ(seen.titles, QStringList{"RIEPILOGO PARTITE APERTE CLIENTI AL " +
                                       xbase::dtoc(xbase::Date::today())});
    EXPECT_TRUE(seen.join);
    EXPECT_TRUE(seen.separator);
    EXPECT_FALSE(seen.pageTotal);

    const QStringList texts = prints.texts();
    EXPECT_TRUE(texts.contains("N.C. N.        02 del 15-03-2011")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Fatt. N.        05 del 10-02-2011"));
    EXPECT_FALSE(texts.contains("Fatt. N.        06 del 11-02-2011")) << "settled";
    EXPECT_EQ(texts.count("ROSSI"), 1) << "the typed credit's item has balance 0";
    // BIANCHI, customer 8, must be printed before ROSSI, customer 7.
    EXPECT_LT(texts.indexOf("BIANCHI"), texts.indexOf("ROSSI"));
    EXPECT_TRUE(texts.contains("-100,00"));
    // The 300,00 is invoice 5's open balance.
    EXPECT_TRUE(texts.contains("300,00"));
    // Totals of the printed lines: credit 400,00, received 200,00, balance 200,00.
    EXPECT_TRUE(texts.contains("400,00"));
    // Totals: credit 500 - 100 = 400, received 200, balance 300 - 100 = 200, so 200,00 appears
    // once as a line and twice as totals.
    EXPECT_EQ(texts.count("200,00"), 3) << "received on invoice 5, the received and balance totals";
}

// The only row is dated February 2011, so a March 2011 period finds no open items.
TEST_F(LedgerPrints, AnEmptyPeriodSaysSoAndPrintsNothing)
{
    addTyped("F", 5, "", day("10-02-2011"), 7, 0, 200.00, "Acconto");
    modals().answerEveryBox("OK");
    // Baseline count, so that boxesSince only returns the boxes raised by printSummary.
    const std::size_t messages = modals().seen.size();
    framework::Period march = framework::Period::startingToday();
    // A single month, March of 2011.
    march.NPER = framework::Period::Month;
    march.AMESE = 3;
    march.AANNO = 2011;
    EXPECT_FALSE(accounts::printSummary(customers(), march));
    ASSERT_EQ(boxesSince(messages).size(), 1u);
    EXPECT_EQ(boxesSince(messages)[0].text, "Nessuna Partita Aperta !");
    EXPECT_EQ(boxesSince(messages)[0].caption, "Riepilogo Partite Aperte");
    // No print device was used at all.
    EXPECT_TRUE(prints.devices.empty());
}
