/*
 * Prints saved invoices through FAT_PRINT and inspects the pages of the preview as drawn items,
 * found by their text and placed by row and column. Each test builds an invoice with newInvoice
 * and saves it in series F starting at 7/A. It then positions a work area on the last header
 * record and prints from there. The cases cover page breaks with and without a withholding line,
 * free text ahead of the lines, number formats, VAT summary rows, withholding wording, quantity
 * and price display, fonts and columns, the payment and bank block, and an optional form picture.
 * The last test checks the free-text wrapper on its own.
 */
#include "document_print_fixture.h"

#include "documents/fatture_print.h"
#include "printing/form_page.h"

namespace {

class InvoicePrintTest : public DocumentPrintTest
{
protected:
    void SetUp() override
    {
        DocumentPrintTest::SetUp();
        addSeries("F", 1, 7, "A");
    }

    // Saves an invoice and prints it from a list positioned on it; the preview's pages.
    std::vector<Page> print(documents::DocumentState state)
    {
        EXPECT_EQ(save(1, state), documents::SaveOutcome::Saved);
        table::WorkArea area;
        EXPECT_EQ(area.open("FATTURE", false), table::OpenResult::Opened);
        // goBottom is expected to land on the invoice just saved, since each save takes the next
        // number of the series.
        area.goBottom();
        EXPECT_TRUE(documents::FAT_PRINT(area));
        return previewPages();
    }

