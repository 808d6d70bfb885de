/*
 * Prints saved supplier orders and quotes through their print functions and checks where each text
 * lands on the preview pages. CostedPrintTest combines the costed tables with the document-print
 * fixture. printOrder and printQuote save the state as new, reopen the header table, go to its
 * last record and return the preview's pages. The tests compare row and column positions to cover
 * page breaks, head fields, VAT buckets, totals and fonts.
 */
#include "costed_fixture.h"
#include "document_print_fixture.h"

#include "documents/ordfor.h"
#include "documents/prevent.h"

namespace {

using documents::supplierOrder;

class CostedPrintTest : public CostedTables<DocumentPrintTest>
{
protected:

    // Saves the order and prints it from its table; the preview's pages.
    std::vector<Page> printOrder(documents::DocumentState state)
    {
        // Saves as new, so the order takes number 9 from series "O".
        EXPECT_EQ(saveCosted(supplierOrder(), 1, state), documents::SaveOutcome::Saved);
        table::WorkArea area;
        EXPECT_EQ(area.open("ORDFOR", false), table::OpenResult::Opened);
        // The last record is the one just saved; each test saves a single document.
        area.goBottom();
        EXPECT_TRUE(documents::OFR_PRINT(area));
        return previewPages();
    }

    std::vector<Page> printQuote(documents::DocumentState state)
    {
        EXPECT_EQ(saveCosted(documents::quote(), 1, state), documents::SaveOutcome::Saved);
        table::WorkArea area;
        EXPECT_EQ(area.open("PREVENT", false), table::OpenResult::Opened);
        area.goBottom();
        EXPECT_TRUE(documents::PRV_PRINT(area));
        return previewPages();
    }

