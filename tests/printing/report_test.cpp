/*
 * Tests the list-print builder and its run on a recording printer. RPTBEGIN opens a report, and
 * RPTADDCOLUMN adds columns whose data blocks read the current row of a ListSource. RPTEND closes
 * the build and returns the report, which setSource then binds to the list. Activate sizes columns
 * in widths of the letter B, centres the body and paginates. It prints header, title, column
 * titles, totals and footer, and may turn the page to landscape or ask before printing. Each test
 * reads back the pages the fixture's recorder captured, which outlives the printer object.
 */
#include "list_source.h"
#include "printing_fixture.h"

#include "platform/gui/report_progress_dialog.h"
#include "printing/rptbuild.h"
#include "printing/rptformat.h"
#include "support/modal_answerer.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

using namespace printing;

namespace {

// Footer block: "Pag. " plus the page number right-justified to three places, so page 1 gives
// "Pag.   1" and page 12 gives "Pag.  12".
QString pageFooter(const TReport &r)
{
    return QStringLiteral("Pag. ") + QString::number(r.nPage).rightJustified(3);
}

// One column as the tests describe it. A lines value above 1 adds data lines that print "<code>
// riga <n>" for the current row, and total asks for the column's running sum.
struct ColumnSpec
{
    QString title;
    int size;
    std::function<xbase::Value(const Row &)> value;
    QString picture;
    bool total = false;
    QString align;
    int lines = 1;
};

} // namespace

// Builds list prints the way the list windows do and runs them on the recording printer.
class ReportTest : public RecordingPrinterTest
{
protected:
    // Turns the specs into one RPTBEGIN, an RPTADDCOLUMN per column and the closing RPTEND. The
    // report is not run here, so tests can still set flags such as lPageTotal or bStartPage before
    // Activate.
    std::shared_ptr<TXReport> build(ListSource &list, const std::vector<ColumnSpec> &columns,
                                    const QString &title = QStringLiteral("ARCHIVIO CLIENTI"))
    {
        // Title, fixed header date and page footer fill the first three slots; the same title is
        // passed again as the report's name, which later tests find in the progress caption and
        // print job.
        RPTBEGIN({fixedText(title)}, {fixedText(QStringLiteral("Data: 14-12-2026"))}, {&pageFooter},
                 {}, {}, false, {}, {}, true, false, {}, {}, title, {}, QStringLiteral("LEFT"),
                 QStringLiteral("RIGHT"));
        for (const ColumnSpec &c : columns) {
            QList<DataBlock> data;
            for (int line = 0; line < c.lines; ++line)
                data << [&list, c, line](const TReport &) {
                    return line == 0 ? c.value(list.current())
                                     : xbase::Value(QStringLiteral("%1 riga %2")
                                                        .arg(list.current().code)
                                                        .arg(line + 1));
                };
            // An empty picture passes an empty list, not a list holding one empty string.
            RPTADDCOLUMN({fixedText(c.title)}, 0, data, c.size,
                         c.picture.isEmpty() ? QStringList() : QStringList{c.picture}, {}, c.total,
                         {}, c.align, false, true);
        }
        // RPTEND must close the columns of its own RPTBEGIN; the nested-build test shows that
        // builds stack.
        std::shared_ptr<TXReport> report = RPTEND();
        // The source is bound after RPTEND and before any Activate, so the run walks this list's
        // rows.
        report->setSource(list.source());
        return report;
    }

    // The usual three columns: a right-aligned code, a 40-wide name and a 12-wide totalled amount
    // with picture "@E 999,999.99", which prints 1.26 as "1,26".
    static std::vector<ColumnSpec> codeNameAmount()
    {
        return {{QStringLiteral("Codice"),
                 10,
                 [](const Row &r) { return xbase::Value(r.code); },
                 {},
                 false,
                 QStringLiteral("RIGHT")},
                {QStringLiteral("Ragione Sociale"), 40,
                 [](const Row &r) { return xbase::Value(r.name); }},
                {QStringLiteral("Saldo"), 12, [](const Row &r) { return xbase::Value(r.amount); },
                 QStringLiteral("@E 999,999.99"), true, QStringLiteral("RIGHT")}};
    }

    // Advance of one "B" in the report's font 1, measured on the recording device: the unit the
    // column sizes are given in.
    double bWidth(const TReport &r) const
    {
        return QFontMetricsF(r.font(1), lastDevice()->measureDevice())
            .horizontalAdvance(QStringLiteral("B"));
    }

