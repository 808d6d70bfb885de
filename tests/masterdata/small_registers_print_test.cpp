/*
 * Checks the list prints of the article, VAT-code and payment-term windows. The fixture owns a
 * RecordedPrints for each test, so every printer draws onto a recording device, and texts() reads
 * the last one. Some tests also swap the list report runner to capture the report's columns or
 * rows. The article tests check totals, the company heading and that the print returns the window
 * to its record.
 */
#include "articles_fixture.h"
#include "recorded_prints.h"

#include "framework/config_file.h"
#include "support/list_report_capture.h"

// The list prints of the article, VAT-code and payment-term windows.
class RegisterPrints : public ArticlesTest
{
protected:
    RecordedPrints prints;
};

TEST_F(RegisterPrints, ArticleStockTotalCountsARowShownAsAsterisks)
{
    addArticle({"A1", "ANCORA", false, false, false, 10.25, 0.1, 0});
    addArticle({"B2", "BULLONE", false, false, false, 1000000, 0, 0}); // too wide to show
    addArticle({"C3", "CHIODO", false, false, false, 0, 2, 5.5});
    masterdata::ART_BRW();
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    // Moves to B2, whose stock is too wide for the grid column.
    window->grid()->skip(1);
    EXPECT_TRUE(window->grid()->cellText(3).contains('*')) << "the grid shows asterisks";
    // Kept to prove the print, which walks every row, returns the window to the record it was on.
    const std::uint32_t before = window->record().area()->recordNumber();

    std::vector<framework::ListReportColumn> columns;
    // Copies the columns, then still runs the real report builder, so the page is printed and
    // recorded.
    framework::setListReportRunner([&columns](framework::ListReport &report) {
        columns = report.columns;
        return framework::runWithReportBuilder(report);
    });
    EXPECT_TRUE(masterdata::ART_STA(window->record(), false));
    // A device exists only if the print reached a printer.
    ASSERT_FALSE(prints.devices.empty());

    const struct
    {
        const char *title;
        int width;
        bool total;
    } expected[] = {{"Codice", 15, false}, {"Descrizione", 50, false}, {"U.M.", 3, false},
                    {"Giacenza", 11, true}};
    // Four columns, and only the stock column is totalled.
    ASSERT_EQ(columns.size(), std::size(expected));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].title, expected[i].title);
        EXPECT_EQ(columns[i].width, expected[i].width);
        EXPECT_EQ(columns[i].total, expected[i].total);
    }
    EXPECT_EQ(columns[3].picture, "@E 999,999.99");

    const QStringList texts = prints.texts();
    const QString caption = "ARCHIVIO ARTICOLI - [ 3 Articoli ]";
    EXPECT_TRUE(texts.contains(caption)) << "no company: the caption alone";
    // 10,35 is A1's 10.25 plus 0.1, and -3,50 is C3's 2 minus 5.5. Both use the comma decimals of
    // the @E picture.
    for (const char *text : {"Codice", "Descrizione", "U.M.", "Giacenza", "ANCORA", "10,35",
                             "-3,50", "NR"})
        EXPECT_TRUE(texts.contains(text)) << text;
    // 10.35 + 1,000,000.00 - 3.50: to the cent, the wide row included.
    EXPECT_TRUE(texts.contains("1.000.006,85")) << texts.join('|').toStdString();
    EXPECT_EQ(window->record().area()->recordNumber(), before) << "back on its record";
}

