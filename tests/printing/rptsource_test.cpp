/*
 * Tests that a report fed by currentTableSource walks every record of the table in the current
 * work area, then replays it from the first record into a worksheet. SetUp builds a four-record
 * table, leaves it at the top, and stubs the XLS opener and the report notifier so saving only
 * writes a file. build() then assembles a two-column report whose cells read the area's current
 * record.
 */
#include "printing_fixture.h"

#include "platform/table/dbf_file.h"
#include "platform/table/work_areas.h"
#include "printing/rptbuild.h"
#include "printing/rptsource.h"
#include "printing/xlsfile.h"
#include "xls_reader.h"


using namespace printing;

// A report over the table of the current work area: the default records of every report.
class TableReportTest : public RecordingPrinterTest
{
protected:
    void SetUp() override
    {
        RecordingPrinterTest::SetUp();
        table::DbfFile::create(
            QStringLiteral("ARTICOLI.DBF"),
            {{QStringLiteral("CODICE"), 'C', 6, 0}, {QStringLiteral("PREZZO"), 'N', 10, 2}});
        const auto opening = m_areas.open(QStringLiteral("ARTICOLI"));
        ASSERT_TRUE(opening.isOpen());
        m_alias = opening.alias;
        table::WorkArea *area = m_areas.find(m_alias);
        // Prices are i * 10.5, so 10.5, 21, 31.5 and 42, which add up to 105.
        for (int i = 1; i <= 4; ++i) {
            ASSERT_TRUE(area->append());
            area->setValue(QStringLiteral("CODICE"), xbase::Value(QStringLiteral("ART%1").arg(i)));
            area->setValue(QStringLiteral("PREZZO"), xbase::Value(i * 10.5));
            area->commit();
            area->unlockAll();
        }
        // Left on the first record so the walk begins at ART1.
        area->goTop();
        resetXlsRegistries();
        m_oldOpener = TFileXLS::setOpener([](const QString &) { return true; });
        m_oldNotifier = TXReport::setNotifier([](bool, const QString &, const QString &) {});
    }
    void TearDown() override
    {
        TFileXLS::setOpener(m_oldOpener);
        TXReport::setNotifier(m_oldNotifier);
        RecordingPrinterTest::TearDown();
    }

    std::shared_ptr<TXReport> build()
    {
        RPTBEGIN({fixedText(QStringLiteral("ARTICOLI"))}, {}, {}, {}, {}, false, {}, {}, true,
                 false, {}, {}, QStringLiteral("ARTICOLI"));
        table::WorkArea *area = m_areas.find(m_alias);
        // The lambdas read whatever record the area is on when the cell is evaluated, so the
        // source's moves decide each printed row.
        RPTADDCOLUMN({fixedText(QStringLiteral("Codice"))}, 0,
                     {[area](const TReport &) { return area->value(QStringLiteral("CODICE")); }},
                     6);
        RPTADDCOLUMN({fixedText(QStringLiteral("Prezzo"))}, 0,
                     {[area](const TReport &) { return area->value(QStringLiteral("PREZZO")); }},
                     10, {QStringLiteral("@E 999,999.99")}, {}, true);
        auto report = RPTEND();
        report->setSource(currentTableSource(m_areas));
        return report;
    }

    TFileXLS::Opener m_oldOpener;
    table::WorkAreas m_areas;
    QString m_alias;
    TXReport::Notifier m_oldNotifier;
};

TEST_F(TableReportTest, WalksTheCurrentTableAndReplaysItFromTheTop)
{
    auto report = build();
    report->Activate();
    const QStringList texts = textsOf(lastDevice()->page(0));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(texts.contains(QStringLiteral("ART%1").arg(i)));
    // The summed price column, 10.5 + 21 + 31.5 + 42 = 105, printed through the picture with comma
    // decimals in ten characters.
    EXPECT_TRUE(texts.contains(QStringLiteral("    105,00")));
    EXPECT_TRUE(m_areas.currentArea()->eof());

    ASSERT_TRUE(report->canReplay());
    ASSERT_TRUE(report->SaveXLS());
    // The area was left at end of file, yet the worksheet has the records in rows 4 to 7 and the
    // total in row 8, so the replay starts again from the top.
    const QJsonObject book = readWithXlrd(QStringLiteral("ARTICOLI.XLS"));
    EXPECT_EQ(cellValue(book, 4, 0).toString(), QStringLiteral("ART1  ")); // the field as stored
    EXPECT_DOUBLE_EQ(cellValue(book, 7, 1).toDouble(), 42);
    EXPECT_DOUBLE_EQ(cellValue(book, 8, 1).toDouble(), 105);
}

TEST_F(TableReportTest, NoTableInTheCurrentAreaMeansNoWorksheet)
{
    auto report = build();
    report->Activate();
    m_areas.select(m_areas.current() + 1); // a free area
    // canReplay looks at the area selected now rather than the one walked, so an area with no
    // table rules out a worksheet.
    EXPECT_FALSE(report->canReplay());
}