    // The amounts printed in the data rows of a page (texts that are codes' amounts).
    static QStringList dataCodes(const std::vector<print::DrawnItem> &page)
    {
        // Keeps five-character texts starting with 'C', the shape of codes such as C0001, so that
        // titles, totals and footers drop out and only the data rows remain, in drawing order.
        QStringList codes;
        for (const QString &t : textsOf(page))
            if (t.startsWith(u'C') && t.size() == 5)
                codes << t;
        return codes;
    }
};

TEST_F(ReportTest, ColumnsStandInBWidthsCentredBetweenTheMargins)
{
    ListSource list(numberedRows(3));
    auto report = build(
        list,
        {{QStringLiteral("Cod"), 10, [](const Row &r) { return xbase::Value(r.code); }},
         {QStringLiteral("Descrizione"), 65, [](const Row &r) { return xbase::Value(r.name); }}});
    report->Activate();
    const double b = bWidth(*report);
    const TRColumn &first = *report->aColumns[0];
    const TRColumn &second = *report->aColumns[1];
    EXPECT_NEAR(first.nWidth,
                QFontMetricsF(report->font(1), lastDevice()->measureDevice())
                    .horizontalAdvance(QString(10, u'B')),
                0.01);
    // The second column starts one B past the end of the first, because the separator nSeparator
    // is exactly one B.
    EXPECT_NEAR(second.nCalCol - first.nCalCol, first.nWidth + b, 0.01);
    EXPECT_DOUBLE_EQ(report->nSeparator, b);
    const double body = first.nWidth + b + second.nWidth;
    EXPECT_DOUBLE_EQ(report->nRptWidth, body);
    // The body is centred in the page width less 120 pixels on each side, then shifted by 120.
    // With nWidth 4800 and a body of 2000: (4800 - 240 - 2000) / 2 = 1280, giving a margin of
    // 1400.
    EXPECT_EQ(report->nMargin, int((report->nWidth - 2 * 120 - body) / 2) + 120); // 0.2 inch
    // The titles print at the columns' x.
    const auto &page = lastDevice()->page(0);
    EXPECT_NEAR(findText(page, QStringLiteral("Descrizione"))->baseline.x(), second.nCalCol, 0.5);
    EXPECT_NEAR(findText(page, QStringLiteral("C0001"))->baseline.x(), first.nCalCol, 0.5);
    // One Activate ends exactly one document on the device.
    EXPECT_EQ(lastDevice()->documentsEnded(), 1);
}

TEST_F(ReportTest, NumericColumnWithoutAlignmentIsRightAlignedTextLeft)
{
    ListSource list(numberedRows(1));
    auto report = build(
        list, {{QStringLiteral("Nome"), 20, [](const Row &r) { return xbase::Value(r.name); }},
               {QStringLiteral("Importo"), 10, [](const Row &r) { return xbase::Value(r.amount); },
                QStringLiteral("@E 999,999.99")}});
    // Alignment codes are fixed at build time: 1 for the text column and 2 for the numeric column
    // given no alignment.
    EXPECT_EQ(report->aColumns[0]->nPad, 1);
    EXPECT_EQ(report->aColumns[1]->nPad, 2);
    report->Activate();
    // Row 1's amount is 1 * 1.25 + 0.01 = 1.26, printed as "1,26" and padded to ten characters.
    const auto *amount = findText(lastDevice()->page(0), QStringLiteral("      1,26"));
    ASSERT_TRUE(amount);
    // Right alignment is checked by the text's right edge meeting the column's right().
    EXPECT_NEAR(amount->baseline.x() + amount->width, report->aColumns[1]->right(), 0.5);
}

TEST_F(ReportTest, FooterEndsAtTheBodysRightEdgeAndHeaderStartsAtItsLeft)
{
    ListSource list(numberedRows(2));
    auto report = build(list, codeNameAmount());
    report->Activate();
    const auto &page = lastDevice()->page(0);
    const auto *footer = findText(page, QStringLiteral("Pag.   1"));
    ASSERT_TRUE(footer);
    // The footer text ends at the body's right edge, nMargin plus nRptWidth, within a pixel.
    EXPECT_NEAR(footer->baseline.x() + footer->width, report->nMargin + report->nRptWidth, 1.0);
    EXPECT_NEAR(findText(page, QStringLiteral("Data: 14-12-2026"))->baseline.x(), report->nMargin,
                0.5);
    const auto *title = findText(page, QStringLiteral("ARCHIVIO CLIENTI"));
    // The title is centred on the body, not on the page.
    EXPECT_NEAR(title->baseline.x() + title->width / 2, report->nMargin + report->nRptWidth / 2,
                1.0);
}

