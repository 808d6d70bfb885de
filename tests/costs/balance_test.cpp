/*
 * Checks the balance that costs::printBalance draws. Each test records cost and revenue movements
 * through the fixture, prints them for a period built by upTo or between, and reads the drawn
 * pages back from the preview. The helpers turn those pages into things the assertions can
 * compare: texts found by value and order, texts grouped by row, and frames in grid units. The
 * checks cover totals, where the profit or loss goes, inclusive dates and the page break. One test
 * scripts the period dialog, and a plain test checks BalancePeriod's titles and date checks.
 */
#include "costs_fixture.h"

#include "costs/balance.h"
#include "framework/config_file.h"
#include "platform/gui/date_picker.h"
#include "support/accessible_names.h"
#include "support/printed_pages.h"
#include "support/qt_print.h"

#include <QRadioButton>
#include <QToolButton>

#include <cmath>

namespace {

// The balance drawn into the preview on a recording device; the pages read back from the
// preview's page files.
class Balance : public PrintedPages<CostsTest>
{
protected:
    // Uses only what startingOn gives. TitlesAndDates shows that such a period has NPER UpTo and
    // accepts every date up to and including the given day.
    static costs::BalancePeriod upTo(const char *date)
    {
        costs::BalancePeriod period = costs::BalancePeriod::startingOn(day(date));
        return period;
    }

    static costs::BalancePeriod between(const char *first, const char *last)
    {
        // Starts from the period that startingOn builds for first, then switches NPER to Between
        // and replaces AFINE with last. The printed title then reads from first to last.
        costs::BalancePeriod period = costs::BalancePeriod::startingOn(day(first));
        period.NPER = costs::BalancePeriod::Between;
        period.AFINE = day(last);
        return period;
    }

    std::vector<Page> print(const costs::BalancePeriod &period)
    {
        // A failed print is only reported, not fatal, so the test still goes on to read whatever
        // pages the preview holds.
        EXPECT_TRUE(costs::printBalance(period));
        return previewPages();
    }

    // The texts of a page as drawn, untrimmed.
    static QStringList texts(const Page &page)
    {
        // Keeps drawing order and skips rects and paths, so the list has only the strings as
        // painted.
        QStringList all;
        for (const auto &item : page)
            if (item.kind == print::DrawnItem::Kind::Text)
                all << item.text;
        return all;
    }

    // The n-th (from 0) text equal to text on the page.
    static const print::DrawnItem *find(const Page &page, const QString &text, int nth = 0)
    {
        // Because of short-circuit evaluation, nth only counts down on matching texts. With nth 2,
        // the first two matches are passed over and the third is returned. Returns nullptr when
        // there are fewer matches.
        for (const auto &item : page)
            if (item.kind == print::DrawnItem::Kind::Text && item.text == text && nth-- == 0)
                return &item;
        return nullptr;
    }

    // The texts printed on a row (to a tenth), left to right.
    QStringList onRow(const Page &page, double row) const
    {
        // A text joins the row when its rowOf is within 0.05 of the requested row. Sorting the (x,
        // text) pairs orders them left to right, and ties on x fall back to text order.
        std::vector<std::pair<double, QString>> found;
        for (const auto &item : page)
            if (item.kind == print::DrawnItem::Kind::Text && std::abs(rowOf(item) - row) < 0.05)
                found.emplace_back(item.baseline.x(), item.text);
        std::sort(found.begin(), found.end());
        QStringList row_;
        for (const auto &[x, text] : found)
            row_ << text;
        return row_;
    }

    // The boxes of a page as (top, left, bottom, right) in grid units (played back from the
    // page file, a box comes as a path).
    std::vector<std::array<double, 4>> boxes(const Page &page) const
    {
        // Rects and paths are both counted as boxes. Each edge is divided by the row height or
        // column width and rounded to a tenth, so a top at 4.04 rows compares as 4. Boxes come
        // back in drawing order.
        std::vector<std::array<double, 4>> all;
        for (const auto &item : page)
            if (item.kind == print::DrawnItem::Kind::Rect ||
                item.kind == print::DrawnItem::Kind::Path)
                all.push_back({std::round(item.bounds.top() / m_rowHeight * 10) / 10,
                               std::round(item.bounds.left() / m_columnWidth * 10) / 10,
                               std::round(item.bounds.bottom() / m_rowHeight * 10) / 10,
                               std::round(item.bounds.right() / m_columnWidth * 10) / 10});
        return all;
    }
};

} // namespace

