/*
 * Tests the journal of both ledgers: how previousMonth proposes a period, and how journalEntries
 * merges customer and supplier rows in date order with amounts in cents. It also tests what
 * STA2_PNT and STA_PNT print. SetUp replaces the report runner with one that counts reports, keeps
 * the titles and layout flags, and turns preview off so the output lands in the recorded prints.
 */
#include "ledger_window_fixture.h"

#include "accounts/journal.h"
#include "accounts/movcli.h"
#include "masterdata/recorded_prints.h"
#include "platform/gui/date_picker.h"
#include "support/accessible_names.h"

#include <QToolButton>

using accounts::JournalPeriod;

TEST(JournalPeriodTest, ProposesTheWholePreviousMonth)
{
    // Covers January into the previous December, February in a leap year and a common year, the
    // 31st of a month into a 30-day April, and the turn of the century.
    const struct
    {
        const char *today, *start, *end;
    } cases[] = {
        {"15-01-2012", "01-12-2011", "31-12-2011"},
        {"10-03-2012", "01-02-2012", "29-02-2012"},
        {"10-03-2011", "01-02-2011", "28-02-2011"},
        {"31-05-2011", "01-04-2011", "30-04-2011"},
        {"01-01-2000", "01-12-1999", "31-12-1999"},
    };
    for (const auto &c : cases) {
        const JournalPeriod period = accounts::previousMonth(day(c.today));
        EXPECT_EQ(xbase::dtoc(period.start), c.start) << c.today;
        EXPECT_EQ(xbase::dtoc(period.end), c.end) << c.today;
    }
}

class Journal : public LedgerWindowTest
{
protected:
    void SetUp() override
    {
        LedgerWindowTest::SetUp();
        // The preview goes to the recorded printer instead.
        framework::setListReportRunner([this](framework::ListReport &report) {
            ++reports;
            titles = report.titles;
            join = report.join;
            grid = report.grid;
            separator = report.separator;
            pageTotal = report.pageTotal;
            report.preview = false;
            return framework::runWithReportBuilder(report);
        });
    }

    static JournalPeriod february() { return {day("01-02-2012"), day("29-02-2012")}; }

    // The printed texts from the column titles on.
    QStringList printedLines() const
    {
        const QStringList texts = prints.texts();
        // Only what follows the last column title is kept. If "Uscite €" is missing, indexOf gives
        // -1 and mid(0) returns the whole list.
        return texts.mid(texts.indexOf("Uscite €") + 1);
    }

    RecordedPrints prints;
    int reports = 0;
    QStringList titles;
    bool join = false, grid = false, separator = false, pageTotal = true;
};

TEST_F(Journal, BothLedgersInDateOrderCustomersFirstWithTotalsToTheCent)
{
    // Customer ledger: a receipt, the generated invoice row, a receipt that also carries a
    // credit, a row of March.
    addLedgerRow(customers(), "", "05-02-2012", 7, "FERRAMENTA SUD", 0, 300.00, 0, "Acconto fattura");
    // The invoice row comes from AGG_CONT rather than from the helper. It shows up as entry text
    // with 0 in both amounts.
    ASSERT_TRUE(accounts::AGG_CONT(1, "F", day("03-02-2012"), 5, "A", 1220.00, 7, "FERRAMENTA SUD",
                                   xbase::Date(), 0, "", 0));
    addLedgerRow(customers(), "", "20-02-2012", 8, "BIANCHI", 0.05, 100.10, 0, "Saldo");
    addLedgerRow(customers(), "", "01-03-2012", 8, "BIANCHI", 0, 999.00, 0, "Marzo");
    // Supplier ledger: a payment that also carries a debt, on the day of the customer receipt,
    // and a debt alone.
    addLedgerRow(suppliers(), "X", "05-02-2012", 4, "ACME", 500.00, 200.00, 1, "Pagamento");
    // The 0.004 rounds away to 0 cents. DELTA's 80,00 appears only inside the entry text.
    addLedgerRow(suppliers(), "X", "29-02-2012", 5, "DELTA", 80.00, 0.004, 2, "Merce");

    const auto entries = accounts::journalEntries(february());
    ASSERT_TRUE(entries);
    QStringList lines;
    for (const accounts::JournalEntry &entry : *entries)
        lines << QString("%1 %2 %3 | %4 | %5")
                     .arg(QChar(entry.kind))
                     .arg(xbase::dtoc(entry.registered))
                     .arg(entry.text)
                     .arg(entry.in)
                     .arg(entry.out);
    // The entries are in date order, with the customer entry ahead of the supplier one on the
    // shared day 05-02. The March row falls outside the period.
    EXPECT_EQ(lines, (QStringList{
                         "C 03-02-2012 F 05/A del 03-02-2012 - Tot.Doc. 1.220,00 - FERRAMENTA SUD | 0 | 0",
                         "C 05-02-2012 Acconto fattura  - FERRAMENTA SUD | 30000 | 0",
                         "F 05-02-2012 Pagamento  - ACME | 50000 | 20000",
                         "C 20-02-2012 Saldo  - BIANCHI | 10010 | 5",
                         "F 29-02-2012 Merce - Tot.Doc. 80,00 - DELTA | 0 | 0",
                     }))
        << lines.join('\n').toStdString();

    EXPECT_TRUE(accounts::STA2_PNT(february()));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(titles, QStringList{"PRIMA NOTA DAL 01-02-2012 AL 29-02-2012"});
    EXPECT_TRUE(join);
    EXPECT_TRUE(grid);
    EXPECT_TRUE(separator);
    EXPECT_FALSE(pageTotal);
    const QStringList printed = printedLines();
    // The receipt under "Entrate", "Uscite" blank; the invoice a text line with blank amounts.
    const int receipt = int(printed.indexOf("Acconto fattura  - FERRAMENTA SUD"));
    ASSERT_GE(receipt, 0) << printed.join('|').toStdString();
    EXPECT_EQ(printed.mid(receipt, 3),
              (QStringList{"Acconto fattura  - FERRAMENTA SUD", "300,00", "05-02-2012"}));
    const int invoice =
        int(printed.indexOf("F 05/A del 03-02-2012 - Tot.Doc. 1.220,00 - FERRAMENTA SUD"));
    ASSERT_GE(invoice, 0);
    // The invoice's text is followed directly by its date, with no amount cells between them.
    EXPECT_EQ(printed.value(invoice + 1), "05-02-2012") << "nothing printed for its amounts";
    EXPECT_TRUE(printed.contains("0,05"));
    // The totals, once at the end: 300,00 + 500,00 + 100,10 in, 200,00 + 0,05 out.
    EXPECT_EQ(printed.count("900,10"), 1);
    EXPECT_EQ(printed.count("200,05"), 1);
    // The invoice total is only ever part of a text, never a cell of its own.
    EXPECT_FALSE(printed.contains("1.220,00"));
    EXPECT_FALSE(printed.contains("Marzo  - BIANCHI"));
}