TEST_F(ReportTest, TooWideForPortraitTurnsToLandscape)
{
    ListSource list(numberedRows(2));
    auto columns = codeNameAmount();
    columns[1].size = 90; // wider than portrait, narrower than landscape
    auto report = build(list, columns);
    // This width is read before Activate, while the report is still portrait.
    const double portraitWidth = report->nWidth;
    report->Activate();
    EXPECT_TRUE(report->lIsNarrow);
    // After the turn, the report's width is the metrics' vertRes.
    EXPECT_EQ(report->nWidth, m_metrics.vertRes);
    EXPECT_GT(report->nRptWidth, portraitWidth);
    EXPECT_EQ(lastDevice()->pageCount(), 1);
    // The job put the printer back as it found it.
    EXPECT_EQ(lastDevice()->orientation(), print::Orientation::Portrait);
}

class Larghezza : public ReportTest, public testing::WithParamInterface<bool>
{
};

// At size 150 the body is wider than landscape too, so Activate asks once through the question
// hook. An answer of true prints squeezed to the page width from the left margin. An answer of
// false prints nothing and ends no document.
TEST_P(Larghezza, TooWideEvenInLandscapeAsks)
{
    ListSource list(numberedRows(2));
    auto columns = codeNameAmount();
    columns[1].size = 150;
    auto report = build(list, columns);
    QStringList asked;
    const bool answer = GetParam();
    // The question hook is global, so the previous one is restored right after Activate.
    auto previous = TReport::setQuestion([&](const QString &text) {
        asked << text;
        return answer;
    });
    report->Activate();
    TReport::setQuestion(previous);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Larghezza")});
    if (answer) {
        ASSERT_EQ(lastDevice()->pageCount(), 1);
        EXPECT_EQ(report->nRptWidth, report->nWidth);
        EXPECT_EQ(report->aColumns[0]->nCalCol, report->nLeftMargin);
    } else {
        EXPECT_EQ(lastDevice()->pageCount(), 0);
        EXPECT_EQ(lastDevice()->documentsEnded(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, Larghezza, testing::Values(true, false));

TEST_F(ReportTest, LarghezzaIsAYesNoBoxWithAnEmptyCaption)
{
    ListSource list(numberedRows(1));
    auto columns = codeNameAmount();
    columns[1].size = 150;
    auto report = build(list, columns);
    SeenBox box;
    // The modal answerer presses "No" on the next box and records the text and caption it showed.
    modals().answer("No", &box);
    report->Activate();
    EXPECT_EQ(box.text, QStringLiteral("Larghezza"));
    EXPECT_TRUE(box.caption.trimmed().isEmpty());
    EXPECT_EQ(lastDevice()->pageCount(), 0);
}

struct TotalCase
{
    const char *name;
    bool pageTotal;
};

class PageTotals : public ReportTest, public testing::WithParamInterface<TotalCase>
{
};

// 130 rows span at least three pages. For each page the expected running total is recomputed from
// the rows whose codes the page shows, then looked for among its texts. With lPageTotal it must
// appear on every page; without it, only on the last.
TEST_P(PageTotals, RunningTotalsAtEveryPageFootOrOnlyAtTheEnd)
{
    ListSource list(numberedRows(130));
    auto report = build(list, codeNameAmount());
    report->lSeparator = true;
    report->lPageTotal = GetParam().pageTotal;
    report->Activate();
    const int pages = lastDevice()->pageCount();
    ASSERT_GE(pages, 3);
    double running = 0;
    int row = 0;
    for (int p = 0; p < pages; ++p) {
        const auto &page = lastDevice()->page(p);
        const QStringList codes = dataCodes(page);
        for (int i = 0; i < codes.size(); ++i)
            running += list.rows()[row++].amount;
        // Rounding to cents first keeps sums such as 1.26 + 2.51 from carrying binary tails into
        // the formatted text.
        const QString total = rptTransform(xbase::Value(std::round(running * 100) / 100),
                                           QStringLiteral("@E 999,999.99"));
        const bool last = p == pages - 1;
        const bool hasTotal = textsOf(page).contains(total);
        EXPECT_EQ(hasTotal, last || GetParam().pageTotal) << "page " << p + 1;
        // Every page must also carry its own footer, e.g. "Pag.  12" on page 12.
        EXPECT_TRUE(
            findText(page, QStringLiteral("Pag. ") + QString::number(p + 1).rightJustified(3)));
    }
    EXPECT_EQ(row, 130);
    // Cent-exact: 130 rows of i * 1.25 + 0.01 = 10643.75 + 1.30.
    EXPECT_EQ(
        rptTransform(xbase::Value(report->aColumns[2]->nTotal), QStringLiteral("@E 999,999.99")),
        QStringLiteral(" 10.645,05"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PageTotals,
                         testing::Values(TotalCase{"EveryPage", true},
                                         TotalCase{"LastPageOnly", false}),
                         [](const testing::TestParamInfo<TotalCase> &i) {
                             // The name in each case becomes the test's name suffix: EveryPage or
                             // LastPageOnly.
                             return std::string(i.param.name);
                         });

// No rows still gives one page. The expected list also fixes the drawing order: header, title,
// column titles, the zero total, then the footer.
TEST_F(ReportTest, EmptyTableGivesOnePageWithTitlesZeroTotalAndFooter)
{
    ListSource list({});
    auto report = build(list, codeNameAmount());
    report->Activate();
    ASSERT_EQ(lastDevice()->pageCount(), 1);
    const QStringList texts = textsOf(lastDevice()->page(0));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Data: 14-12-2026"),
                                  QStringLiteral("ARCHIVIO CLIENTI"), QStringLiteral("Codice"),
                                  QStringLiteral("Ragione Sociale"), QStringLiteral("Saldo"),
                                  QStringLiteral("      0,00"), QStringLiteral("Pag.   1")}));
}

TEST_F(ReportTest, RecordConditionSkipsWithoutPrintingOrCounting)
{
    ListSource list(numberedRows(6));
    auto report = build(list, codeNameAmount());
    // The condition passes rows at even positions, here C0001, C0003 and C0005. Skipped rows
    // neither print nor add to the total, which holds only 1.26 + 3.76 + 6.26.
    report->Activate([&list](TReport &) { return list.position() % 2 == 0; });
    EXPECT_EQ(
        dataCodes(lastDevice()->page(0)),
        (QStringList{QStringLiteral("C0001"), QStringLiteral("C0003"), QStringLiteral("C0005")}));
    EXPECT_DOUBLE_EQ(report->aColumns[2]->nTotal, 1.26 + 3.76 + 6.26);
}

// Clicking the progress dialog's button as page 3 starts stops the run. lBreak is set, bEnd is
// never called and only pages 1 to 3 exist, yet the document is still ended once and the list is
// not read to its end.
TEST_F(ReportTest, AnnullaOnPageThreeOfTenLeavesThreePages)
{
    ListSource list(numberedRows(600));
    auto report = build(list, codeNameAmount());
    bool ended = false;
    report->bEnd = [&](TReport &) { ended = true; };
    report->bStartPage = [](TReport &r) {
        if (r.nPage == 3)
            QTest::mouseClick(r.progressDialog()->findChild<QPushButton *>(), Qt::LeftButton);
    };
    report->Activate();
    ASSERT_EQ(lastDevice()->pageCount(), 3);
    EXPECT_TRUE(report->lBreak);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(findText(lastDevice()->page(2), QStringLiteral("Pag.   3")));
    EXPECT_EQ(lastDevice()->documentsEnded(), 1);
    EXPECT_LT(list.position(), 600);
}

// Labels with a picture or with no text are skipped. What remains is the caption, the button text
// and the two page-status labels, in the order findChildren returns them.
TEST_F(ReportTest, ProgressDialogShowsItsTextsWhilePrinting)
{
    ListSource list(numberedRows(2));
    auto report = build(list, codeNameAmount());
    QStringList seen;
    report->bStartPage = [&](TReport &r) {
        gui::ReportProgressDialog *dialog = r.progressDialog();
        seen << dialog->windowTitle() << dialog->findChild<QPushButton *>()->text();
        for (QLabel *label : dialog->findChildren<QLabel *>())
            if (!label->text().isEmpty() && label->pixmap().isNull())
                seen << label->text();
    };
    report->Activate();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ARCHIVIO CLIENTI"), QStringLiteral("ANNULLA"),
                                 QStringLiteral("Stampa pagina"), QStringLiteral("1")}));
}

