/*
 * Checks the printed job card. Each test builds a card with the fixture, saves it as new, prints
 * the last MURENO record through MUR_PRINT and inspects the preview's drawn items by text, row,
 * column and font. The first test covers the break onto a second page and the order of lines. The
 * second pins the head, line and totals positions on a one-page card.
 */
#include "job_fixture.h"

#include "jobs/mureno_print.h"
#include "support/printed_pages.h"

#include <QRegularExpression>

namespace {

// PrintedPages adds the preview readers used below (previewPages, texts, item, rowOf, onRow and
// the column getters) to the job fixture.
class JobPrintTest : public PrintedPages<JobTest>
{
protected:
    // Saves the card and prints it as the agenda's "Stampa" does; the preview's pages.
    std::vector<Page> print(documents::DocumentState card)
    {
        // Saving first gives the card its final number. goBottom then finds it as the last MURENO
        // record, which holds because each test saves a single card.
        EXPECT_EQ(saveCard(1, card), documents::SaveOutcome::Saved);
        table::WorkArea area;
        EXPECT_EQ(area.open("MURENO", false), table::OpenResult::Opened);
        area.goBottom();
        EXPECT_TRUE(jobs::MUR_PRINT(area));
        return previewPages();
    }
};

TEST_F(JobPrintTest, ThirtyMaterialsAndTwoLabourLinesBreakAfterTwentyFiveRows)
{
    std::vector<documents::LineRow> rows;
    rows.push_back(labour("", 1, 40, 22));
    rows.back().description = QStringLiteral("ORE OPERAIO");
    // Each material at cost 10 and mark-up 20 is priced 12,50, so the thirty come to 375,00. VAT
    // is 22 % of 375,00 + 100,00, which is 104,50, making the 579,50 job total checked below.
    for (int i = 1; i <= 30; ++i) {
        rows.push_back(material("", 1, 10));
        rows.back().description = QStringLiteral("RIGA %1").arg(i);
    }
    rows.push_back(labour("", 2, 30, 22));
    rows.back().description = QStringLiteral("ORE APPRENDISTA");
    // Counter 5 makes this card number 5, printed as "05".
    setJobCounter(1, 5);
    const std::vector<Page> pages = print(newCard(1, day("15-03-2026"), 20, rows));
    ASSERT_EQ(pages.size(), 2u);
    const QStringList first = texts(pages[0]);
    // Only 25 of the 30 materials fit the first page. The other five and both labour lines go to
    // the second, even though a labour line was entered first.
    EXPECT_EQ(first.filter(QRegularExpression("^RIGA \\d+$")).size(), 25);
    EXPECT_FALSE(first.contains("ORE OPERAIO")) << "labour comes after every material";
    // CONTINUA is drawn on a page that is followed by another; the last page has none.
    EXPECT_EQ(rowOf(item(pages[0], "CONTINUA")), 56.4);
    EXPECT_EQ(startColumnOf(item(pages[0], "CONTINUA")), 64);
    EXPECT_EQ(rowOf(item(pages[0], "RIGA 1")), 18.6);

    const QStringList second = texts(pages[1]);
    EXPECT_FALSE(second.contains("CONTINUA"));
    EXPECT_LT(second.indexOf("RIGA 30"), second.indexOf("ORE OPERAIO"));
    EXPECT_LT(second.indexOf("ORE OPERAIO"), second.indexOf("ORE APPRENDISTA"));
    // The number with its leading zero on every page, right-aligned at 50.
    EXPECT_EQ(endColumnOf(item(pages[1], "05")), 50);
    EXPECT_EQ(rowOf(item(pages[1], "VIA ROMA")), 14.6);
    // The last page's totals: materials 30 x 12,50, labour 100,00, VAT, the job total.
    EXPECT_EQ(endColumnOf(item(pages[1], "375,00")), 19);
    EXPECT_EQ(endColumnOf(item(pages[1], "100,00")), 37.5);
    EXPECT_EQ(endColumnOf(item(pages[1], "104,50")), 56);
    EXPECT_EQ(endColumnOf(item(pages[1], "579,50")), 73.5);
    // Totals print only on the last page.
    EXPECT_FALSE(first.contains("579,50"));
    // Neither the costs nor the mark-up print.
    EXPECT_FALSE(second.contains("10,00"));
}

TEST_F(JobPrintTest, FreeTextThenLinesInTheirColumnsAndTheTotalsRow)
{
    // Cost 8 at mark-up 20 prices the material at 10,00, from which the totals below follow: 25,00
    // + 50,00 + 12,00 = 87,00.
    std::vector<documents::LineRow> rows{labour("", 1, 50, 22), material("", 2.5, 8, 4)};
    rows[0].description = QStringLiteral("POSA");
    rows[1].description = QStringLiteral("TUBI");
    setJobCounter(1, 5);
    documents::DocumentState card = newCard(1, day("15-03-2026"), 20, rows);
    // The note prints on row 18.6, the first line row, so the lines start one row lower at 19.6.
    card.buffers.set("ANOTEFAT", QStringLiteral("NOTA"));
    const std::vector<Page> pages = print(card);
    ASSERT_EQ(pages.size(), 1u);
    const Page &page = pages[0];
    // The head's row: site, number, date, page.
    const Page head = onRow(page, 14.6);
    ASSERT_EQ(head.size(), 4u);
    EXPECT_EQ(texts(head), QStringList({"VIA ROMA", "05", "15-03-2026", "1"}));
    EXPECT_EQ(startColumnOf(head[0]), 6);
    EXPECT_EQ(endColumnOf(head[1]), 50);
    EXPECT_EQ(startColumnOf(head[2]), 60);
    EXPECT_EQ(startColumnOf(head[3]), 73);
    EXPECT_EQ(startColumnOf(item(page, "ROSSI MARIO")), 41.2);
    EXPECT_EQ(rowOf(item(page, "ROSSI MARIO")), 4.5);

    EXPECT_EQ(rowOf(item(page, "NOTA")), 18.6);
    EXPECT_EQ(startColumnOf(item(page, "NOTA")), 5);
    // The material (2,5 x 10,00 at 4 %) before the labour (1 x 50,00 at 22 %).
    const Page material = onRow(page, 19.6);
    EXPECT_EQ(texts(material), QStringList({"TUBI", "2,50", "10,00", "25,00", "4"}));
    const Page labour = onRow(page, 20.6);
    EXPECT_EQ(texts(labour), QStringList({"POSA", "1", "50,00", "50,00", "22"}));
    for (const Page &line : {material, labour}) {
        ASSERT_EQ(line.size(), 5u);
        // Both lines put description, quantity, price, amount and VAT code at the same five
        // places.
        EXPECT_EQ(placesOf(line), (std::vector<double>{5, 53.6, 62.1, 71.8, 75.8}));
        for (const print::DrawnItem &drawn : line)
            EXPECT_EQ(drawn.font, material[0].font) << drawn.text.toStdString();
    }
    const QFont body = material[0].font;
    EXPECT_FALSE(body.bold());
    EXPECT_TRUE(head[0].font.bold());
    EXPECT_GT(head[0].font.pixelSize(), body.pixelSize());
    // The page number uses the body font, unlike the bold, larger head fields.
    EXPECT_EQ(head[3].font, body);

    // Materials, labour and VAT (1,00 + 11,00) on row 56.2; the job total on 56.1, larger.
    const Page totals = onRow(page, 56.2);
    EXPECT_EQ(texts(totals), QStringList({"25,00", "50,00", "12,00"}));
    for (const print::DrawnItem &drawn : totals)
        EXPECT_EQ(drawn.font, body);
    const print::DrawnItem &total = item(page, "87,00");
    EXPECT_EQ(rowOf(total), 56.1);
    EXPECT_EQ(endColumnOf(total), 73.5);
    EXPECT_TRUE(total.font.bold());
    EXPECT_GT(total.font.pixelSize(), head[0].font.pixelSize());
}

} // namespace