    // Each line is 1 × 1 at 22%, so count lines add up to count,00 taxable. For example, 23 lines
    // give 23,00 plus 5,06 VAT, 28,06 in all.
    static std::vector<documents::LineRow> numberedLines(int count)
    {
        std::vector<documents::LineRow> rows;
        for (int i = 1; i <= count; ++i) {
            const QByteArray name = "RIGA " + QByteArray::number(i);
            rows.push_back(costed("", name.constData(), 22, 1, 1, 1));
        }
        return rows;
    }
};

TEST_F(CostedPrintTest, AnOrderPrintsItsHeadLinesThenFreeTextAndBreaksAfterTwentyFour)
{
    // Supplier 4, with 23 lines; the two note lines bring the body to 25 rows.
    documents::DocumentState state = newDocument(supplierOrder(), 4, day("15-03-2026"),
                                                 numberedLines(23));
    state.buffers.set("AORDDES", QStringLiteral("CANTIERE NORD"));
    state.buffers.set("ADESPAG", QStringLiteral("RIMESSA DIRETTA"));
    state.buffers.set("ABON1", QStringLiteral("BANCA UNO"));
    // The CR-LF splits the note into two printed rows.
    state.buffers.set("ANOTEFAT", QStringLiteral("PRIMA NOTA\r\nSECONDA NOTA"));
    const std::vector<Page> pages = printOrder(state);
    ASSERT_EQ(pages.size(), 2u);
    const Page &first = pages[0];
    // The head line sits at row 14.6, with the reference starting at column 5.5.
    EXPECT_EQ(rowOf(item(first, "CANTIERE NORD")), 14.6);
    EXPECT_EQ(startColumnOf(item(first, "CANTIERE NORD")), 5.5);
    EXPECT_EQ(startColumnOf(item(first, "15-03-2026")), 39);
    // Number 9 of series "O": a leading zero, never the letter.
    EXPECT_EQ(endColumnOf(item(first, "09")), 64);
    EXPECT_EQ(startColumnOf(item(first, "FERRAMENTA SPA")), 41.2);
    EXPECT_EQ(rowOf(item(first, "FERRAMENTA SPA")), 4.5);
    EXPECT_EQ(startColumnOf(item(first, "RIMESSA DIRETTA")), 5.5);
    EXPECT_EQ(rowOf(item(first, "BANCA UNO")), 17.8);
    EXPECT_EQ(startColumnOf(item(first, "BANCA UNO")), 41.5);
    // The lines first from row 24.3, then the free text; 24 body rows a page.
    EXPECT_EQ(rowOf(item(first, "RIGA 1")), 24.3);
    EXPECT_EQ(startColumnOf(item(first, "RIGA 1")), 4.5);
    // 23 lines from row 24.3 put the first note row at 24.3 + 23 = 47.3. That fills the 24th body
    // row, so the second note moves to page 2.
    EXPECT_EQ(rowOf(item(first, "PRIMA NOTA")), 47.3);
    EXPECT_EQ(rowOf(item(first, "CONTINUA")), 56.1);
    EXPECT_EQ(startColumnOf(item(first, "CONTINUA")), 66);
    EXPECT_TRUE(texts(pages[1]).contains("SECONDA NOTA"));
    EXPECT_EQ(rowOf(item(pages[1], "SECONDA NOTA")), 24.3);
    // The totals on the last page only: 23,00 + 5,06.
    EXPECT_FALSE(texts(first).contains("28,06"));
    EXPECT_EQ(rowOf(item(pages[1], "28,06")), 56.1);
    EXPECT_EQ(endColumnOf(item(pages[1], "28,06")), 73.5);
}

TEST_F(CostedPrintTest, VatRowsStopAtTheThirdBucketAndAmountsStandInTheirColumns)
{
    // Amounts: A is 2.5 × 40 = 100 at 22%, B is 10 at 4%, C is 30 at 10% and D is 7 at 15%. The
    // buckets fill in line order.
    documents::DocumentState state = newDocument(
        supplierOrder(), 4, day("15-03-2026"),
        {costed("", "A", 22, 2.5, 40, 40), costed("", "B", 4, 1, 10, 10),
         costed("", "C", 10, 1, 30, 30), costed("", "D", 15, 1, 7, 7)});
    const std::vector<Page> pages = printOrder(state);
    ASSERT_EQ(pages.size(), 1u);
    const Page &page = pages[0];
    EXPECT_EQ(endColumnOf(item(page, "2,50")), 53.5);
    EXPECT_EQ(endColumnOf(item(page, "40,00")), 62.2);
    // Buckets print one row apart from 50.5, so the third (10%) lands at 52.5.
    EXPECT_EQ(rowOf(item(page, "100,00")), 50.5) << "bucket 1 taxable";
    EXPECT_EQ(endColumnOf(item(page, "100,00")), 15.7);
    EXPECT_EQ(rowOf(item(page, "30,00")), 52.5) << "bucket 3";
    EXPECT_FALSE(texts(page).contains("ESENTE ART.15")) << "the fourth bucket is not printed";
    // The first box holds the whole taxable, 147,00.
    EXPECT_EQ(rowOf(item(page, "147,00")), 56.1);
    EXPECT_EQ(endColumnOf(item(page, "147,00")), 19);
}

TEST_F(CostedPrintTest, AQuoteBreaksAtItsOwnPlaceAndItsFirstBoxLeavesTheLabourOut)
{
    std::vector<documents::LineRow> rows = numberedLines(23);
    // Two labour lines with zero cost: 60 and 40 at 22%.
    rows.push_back(costed("", "POSA", 22, 1, 60, 0, true));
    rows.push_back(costed("", "COLLAUDO", 22, 1, 40, 0, true));
    documents::DocumentState state =
        newDocument(documents::quote(), 1, day("15-03-2026"), std::move(rows));
    state.buffers.set("APRVDES", QStringLiteral("BAGNO"));
    const std::vector<Page> pages = printQuote(state);
    ASSERT_EQ(pages.size(), 2u);
    // The quote's CONTINUA sits at row 56.2 and column 65, against the order's 56.1 and 66.
    EXPECT_EQ(rowOf(item(pages[0], "CONTINUA")), 56.2);
    EXPECT_EQ(startColumnOf(item(pages[0], "CONTINUA")), 65);
    // Number 5 of series "P": "05", never the letter.
    EXPECT_EQ(endColumnOf(item(pages[0], "05")), 64);
    EXPECT_EQ(startColumnOf(item(pages[0], "ROSSI MARIO")), 41.2);
    EXPECT_TRUE(texts(pages[1]).contains("COLLAUDO"));
    // Materials 23,00 in the first box; the VAT row counts the labour: 123,00 taxable, 27,06.
    EXPECT_EQ(rowOf(item(pages[1], "23,00")), 56.1);
    EXPECT_EQ(endColumnOf(item(pages[1], "23,00")), 19);
    EXPECT_EQ(rowOf(item(pages[1], "123,00")), 50.5);
    // Total 23,00 + 100,00 + 27,06.
    EXPECT_EQ(endColumnOf(item(pages[1], "150,06")), 73.5);
}

TEST_F(CostedPrintTest, QuoteAndOrderLinesFillTheirColumnsARowApart)
{
    struct Case
    {
        bool quote;
        const char *reference;
        const char *number;
    };
    // The quote and the order get the same lines and checks, differing only in reference buffer,
    // party and printed number.
    for (const Case c : {Case{true, "APRVDES", "05"}, Case{false, "AORDDES", "09"}}) {
        // The quote's MEZZI cost is 1 and the order's is 12.4. The printed price is 12,40 either
        // way, so the cost does not reach the line.
        documents::DocumentState state =
            c.quote ? newDocument(documents::quote(), 1, day("15-03-2026"),
                                  {costed("", "MEZZI", 4, 2.5, 12.4, 1),
                                   costed("", "MOLTI", 22, 12345, 0.1, 0.1)})
                    : newDocument(supplierOrder(), 4, day("15-03-2026"),
                                  {costed("", "MEZZI", 4, 2.5, 12.4, 12.4),
                                   costed("", "MOLTI", 22, 12345, 0.1, 0.1)});
        state.buffers.set(c.reference, QStringLiteral("RIFERIMENTO"));
        state.buffers.set("ANOTEFAT", QStringLiteral("NOTA"));
        const std::vector<Page> pages = c.quote ? printQuote(state) : printOrder(state);
        ASSERT_EQ(pages.size(), 1u) << c.quote;
        const Page &page = pages[0];
        const Page first = onRow(page, 24.3);
        // 2.5 × 12.4 = 31,00 at 4%. MOLTI prints its quantity with a thousands separator,
        // "12.345", and 12345 × 0.1 gives 1.234,50.
        EXPECT_EQ(texts(first), QStringList({"MEZZI", "2,50", "12,40", "31,00", "4"})) << c.quote;
        const Page second = onRow(page, 25.3);
        EXPECT_EQ(texts(second), QStringList({"MOLTI", "12.345", "0,10", "1.234,50", "22"}))
            << c.quote;
        for (const Page &line : {first, second}) {
            ASSERT_EQ(line.size(), 5u) << c.quote;
            // Each line's places follow the cell order: the description, then quantity, price,
            // amount and VAT code.
            EXPECT_EQ(placesOf(line), (std::vector<double>{4.5, 53.5, 62.2, 72, 75.5}))
                << c.quote;
            for (const print::DrawnItem &drawn : line)
                EXPECT_EQ(drawn.font, first[0].font) << drawn.text.toStdString();
        }
        // The free text after the lines, in the description's column.
        EXPECT_EQ(rowOf(item(page, "NOTA")), 26.3);
        EXPECT_EQ(startColumnOf(item(page, "NOTA")), 4.5);
        const Page head = onRow(page, 14.6);
        ASSERT_EQ(head.size(), 4u) << c.quote;
        EXPECT_EQ(texts(head), QStringList({"RIFERIMENTO", "15-03-2026", c.number, "1"}));
        EXPECT_EQ(startColumnOf(head[0]), 5.5);
        EXPECT_EQ(startColumnOf(head[3]), 72.5);
        const QFont body = first[0].font;
        EXPECT_FALSE(body.bold());
        EXPECT_TRUE(head[0].font.bold());
        // The reference prints bold and larger than the body font, while the fourth head item
        // keeps the body font.
        EXPECT_GT(head[0].font.pixelSize(), body.pixelSize());
        EXPECT_EQ(head[3].font, body);
        // Bucket 1 (4 %) then bucket 2 (22 %) a row below; the total in the largest bold.
        EXPECT_EQ(rowOf(item(page, "31,00")), 50.5);
        EXPECT_EQ(rowOf(item(page, "1.234,50")), 51.5);
        // 31,00 + 1.234,50 = 1.265,50 taxable. VAT is 1,24 (4% of 31,00) plus 271,59 (22% of
        // 1.234,50), so the total is 1.538,33.
        const print::DrawnItem &total = item(page, "1.538,33");
        EXPECT_EQ(rowOf(total), 56.1);
        EXPECT_TRUE(total.font.bold());
        EXPECT_GT(total.font.pixelSize(), head[0].font.pixelSize());
    }
}

} // namespace