// With three lines per row, 60 rows need several pages and some row's later lines fall on the next
// page. Every line must still print exactly once, and none may start at or below nBottomRow.
TEST_F(ReportTest, RecordsOfSeveralLinesSplitAcrossPages)
{
    ListSource list(numberedRows(60));
    auto columns = codeNameAmount();
    columns[1].lines = 3;
    auto report = build(list, columns);
    report->Activate();
    const int pages = lastDevice()->pageCount();
    ASSERT_GE(pages, 2);
    QStringList all;
    bool split = false;
    for (int p = 0; p < pages; ++p) {
        const QStringList texts = textsOf(lastDevice()->page(p));
        all += texts;
        for (const QString &t : texts)
            if (p > 0 && t.endsWith(QStringLiteral("riga 3")) && !texts.contains(t.left(5)))
                split = true; // its first line is on the page before
    }
    EXPECT_TRUE(split);
    for (const Row &row : list.rows()) {
        EXPECT_EQ(all.count(row.code), 1) << row.code.toStdString();
        EXPECT_EQ(all.count(row.code + QStringLiteral(" riga 2")), 1);
        EXPECT_EQ(all.count(row.code + QStringLiteral(" riga 3")), 1);
    }
    // No line crosses the bottom row.
    for (int p = 0; p < pages; ++p)
        for (const auto &item : lastDevice()->page(p))
            if (item.kind == print::DrawnItem::Kind::Text &&
                item.text.contains(QStringLiteral("riga"))) {
                EXPECT_LT(item.bounds.top(), report->nBottomRow);
            }
}