    // Builds lines named RIGA 1 to RIGA count, each with quantity, price and amount 1, so 30 lines
    // total 30,00.
    static std::vector<documents::LineRow> numberedLines(int count, int vat = 22)
    {
        std::vector<documents::LineRow> rows;
        for (int i = 1; i <= count; ++i) {
            const QByteArray name = "RIGA " + QByteArray::number(i);
            rows.push_back(priced("", name.constData(), vat, 1, 1, 1));
        }
        return rows;
    }
};

TEST_F(InvoicePrintTest, ThirtyLinesBreakAfterTheLinesAPageHolds)
{
    struct Case
    {
        double withholding;
        int firstPage;
    };
    // Without withholding the first page holds 24 lines; a 20 withholding leaves room for only 21,
    // and the rest move to page two.
    for (const Case c : {Case{0, 24}, Case{20, 21}}) {
        documents::DocumentState state = newInvoice(1, day("15-03-2026"), numberedLines(30));
        state.buffers.set("ARITENU", c.withholding);
        const std::vector<Page> pages = print(state);
        ASSERT_EQ(pages.size(), 2u) << c.withholding;
        EXPECT_EQ(countStarting(pages[0], "RIGA "), c.firstPage);
        EXPECT_EQ(countStarting(pages[1], "RIGA "), 30 - c.firstPage);
        // CONTINUA marks the break, and it appears only on the page that continues.
        EXPECT_EQ(rowOf(item(pages[0], "CONTINUA")), 56.2);
        EXPECT_FALSE(texts(pages[1]).contains("CONTINUA"));
        // The totals only on the last page.
        EXPECT_FALSE(texts(pages[0]).contains("30,00"));
        EXPECT_TRUE(texts(pages[1]).contains("30,00"));
        // Each page starts its line body at the same row, 24.1.
        EXPECT_EQ(rowOf(item(pages[0], "RIGA 1")), 24.1);
        EXPECT_EQ(rowOf(item(pages[1], QStringLiteral("RIGA %1").arg(c.firstPage + 1))), 24.1);
    }
}

TEST_F(InvoicePrintTest, FreeTextComesFirstAndSharesTheCount)
{
    documents::DocumentState state = newInvoice(1, day("15-03-2026"), numberedLines(20));
    state.buffers.set("ANOTEFAT", QStringLiteral("UNO\r\nDUE\r\nTRE\r\nQUATTRO\r\nCINQUE"));
    const std::vector<Page> pages = print(state);
    ASSERT_EQ(pages.size(), 2u);
    // The five free-text lines take rows 24.1 to 28.1, so RIGA 1 follows at 29.1 and only 24 - 5 =
    // 19 lines fit on the first page.
    EXPECT_EQ(rowOf(item(pages[0], "UNO")), 24.1);
    EXPECT_EQ(rowOf(item(pages[0], "RIGA 1")), 29.1);
    EXPECT_EQ(countStarting(pages[0], "RIGA "), 19);
    EXPECT_TRUE(texts(pages[1]).contains("RIGA 20"));
}

TEST_F(InvoicePrintTest, NumbersPrintWithLeadingZeroOrThousands)
{
    std::vector<Page> pages = print(newInvoice(1, day("15-03-2026"), numberedLines(1)));
    ASSERT_EQ(pages.size(), 1u);
    // Number 7 with letter A prints as 07/A, right-aligned to column 64.
    EXPECT_EQ(endColumnOf(item(pages[0], "07/A")), 64);
    EXPECT_EQ(rowOf(item(pages[0], "F A T T U R A")), 14.6);
    EXPECT_TRUE(texts(pages[0]).contains("15-03-2026"));
    EXPECT_TRUE(texts(pages[0]).contains("Partita IVA: 01234567890"));
    EXPECT_TRUE(texts(pages[0]).contains("20100  MILANO  MI"));

    // With a blank letter the number gets a thousands separator; with a letter it is padded to two
    // digits and joined to the letter by a slash.
    EXPECT_EQ(documents::printedNumber(1234, "  "), QStringLiteral("1,234"));
    EXPECT_EQ(documents::printedNumber(5, "B "), QStringLiteral("05/B"));
}

TEST_F(InvoicePrintTest, BucketsWithAnAmountPrintOnConsecutiveRows)
{
    // Bucket 2 holds 0: bucket 1, bucket 3 and bucket 4 follow each other.
    documents::DocumentState state = newInvoice(
        1, day("15-03-2026"),
        {priced("", "A", 22, 1, 100, 100), priced("", "B", 4, 1, 0, 0),
         priced("", "C", 10, 1, 50, 50), priced("", "D", 15, 1, 20, 20)});
    const std::vector<Page> pages = print(state);
    ASSERT_EQ(pages.size(), 1u);
    const Page &page = pages[0];
    // Buckets with an amount fill consecutive rows from 50.4; the zero VAT 4 bucket is skipped, so
    // 50,00 comes next at 51.4 and 20,00 at 52.4.
    EXPECT_EQ(rowOf(item(page, "100,00")), 50.4);
    EXPECT_EQ(endColumnOf(item(page, "100,00")), 15.7);
    EXPECT_EQ(rowOf(item(page, "50,00")), 51.4);
    EXPECT_EQ(rowOf(item(page, "20,00")), 52.4);
    // A rate 0 code prints its description.
    EXPECT_EQ(rowOf(item(page, "ESENTE ART.15")), 52.4);
    // 170 taxable, 22 + 5 VAT, 197 total.
    EXPECT_EQ(rowOf(item(page, "170,00")), 56.1);
    EXPECT_EQ(endColumnOf(item(page, "197,00")), 73.5);
}

TEST_F(InvoicePrintTest, WithholdingLineNamesTheBaseOnlyWhenItIsNotAll)
{
    struct Case
    {
        double base;
        const char *line;
        const char *total;
    };
    // 20% of the 1000 taxable is 200,00, and 20% of half of it is 100,00; taking these from the
    // 1.220,00 total leaves 1.020,00 and 1.120,00.
    for (const Case c :
         {Case{100, "- RITENUTA DI ACCONTO 20,00 % dell'imponibile  =  €       200,00", "1.020,00"},
          Case{50, "- RITENUTA DI ACCONTO 20,00 % sul 50,00 % dell'imponibile  =  €       100,00",
               "1.120,00"}}) {
        documents::DocumentState state =
            newInvoice(1, day("15-03-2026"), {priced("", "PARCELLA", 22, 1, 1000, 1000)});
        state.buffers.set("ARITENU", 20);
        state.buffers.set("ARITIMP", c.base);
        const std::vector<Page> pages = print(state);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(rowOf(item(pages[0], QString::fromUtf8(c.line))), 56.2) << c.base;
        EXPECT_EQ(rowOf(item(pages[0], "1.220,00")), 53);
        EXPECT_EQ(rowOf(item(pages[0], c.total)), 56);
    }
}

TEST_F(InvoicePrintTest, QuantitiesPrintWholeOrWithDecimalsAndZeroPricesBlank)
{
    documents::DocumentState state =
        newInvoice(1, day("15-03-2026"),
                   {priced("", "INTERI", 22, 2, 1, 2), priced("", "MEZZI", 22, 2.5, 2, 5),
                    priced("", "OMAGGIO", 22, 3, 0, 0)});
    const std::vector<Page> pages = print(state);
    ASSERT_EQ(pages.size(), 1u);
    const Page &page = pages[0];
    // The whole quantity 2 prints without decimals and ends at column 53.6.
    EXPECT_EQ(endColumnOf(item(page, "2")), 53.6);
    EXPECT_EQ(rowOf(item(page, "2,50")), rowOf(item(page, "MEZZI")));
    // The free line without price prints its description and quantity only.
    const double row = rowOf(item(page, "OMAGGIO"));
    int onRow = 0;
    for (const print::DrawnItem &drawn : page)
        onRow += drawn.kind == print::DrawnItem::Kind::Text && rowOf(drawn) == row &&
                 !drawn.text.trimmed().isEmpty();
    EXPECT_EQ(onRow, 3) << "description, quantity and VAT code";
}

TEST_F(InvoicePrintTest, ALineFillsItsFiveColumnsInTheBodyFontUnderTheBoldHead)
{
    const std::vector<Page> pages =
        print(newInvoice(1, day("15-03-2026"), {priced("", "MEZZI", 4, 2.5, 12.4, 31),
                                                 priced("", "MOLTI", 22, 12345, 0.1, 1234.5)}));
    ASSERT_EQ(pages.size(), 1u);
    const Page &page = pages[0];
    // onRow collects the items drawn on one row: 24.1 holds the first line and 25.1 the second.
    const Page first = onRow(page, 24.1);
    EXPECT_EQ(texts(first), QStringList({"MEZZI", "2,50", "12,40", "31,00", "4"}));
    const Page second = onRow(page, 25.1);
    // The whole quantity 12345 prints with a thousands point and no decimals.
    EXPECT_EQ(texts(second), QStringList({"MOLTI", "12.345", "0,10", "1.234,50", "22"}));
    for (const Page &line : {first, second}) {
        ASSERT_EQ(line.size(), 5u);
        // The columns are description, quantity, price, amount and VAT code.
        EXPECT_EQ(placesOf(line), (std::vector<double>{5, 53.6, 62.5, 71.6, 75.5}));
        for (const print::DrawnItem &drawn : line)
            EXPECT_EQ(drawn.font, first[0].font) << drawn.text.toStdString();
    }
    // The head in bold, the total in a larger bold than the head, the lines in neither.
    const QFont body = first[0].font;
    const QFont head = item(page, "07/A").font;
    // 1.538,33 is the 31 + 1.234,50 = 1.265,50 taxable amount, plus 4% of 31 = 1,24, plus 22% of
    // 1.234,50 = 271,59.
    const QFont total = item(page, "1.538,33").font;
    EXPECT_EQ(body.family(), QStringLiteral("Arial"));
    EXPECT_FALSE(body.bold());
    EXPECT_TRUE(head.bold());
    EXPECT_TRUE(total.bold());
    EXPECT_GT(head.pixelSize(), body.pixelSize());
    EXPECT_GT(total.pixelSize(), head.pixelSize());
    // The head's row: title, date, number, page; then payment and bank.
    const Page headRow = onRow(page, 14.6);
    ASSERT_EQ(headRow.size(), 4u);
    EXPECT_EQ(texts(headRow), QStringList({"F A T T U R A", "15-03-2026", "07/A", "1"}));
    EXPECT_EQ(startColumnOf(headRow[0]), 6);
    EXPECT_EQ(startColumnOf(headRow[1]), 38);
    EXPECT_EQ(endColumnOf(headRow[2]), 64);
    // The page number stays in the body font, while the rest of the head row is bold.
    EXPECT_EQ(headRow[3].font, body);
}

TEST_F(InvoicePrintTest, PaymentAndBankLinesStandUnderTheHead)
{
    documents::DocumentState state = newInvoice(1, day("15-03-2026"), numberedLines(1));
    state.buffers.set("ADESPAG", QStringLiteral("RIMESSA DIRETTA"));
    state.buffers.set("ABON1", QStringLiteral("BANCA UNO"));
    state.buffers.set("ABON4", QStringLiteral("IBAN IT00"));
    const std::vector<Page> pages = print(state);
    ASSERT_EQ(pages.size(), 1u);
    // The payment at column 6 and the first bank line at column 42 share row 17.8; ABON4 prints
    // three rows lower, at 20.8.
    EXPECT_EQ(rowOf(item(pages[0], "RIMESSA DIRETTA")), 17.8);
    EXPECT_EQ(startColumnOf(item(pages[0], "RIMESSA DIRETTA")), 6);
    EXPECT_EQ(rowOf(item(pages[0], "BANCA UNO")), 17.8);
    EXPECT_EQ(startColumnOf(item(pages[0], "BANCA UNO")), 42);
    EXPECT_EQ(rowOf(item(pages[0], "IBAN IT00")), 20.8);
    EXPECT_EQ(startColumnOf(item(pages[0], "IBAN IT00")), 42);
}

TEST_F(InvoicePrintTest, AFormPictureInTheDataFolderIsPlayedAndAMissingOneIsNot)
{
    const std::vector<Page> bare = print(newInvoice(1, day("15-03-2026"), numberedLines(1)));
    ASSERT_EQ(bare.size(), 1u);
    // From here the data folder holds FATTURA.EMF, so only the second print draws it.
    placeForm("FATTURA.EMF");
    const std::vector<Page> formed = print(newInvoice(2, day("16-03-2026"), numberedLines(1)));
    ASSERT_EQ(formed.size(), 1u);
    EXPECT_GT(formed[0].size(), bare[0].size()) << "the form adds its drawing under the page";
    EXPECT_TRUE(texts(formed[0]).contains("RIGA 1"));
}

TEST(FreeTextWrap, KeepsItsBreaksMovesWordsAndCutsLongOnes)
{
    struct Case
    {
        const char *text;
        int width;
        QStringList lines;
    };
    // Empty text gives no lines, and words move down once the width is reached. CR LF, LF and a
    // trailing CR each end a line, and a blank line between two breaks is kept. A word longer than
    // the width is cut at the width.
    const std::vector<Case> cases = {
        {"", 10, {}},
        {"uno due tre", 7, {"uno due", "tre"}},
        {"riga1\r\nriga2\nriga3\r", 70, {"riga1", "riga2", "riga3"}},
        {"abcdefghijkl mn", 5, {"abcde", "fghij", "kl mn"}},
        {"a\r\n\r\nb", 70, {"a", "", "b"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(printing::wrapText(QString::fromLatin1(c.text), c.width), c.lines) << c.text;
}

} // namespace