// Costs are 400 + 600 = 1000 and revenues are 1500, so a profit of 500 appears under the costs.
// The squaring total is 1000 + 500 = 1500, which equals the revenue total.
TEST_F(Balance, RevenuesAboveCostsShowTheProfitOnTheCostSide)
{
    addMovement(costSide(), "10-03-2011", 5, "ENERGIA", 400);
    addMovement(costSide(), "11-03-2011", 7, "AFFITTO", 600);
    addMovement(revenueSide(), "12-03-2011", 2, "SERVIZI", 1500);
    const std::vector<Page> pages = print(upTo("31-12-2011"));
    ASSERT_EQ(pages.size(), 1u);
    const Page &page = pages[0];
    EXPECT_EQ(m_documentName, "BILANCIO CONTABILE AL 31-12-2011");
    // No configuration file has been written, so row 1 stays empty.
    EXPECT_TRUE(onRow(page, 1).isEmpty()) << "no configuration: no company line";

    const auto *title = find(page, "BILANCIO CONTABILE AL 31-12-2011");
    ASSERT_TRUE(title);
    EXPECT_EQ(rowOf(*title), 2.5);
    // The midpoint of the title's start and end columns is checked against 41, within 0.2.
    EXPECT_NEAR((startColumnOf(*title) + endColumnOf(*title)) / 2, 41, 0.2)
        << "centred on the page";
    const auto *costsHeading = find(page, "COSTI");
    ASSERT_TRUE(costsHeading);
    EXPECT_EQ(rowOf(*costsHeading), 4.5);
    EXPECT_NEAR((startColumnOf(*costsHeading) + endColumnOf(*costsHeading)) / 2, 21, 0.2);

    // Movement lines step by 1.2 rows from 6.3. The first line of each side shares a row. The cost
    // side runs from column 3 to figures ending at 39, and the revenue side from 42 to figures
    // ending at 77.5.
    EXPECT_EQ(onRow(page, 6.3), (QStringList{"ENERGIA", "400,00", "SERVIZI", "1.500,00"}));
    EXPECT_EQ(onRow(page, 7.5), (QStringList{"AFFITTO", "600,00"}));
    const auto *energy = find(page, "ENERGIA");
    ASSERT_TRUE(energy);
    EXPECT_EQ(startColumnOf(*energy), 3);
    EXPECT_EQ(endColumnOf(*find(page, "400,00")), 39);
    EXPECT_EQ(startColumnOf(*find(page, "SERVIZI")), 42);
    EXPECT_EQ(endColumnOf(*find(page, "1.500,00")), 77.5);

    // Costs: the total at 9.7, the profit at 11.7, the squaring total at 13.7.
    EXPECT_EQ(onRow(page, 9.7), (QStringList{"TOTALE COSTI", "1.000,00"}));
    // Each side's total sits 2.2 rows below its last line: costs 7.5 + 2.2 = 9.7, revenues 6.3 +
    // 2.2 = 8.5. The profit and the squaring total then follow at steps of 2 rows.
    EXPECT_TRUE(find(page, "TOTALE COSTI")->font.bold());
    EXPECT_EQ(endColumnOf(*find(page, "TOTALE COSTI")), 29);
    EXPECT_EQ(onRow(page, 11.7), (QStringList{"UTILE D'ESERCIZIO", "500,00"}));
    EXPECT_EQ(onRow(page, 13.7), (QStringList{"TOTALE A PAREGGIO", "1.500,00"}));
    // Revenues: their total only.
    EXPECT_EQ(onRow(page, 8.5), (QStringList{"TOTALE RICAVI", "1.500,00"}));
    EXPECT_EQ(endColumnOf(*find(page, "TOTALE RICAVI")), 68);
    EXPECT_FALSE(find(page, "PERDITA D'ESERCIZIO"));

    // The side frames and the divider down to below the lower side.
    const auto frames = boxes(page);
    // There are three boxes in drawing order. Two cover the heading band, rows 4 to 5.8: one spans
    // columns 2 to 39.7 and the other 40.3 to 78. The third is the divider between them, which
    // runs from row 4 down to 15.7, two rows below the squaring total.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], (std::array<double, 4>{4, 2, 5.8, 39.7}));
    EXPECT_EQ(frames[1], (std::array<double, 4>{4, 40.3, 5.8, 78}));
    EXPECT_EQ(frames[2], (std::array<double, 4>{4, 39.7, 15.7, 40.3}));
}