// An empty first title line gives the title block a height of 0, and the title lines after it are
// not drawn either.
TEST_F(ReportTest, EmptyFirstTitleLineMakesAnEmptyBlock)
{
    ListSource list(numberedRows(1));
    RPTBEGIN({fixedText(QString()), fixedText(QStringLiteral("nascosto"))}, {}, {}, {}, {}, false,
             {}, {}, true);
    RPTADDCOLUMN({fixedText(QStringLiteral("Cod"))}, 0,
                 {[&list](const TReport &) { return xbase::Value(list.current().code); }}, 10);
    auto report = RPTEND();
    report->setSource(list.source());
    report->Activate();
    EXPECT_EQ(report->oTitle->nHeight, 0);
    EXPECT_FALSE(textsOf(lastDevice()->page(0)).contains(QStringLiteral("nascosto")));
}

// An inner RPTBEGIN/RPTEND pair between the outer's columns builds a report of its own. The outer
// picks up its second column after the inner closes, so each ends with two columns.
TEST_F(ReportTest, NestedBuildsKeepTheirOwnColumns)
{
    RPTBEGIN({fixedText(QStringLiteral("esterno"))}, {}, {}, {}, {}, false, {}, {}, true);
    RPTADDCOLUMN({fixedText(QStringLiteral("A"))}, 0, {}, 5);
    RPTBEGIN({fixedText(QStringLiteral("interno"))}, {}, {}, {}, {}, false, {}, {}, true);
    RPTADDCOLUMN({fixedText(QStringLiteral("B"))}, 0, {}, 5);
    RPTADDCOLUMN({fixedText(QStringLiteral("C"))}, 0, {}, 5);
    auto inner = RPTEND();
    RPTADDCOLUMN({fixedText(QStringLiteral("D"))}, 0, {}, 5);
    auto outer = RPTEND();
    ASSERT_EQ(inner->aColumns.size(), 2u);
    ASSERT_EQ(outer->aColumns.size(), 2u);
    EXPECT_EQ(outer->aColumns[1]->aTitle[0](*outer), QStringLiteral("D"));
    EXPECT_EQ(inner->aColumns[0]->aTitle[0](*inner), QStringLiteral("B"));
}

// A factory that returns no device leaves the report uncreated (lCreated false), and Activate then
// starts no page.
TEST_F(ReportTest, WithoutAPrinterNothingRuns)
{
    TPrinter::setDeviceFactory([] { return std::unique_ptr<print::PageDevice>(); });
    ListSource list(numberedRows(3));
    auto report = build(list, codeNameAmount());
    EXPECT_FALSE(report->lCreated);
    bool started = false;
    report->bStartPage = [&](TReport &) { started = true; };
    report->Activate();
    EXPECT_FALSE(started);
}

TEST_F(ReportTest, NameGoesToTheProgressCaptionAndThePrintJob)
{
    struct Case
    {
        QString name, expected;
    };
    // An empty name falls back to "Report", both as cName and as the device's document name.
    const Case cases[] = {{QStringLiteral("ARCHIVIO CLIENTI"), QStringLiteral("ARCHIVIO CLIENTI")},
                          {QString(), QStringLiteral("Report")}};
    for (const Case &c : cases) {
        ListSource list(numberedRows(1));
        auto report = build(list, codeNameAmount(), c.name);
        EXPECT_EQ(report->cName, c.expected) << c.name.toStdString();
        EXPECT_EQ(report->device()->cDocument(), c.expected) << c.name.toStdString();
    }
}