TEST_F(RegisterPrints, ArticlePrintTakesEachRowsOwnCodeDescriptionAndUnit)
{
    const struct
    {
        const char *code, *description, *unit;
        double opening;
    } articles[] = {
        {"A1", "ANCORA", "PZ", 5}, {"B2", "BULLONE", "KG", 7}, {"C3", "CHIODO", "MT", 9}};
    for (const auto &a : articles)
        addRow("ARTICOLI", {{"CODART", xbase::Value(QString::fromLatin1(a.code))},
                            {"DESART", xbase::Value(QString::fromLatin1(a.description))},
                            {"UM", xbase::Value(QString::fromLatin1(a.unit))},
                            {"INIQT", xbase::Value(a.opening)}});
    masterdata::ART_BRW();
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    // The print still covers every row from the first, not from the highlighted one.
    window->grid()->skip(1); // the highlighted article is the second one

    const PrintedListReport printed =
        captureListReport([&] { masterdata::ART_STA(window->record(), true); });
    ASSERT_EQ(printed.rows.size(), std::size(articles));
    for (std::size_t i = 0; i < std::size(articles); ++i) {
        const QStringList &row = printed.rows[i];
        ASSERT_EQ(row.size(), 4);
        EXPECT_EQ(row[0].trimmed(), articles[i].code) << i;
        EXPECT_EQ(row[1].trimmed(), articles[i].description) << i;
        EXPECT_EQ(row[2].trimmed(), articles[i].unit) << i;
        // The stock cell is compared untrimmed to the opening with two decimals, e.g. 5 gives
        // "5.00".
        EXPECT_EQ(row[3], QString::number(articles[i].opening, 'f', 2)) << i;
    }
}

TEST_F(RegisterPrints, ArticlePrintTitledWithTheCompany)
{
    addArticle({"A1", "ANCORA"});
    QString error;
    // Written in the current folder. C_RAG1's trailing blanks are trimmed before the two lines are
    // joined with one space.
    ASSERT_TRUE(
        framework::ConfigFile::write(QDir::currentPath(),
                                     {{"C_RAG1", xbase::Value(QStringLiteral("ROSSI SRL   "))},
                                      {"C_RAG2", xbase::Value(QStringLiteral("IMPIANTI"))}},
                                     &error));
    masterdata::ART_BRW();
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    EXPECT_TRUE(masterdata::ART_STA(window->record(), false));
    const QStringList texts = prints.texts();
    const int company = texts.indexOf("ROSSI SRL IMPIANTI");
    ASSERT_GE(company, 0);
    // The caption line follows the company line directly.
    EXPECT_EQ(texts.indexOf("ARCHIVIO ARTICOLI - [ 1 Articoli ]"), company + 1);
}

TEST_F(RegisterPrints, VatAndPaymentGridPrints)
{
    addVat(22, 22, "ORDINARIA");
    addVat(10, 10, "RIDOTTA", 40);
    masterdata::IVA_BRW();
    framework::ListWindow *vat = openedList();
    ASSERT_TRUE(vat);
    EXPECT_TRUE(masterdata::IVA_STA(vat->record(), false));
    QStringList texts = prints.texts();
    for (const char *text : {"CODICI IVA", "Codice", "Aliquota", "Indeducib.", "Descrizione",
                             "22 %", "40 %", "RIDOTTA", "ORDINARIA"})
        EXPECT_TRUE(texts.contains(text)) << text;
    // Rows follow the code order, not the order they were added.
    EXPECT_LT(texts.indexOf("RIDOTTA"), texts.indexOf("ORDINARIA")) << "code order: 10 first";
    vat->close();

    addTerm(3, "RIMESSA DIRETTA");
    masterdata::PAG_BRW();
    framework::ListWindow *terms = openedList();
    ASSERT_TRUE(terms);
    EXPECT_TRUE(masterdata::PAG_STA(terms->record(), false));
    // texts() reads only the newest device, so these texts come from the payments print alone.
    texts = prints.texts();
    for (const char *text : {"ARCHIVIO PAGAMENTI - [ 1 Pagamenti ]", "Codice", "Descrizione",
                             "3", "RIMESSA DIRETTA"})
        EXPECT_TRUE(texts.contains(text)) << text;
    // No VAT heading leaks into the payments print.
    EXPECT_FALSE(texts.contains("Aliquota"));
}