TEST_F(Balance, CostsAboveRevenuesShowTheLossOnTheRevenueSide)
{
    // The configuration is written into the fixture's folder. The company line joins rag1 and rag2
    // with a single space.
    framework::Settings settings;
    settings.rag1 = "FERRAMENTA ROSSI";
    settings.rag2 = "S.N.C.";
    QString error;
    ASSERT_TRUE(framework::ConfigFile::write(folder(), settings.toValues(), &error));
    addMovement(costSide(), "10-03-2011", 5, "ENERGIA", 2000);
    addMovement(revenueSide(), "12-03-2011", 2, "SERVIZI", 1500);
    const std::vector<Page> pages = print(upTo("31-12-2011"));
    ASSERT_EQ(pages.size(), 1u);
    const Page &page = pages[0];
    EXPECT_EQ(onRow(page, 1), QStringList{"FERRAMENTA ROSSI S.N.C."});
    // Costs are 2000 and revenues 1500. With one line per side, both totals land on 6.3 + 2.2 =
    // 8.5. The loss of 500 and the squaring total of 2000 go on the revenue side, ending at column
    // 68 like its total.
    EXPECT_EQ(onRow(page, 8.5), (QStringList{"TOTALE COSTI", "2.000,00", "TOTALE RICAVI", "1.500,00"}));
    EXPECT_EQ(onRow(page, 10.5), (QStringList{"PERDITA D'ESERCIZIO", "500,00"}));
    EXPECT_EQ(endColumnOf(*find(page, "PERDITA D'ESERCIZIO")), 68);
    EXPECT_EQ(onRow(page, 12.5), (QStringList{"TOTALE A PAREGGIO", "2.000,00"}));
    EXPECT_EQ(endColumnOf(*find(page, "TOTALE A PAREGGIO")), 68);
    EXPECT_FALSE(find(page, "UTILE D'ESERCIZIO"));
}

TEST_F(Balance, NoMovementsGiveTheFrameAndBothTotalsAtZero)
{
    // With nothing recorded, the totals come at row 7.3. There is no profit or loss line, yet all
    // three boxes are still drawn.
    const std::vector<Page> pages = print(upTo("31-12-2011"));
    ASSERT_EQ(pages.size(), 1u);
    const Page &page = pages[0];
    EXPECT_EQ(onRow(page, 7.3), (QStringList{"TOTALE COSTI", "0,00", "TOTALE RICAVI", "0,00"}));
    EXPECT_FALSE(find(page, "UTILE D'ESERCIZIO"));
    EXPECT_FALSE(find(page, "PERDITA D'ESERCIZIO"));
    EXPECT_EQ(boxes(page).size(), 3u);
}