TEST_F(Journal, ZeroTotalsPrintAsZeroAndAnEmptyCustomerLedgerStillPrintsTheSuppliers)
{
    addLedgerRow(suppliers(), "X", "10-02-2012", 4, "ACME", 80.00, 0, 1, "Merce");
    EXPECT_TRUE(accounts::STA2_PNT(february()));
    const QStringList printed = printedLines();
    EXPECT_TRUE(printed.contains("Merce - Tot.Doc. 80,00 - ACME")) << printed.join('|').toStdString();
    // With only a document amount in the period, both totals print as 0,00.
    EXPECT_EQ(printed.count("0,00"), 2) << printed.join('|').toStdString();
}

TEST_F(Journal, APeriodWithoutRowsSaysSoAndPrintsNothing)
{
    addLedgerRow(customers(), "", "05-03-2012", 7, "ROSSI", 0, 300.00, 0, "Acconto");
    modals().answerEveryBox("OK");
    const std::size_t messages = modals().seen.size();
    // A period without rows returns false and shows one box, captioned with the report title, and
    // no report is run.
    EXPECT_FALSE(accounts::STA2_PNT(february()));
    ASSERT_EQ(boxesSince(messages).size(), 1u);
    EXPECT_EQ(boxesSince(messages)[0].text, "Nessun Movimento Trovato !");
    EXPECT_EQ(boxesSince(messages)[0].caption, "PRIMA NOTA DAL 01-02-2012 AL 29-02-2012");
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(prints.devices.empty());
}

TEST_F(Journal, TheDialogProposesLastMonthAndConfirmPrintsIt)
{
    // The period depends on today's date. One row falls on the last day of the period and one on
    // the day after it.
    const JournalPeriod last = accounts::previousMonth(xbase::Date::today());
    addLedgerRow(customers(), "", xbase::dtoc(last.end), 7, "ROSSI", 0, 12.34, 0, "Incasso");
    addLedgerRow(customers(), "", xbase::dtoc(last.end.addDays(1)), 7, "ROSSI", 0, 1, 0, "Dopo");
    QDate start, end;
    QStringList calendars;
    std::string sameNamed = "(not read)";
    modals().then([&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Stampa Prima Nota");
        start = dialog.findChild<gui::DatePicker *>("DALLA DATA")->date();
        end = dialog.findChild<gui::DatePicker *>("ALLA DATA")->date();
        for (gui::DatePicker *picker : dialog.findChildren<gui::DatePicker *>())
            calendars << heardAs(picker->findChild<QToolButton *>());
        // An empty string means no two controls in the dialog share a name.
        sameNamed = sameNamedControls(dialog);
        button(dialog, "&CONFERMA")->click();
    });
    EXPECT_TRUE(accounts::STA_PNT());
    EXPECT_EQ(calendars, (QStringList{"Calendario DALLA DATA", "Calendario ALLA DATA"}));
    EXPECT_EQ(sameNamed, "");
    EXPECT_EQ(start, QDate(last.start.year(), last.start.month(), last.start.day()));
    EXPECT_EQ(end, QDate(last.end.year(), last.end.month(), last.end.day()));
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(printedLines().contains("Incasso  - ROSSI"));
    EXPECT_FALSE(printedLines().contains("Dopo  - ROSSI"));

    // Leaving through ESCI still returns true but runs no report.
    modals().then([&](QWidget &dialog) { button(dialog, "&ESCI")->click(); });
    EXPECT_TRUE(accounts::STA_PNT());
    EXPECT_EQ(reports, 1) << "nothing printed on leaving";
}