TEST_F(Balance, TheDatesAreInclusiveCancellingHeadingsTakeNoRowDeletedHeadingsCount)
{
    // Heading 4 is no longer in COSTI: it counts under the description of its movements.
    addHeading(costSide(), 5, "ENERGIA");
    addMovement(costSide(), "28-02-2011", 5, "ENERGIA", 1);
    addMovement(costSide(), "01-03-2011", 5, "ENERGIA", 10);
    addMovement(costSide(), "15-03-2011", 8, "TELEFONO", 100);
    addMovement(costSide(), "16-03-2011", 8, "TELEFONO", -100);
    addMovement(costSide(), "20-03-2011", 4, "POSTA", 0.10);
    addMovement(costSide(), "21-03-2011", 4, "POSTA", 0.20);
    addMovement(costSide(), "31-03-2011", 4, "POSTA", 30);
    addMovement(costSide(), "01-04-2011", 5, "ENERGIA", 1000);

    // The range keeps the movements of its first and last days. It drops the 1 from the day before
    // and the 1000 from the day after. The two TELEFONO movements of 100 and -100 cancel, so
    // TELEFONO takes no row. POSTA adds up to 0.10 + 0.20 + 30 = 30.30, and the total is 10 +
    // 30.30 = 40.30.
    std::vector<Page> pages = print(between("01-03-2011", "31-03-2011"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(find(pages[0], "BILANCIO CONTABILE DAL 01-03-2011 AL 31-03-2011"));
    EXPECT_EQ(onRow(pages[0], 6.3), (QStringList{"ENERGIA", "10,00"}));
    EXPECT_EQ(onRow(pages[0], 7.5), (QStringList{"POSTA", "30,30"}));
    EXPECT_FALSE(find(pages[0], "TELEFONO"));
    EXPECT_EQ(onRow(pages[0], 9.7), (QStringList{"TOTALE COSTI", "40,30"}));

    // This period also takes in the movement of 1 from before the first of the month, so ENERGIA
    // becomes 11 and the total becomes 41.30.
    pages = print(upTo("31-03-2011"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(onRow(pages[0], 6.3), (QStringList{"ENERGIA", "11,00"}));
    EXPECT_EQ(onRow(pages[0], 9.7), (QStringList{"TOTALE COSTI", "41,30"}));
}

TEST_F(Balance, ALongCostSideGoesOnFromRowOneOfASecondPage)
{
    // Sixty cost lines of 10 give 600, and three revenues of 100 give 300, for a loss of 300.
    for (int code = 1; code <= 60; ++code)
        addMovement(costSide(), "10-03-2011", code, QString("COSTO %1").arg(code), 10);
    for (int code = 1; code <= 3; ++code)
        addMovement(revenueSide(), "10-03-2011", code, QString("RICAVO %1").arg(code), 100);
    const std::vector<Page> pages = print(upTo("31-12-2011"));
    ASSERT_EQ(pages.size(), 2u);

    const auto *row44 = find(pages[0], "COSTO 44");
    ASSERT_TRUE(row44);
    EXPECT_EQ(rowOf(*row44), 57.9);
    EXPECT_FALSE(find(pages[0], "COSTO 45"));
    EXPECT_TRUE(find(pages[0], "RICAVO 3"));
    const auto *row45 = find(pages[1], "COSTO 45");
    ASSERT_TRUE(row45);
    EXPECT_EQ(rowOf(*row45), 1);
    EXPECT_EQ(rowOf(*find(pages[1], "COSTO 60")), 19);
    EXPECT_EQ(rowOf(*find(pages[1], "TOTALE COSTI")), 21.2);
    // The revenue side of the continuation page holds only its total at row 2 and the loss at row
    // 4.
    EXPECT_EQ(rowOf(*find(pages[1], "TOTALE RICAVI")), 2);
    EXPECT_EQ(onRow(pages[1], 21.2), (QStringList{"TOTALE COSTI", "600,00"}));
    // The continuation page has no heading; the loss is on its revenue side.
    EXPECT_FALSE(find(pages[1], "COSTI"));
    EXPECT_FALSE(find(pages[1], "BILANCIO CONTABILE AL 31-12-2011"));
    EXPECT_EQ(onRow(pages[1], 4), (QStringList{"PERDITA D'ESERCIZIO", "300,00"}));

    // Each page's divider starts at row 4 and goes below its lower side.
    const auto first = boxes(pages[0]);
    ASSERT_EQ(first.size(), 3u);
    // On the second page only the divider is drawn. It ends 2 rows below the cost total at 21.2.
    EXPECT_EQ(first[2], (std::array<double, 4>{4, 39.7, 60.1, 40.3}));
    const auto second = boxes(pages[1]);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], (std::array<double, 4>{4, 39.7, 23.2, 40.3}));
}

TEST_F(Balance, ThePeriodDialogOffersItsTwoChoicesAndItsExitShowsNothing)
{
    QString caption;
    QStringList choices;
    QStringList calendars;
    // The handler runs when the dialog opens. Empty results from unnamedControls and
    // sameNamedControls mean every control has a name and no two share one. Each date picker
    // contributes the accessible name of its tool button.
    modals().then([&](QWidget &dialog) {
        caption = dialog.windowTitle();
        for (const QRadioButton *choice : dialog.findChildren<QRadioButton *>())
            choices << choice->text();
        EXPECT_EQ(unnamedControls(dialog), "");
        EXPECT_EQ(sameNamedControls(dialog), "");
        for (gui::DatePicker *picker : dialog.findChildren<gui::DatePicker *>())
            calendars << heardAs(picker->findChild<QToolButton *>());
        button(dialog, "&ESCI")->click();
    });
    // selectBalance still returns true after ESCI. The loop afterwards checks that no preview
    // window was left visible.
    EXPECT_TRUE(costs::selectBalance());
    EXPECT_EQ(caption, "Bilancio Contabile");
    EXPECT_EQ(choices, (QStringList{"Bilancio al", "Bilancio dal"}));
    EXPECT_EQ(calendars,
              (QStringList{"Calendario Bilancio al", "Calendario Dal", "Calendario Al"}));
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<printing::TPreview *>(widget) && widget->isVisible());
}

TEST(BalancePeriods, TitlesAndDates)
{
    // An UpTo period accepts its own day but not the next. Switching NPER to Between and setting
    // AINIZ puts both dates in the title, and the period then accepts AINIZ but not the day before
    // it.
    costs::BalancePeriod period = costs::BalancePeriod::startingOn(day("15-06-2011"));
    EXPECT_EQ(period.NPER, costs::BalancePeriod::UpTo);
    EXPECT_EQ(period.title(), "BILANCIO CONTABILE AL 15-06-2011");
    EXPECT_TRUE(period.accepts(day("15-06-2011")));
    EXPECT_FALSE(period.accepts(day("16-06-2011")));
    period.NPER = costs::BalancePeriod::Between;
    period.AINIZ = day("01-06-2011");
    EXPECT_EQ(period.title(), "BILANCIO CONTABILE DAL 01-06-2011 AL 15-06-2011");
    EXPECT_TRUE(period.accepts(day("01-06-2011")));
    EXPECT_FALSE(period.accepts(day("31-05-2011")));
}

TEST_F(Balance, SevenDigitFiguresStayClearOfTheirLabelsAndDescriptions)
{
    // Descriptions of 50 characters beside 7-digit figures: a loss in 2011, a profit in 2012.
    const QString longCost = "MANUTENZIONE STRAORDINARIA IMPIANTI E ATTREZZATURE";
    const QString longRevenue = "PRESTAZIONI DI SERVIZI A CLIENTI PRIVATI E AZIENDE";
    // The same two amounts swap sides between the years. The difference is 3277211.28 − 533374.30
    // = 2743836.98 both times. In one year it is a loss on the revenue side, ending at 77.5; in
    // the other a profit on the cost side, ending at 39.
    addMovement(costSide(), "10-03-2011", 5, longCost, 3277211.28);
    addMovement(revenueSide(), "12-03-2011", 2, longRevenue, 533374.30);
    addMovement(costSide(), "10-03-2012", 5, longCost, 533374.30);
    addMovement(revenueSide(), "12-03-2012", 2, longRevenue, 3277211.28);
    const QString large = "3.277.211,28", small = "533.374,30", difference = "2.743.836,98";
    struct Pair
    {
        QString text, figure;
        int nth; // which of the equal figures, in drawing order
    };
    const struct
    {
        const char *year;
        std::vector<Pair> pairs;
        double squaringEnd; // where the profit's or the loss's figures end
    } cases[] = {
        {"2011",
         {{longCost, large, 0},
          {longRevenue, small, 0},
          {"TOTALE COSTI", large, 1},
          {"TOTALE RICAVI", small, 1},
          {"PERDITA D'ESERCIZIO", difference, 0},
          {"TOTALE A PAREGGIO", large, 2}},
         77.5},
        {"2012",
         {{longCost, small, 0},
          {longRevenue, large, 0},
          {"TOTALE COSTI", small, 1},
          {"TOTALE RICAVI", large, 1},
          {"UTILE D'ESERCIZIO", difference, 0},
          {"TOTALE A PAREGGIO", large, 2}},
         39},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.year);
        const QString year = QString::fromLatin1(c.year);
        const std::vector<Page> pages =
            print(between(qPrintable("01-01-" + year), qPrintable("31-12-" + year)));
        ASSERT_EQ(pages.size(), 1u);
        const Page &page = pages[0];
        for (const Pair &pair : c.pairs) {
            const print::DrawnItem *text = find(page, pair.text);
            const print::DrawnItem *figure = find(page, pair.figure, pair.nth);
            ASSERT_TRUE(text && figure) << pair.text.toStdString();
            EXPECT_EQ(rowOf(*text), rowOf(*figure)) << pair.text.toStdString();
            // The text's right edge stays left of the figure's left edge, with room between.
            EXPECT_LT((text->baseline.x() + text->width) / m_columnWidth,
                      figure->baseline.x() / m_columnWidth - 0.5)
                << pair.text.toStdString() << " touches " << pair.figure.toStdString();
        }
        // The figures keep their right edges; the descriptions their starting columns.
        EXPECT_EQ(endColumnOf(*find(page, difference)), c.squaringEnd);
        EXPECT_EQ(endColumnOf(*find(page, large, 2)), c.squaringEnd);
        EXPECT_EQ(startColumnOf(*find(page, longCost)), 3);
        EXPECT_EQ(startColumnOf(*find(page, longRevenue)), 42);
    }
}
