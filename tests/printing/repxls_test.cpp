/*
 * Tests the worksheet export of a list print. After a report has run on the recording printer,
 * SaveXLS replays it into an .XLS file named from the report. It reports the outcome through
 * TXReport's notifier, with the program title as caption, and hands the written file to the opener
 * hook. The fixture swaps both hooks for recorders, and the written book is read back with
 * readWithXlrd as rows, fonts and formats. CHANGEPICTURE, which maps a picture and type to a cell
 * format, and xlsFileName are checked on their own.
 */
#include "list_source.h"
#include "printing_fixture.h"
#include "xls_reader.h"

#include "printing/repxls.h"
#include "printing/rptbuild.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

using namespace printing;

namespace {

// Runs from a temporary current folder, where the worksheets are written.
class RepXlsTest : public RecordingPrinterTest
{
protected:
    void SetUp() override
    {
        RecordingPrinterTest::SetUp();
        // Each test starts from reset XLS registries.
        resetXlsRegistries();
        // The opener only records the path and claims success; no program is started.
        m_oldOpener = TFileXLS::setOpener([this](const QString &file) {
            m_opened << file;
            return true;
        });
        // programTitle() returns a reference, so std::exchange writes the test title into it and
        // keeps the old one for TearDown.
        m_oldTitle = std::exchange(printing::programTitle(), QStringLiteral("Mureno 2.1"));
        // Each message is stored as "ok:" or "ko:" plus its text, with its caption kept alongside.
        m_oldNotifier = TXReport::setNotifier(
            [this](bool ok, const QString &text, const QString &caption) {
                m_told << (ok ? QStringLiteral("ok:") : QStringLiteral("ko:")) + text;
                m_captions << caption;
            });
    }
    void TearDown() override
    {
        // Hooks and title are put back before the base TearDown leaves the data folder.
        TFileXLS::setOpener(m_oldOpener);
        TXReport::setNotifier(m_oldNotifier);
        printing::programTitle() = m_oldTitle;
        RecordingPrinterTest::TearDown();
    }

    // A list print of code, name (accented), date and amount, run on the recording printer.
    std::shared_ptr<TXReport> listPrint(ListSource &list, const QStringList &titles,
                                        const QString &name = QStringLiteral("ARCHIVIO CLIENTI"))
    {
        QList<TextBlock> titleLines;
        for (const QString &t : titles)
            titleLines << fixedText(t);
        // The header date and a "Pag. %1" footer sit above the titles. The name sets the file
        // name: "ARCHIVIO CLIENTI" gives ARCHIVIO_CLIENTI.XLS.
        RPTBEGIN(titleLines, {fixedText(QStringLiteral("Data: 14-12-2026"))},
                 {[](const TReport &r) { return QStringLiteral("Pag. %1").arg(r.nPage, 3); }}, {},
                 {}, false, {}, {}, true, false, {}, {}, name, {}, QStringLiteral("LEFT"),
                 QStringLiteral("RIGHT"));
        // Four columns: code with "@!", name, date with "@D" and a totalled amount with "@E
        // 999,999,999.99". The export turns these pictures into cell formats.
        RPTADDCOLUMN({fixedText(QStringLiteral("Codice"))}, 0,
                     {[&list](const TReport &) { return xbase::Value(list.current().code); }}, 8,
                     {QStringLiteral("@!")}, {}, false, {}, QStringLiteral("RIGHT"), false, true);
        RPTADDCOLUMN({fixedText(QStringLiteral("Ragione Sociale"))}, 0,
                     {[&list](const TReport &) { return xbase::Value(list.current().name); }}, 30,
                     {}, {}, false, {}, {}, false, true);
        RPTADDCOLUMN({fixedText(QStringLiteral("Data"))}, 0,
                     {[&list](const TReport &) { return xbase::Value(list.current().date); }}, 10,
                     {QStringLiteral("@D")}, {}, false, {}, {}, false, true);
        RPTADDCOLUMN({fixedText(QStringLiteral("Saldo"))}, 0,
                     {[&list](const TReport &) { return xbase::Value(list.current().amount); }}, 14,
                     {QStringLiteral("@E 999,999,999.99")}, {}, true, {}, QStringLiteral("RIGHT"),
                     false, true);
        auto report = RPTEND();
        report->setSource(list.source());
        // Every test exports only after this run.
        report->Activate();
        return report;
    }

    QJsonArray row(const QJsonObject &book, int r) const
    {
        // QJsonArray::at past the end yields an undefined value, so a missing row comes back as an
        // empty array.
        return book[QStringLiteral("rows")].toArray().at(r).toArray();
    }

    TFileXLS::Opener m_oldOpener;
    QStringList m_opened;
    QStringList m_told;
    TXReport::Notifier m_oldNotifier;
    QString m_oldTitle;
    QStringList m_captions; // the program's title on every message
};

std::vector<Row> accentedRows()
{
    // Accented names check that text cells keep their characters. The amounts sum to 1234.5 -
    // 10.25 + 0.75 = 1225.0, the value expected in the totals cell.
    return {
        {QStringLiteral("c001"), QStringLiteral("Caffè Società"), 1234.5,
         xbase::Date::fromYmd(2026, 12, 14)},
        {QStringLiteral("c002"), QStringLiteral("Perù S.r.l."), -10.25,
         xbase::Date::fromYmd(2000, 1, 1)},
        {QStringLiteral("c003"), QStringLiteral("Rossi"), 0.75, xbase::Date::fromYmd(2025, 2, 28)}};
}

} // namespace

TEST_F(RepXlsTest, TypicalListPrintBecomesRowsOfTheWorksheet)
{
    ListSource list(accentedRows());
    auto report = listPrint(list, {QStringLiteral("ARCHIVIO CLIENTI")});
    ASSERT_TRUE(report->canReplay());
    ASSERT_TRUE(report->SaveXLS());
    // The success message puts a carriage return before the file name.
    EXPECT_EQ(m_told, QStringList{QStringLiteral("ok:Report salvato in\rARCHIVIO_CLIENTI.XLS")});
    EXPECT_EQ(m_captions, QStringList{QStringLiteral("Mureno 2.1")});
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_TRUE(m_opened[0].endsWith(QStringLiteral("/ARCHIVIO_CLIENTI.XLS")));

    const QJsonObject book = readWithXlrd(QStringLiteral("ARCHIVIO_CLIENTI.XLS"));
    ASSERT_FALSE(book.contains(QStringLiteral("error")))
        << book[QStringLiteral("error")].toString().toStdString();
    EXPECT_EQ(cellValue(book, 0, 0).toString(), QStringLiteral("Data: 14-12-2026"));
    EXPECT_EQ(cellValue(book, 1, 1).toString(), QStringLiteral("ARCHIVIO CLIENTI")); // ROUND(4 / 2)
    // Row index 2 is blank: either absent or with an empty first cell.
    EXPECT_TRUE(row(book, 2).isEmpty() || cellValue(book, 2, 0).toString().isEmpty());
    EXPECT_EQ(cellValue(book, 3, 0).toString(), QStringLiteral("Codice"));
    EXPECT_EQ(cellValue(book, 3, 3).toString(), QStringLiteral("Saldo"));
    // Data from row 6: the values themselves, not their printed texts.
    EXPECT_EQ(cellValue(book, 5, 0).toString(), QStringLiteral("c001"));
    EXPECT_EQ(cellValue(book, 5, 1).toString(), QStringLiteral("Caffè Società"));
    // Dates are stored as day numbers with cell type 3: 2026-12-14 is 46370 and 2000-01-01 is
    // 36526.
    EXPECT_EQ(row(book, 5)[2].toObject()[QStringLiteral("t")].toInt(), 3); // a date
    EXPECT_DOUBLE_EQ(cellValue(book, 5, 2).toDouble(), 46370);
    EXPECT_DOUBLE_EQ(cellValue(book, 5, 3).toDouble(), 1234.5);
    EXPECT_EQ(cellValue(book, 6, 1).toString(), QStringLiteral("Perù S.r.l."));
    EXPECT_DOUBLE_EQ(cellValue(book, 6, 2).toDouble(), 36526);
    EXPECT_DOUBLE_EQ(cellValue(book, 6, 3).toDouble(), -10.25);
    EXPECT_DOUBLE_EQ(cellValue(book, 7, 3).toDouble(), 0.75);
    // The totals row right after the data, to the cent.
    EXPECT_DOUBLE_EQ(cellValue(book, 8, 3).toDouble(), 1225.0);
    // Header, title, blank row, column titles, the row after them, three data rows and the totals
    // row make nine rows.
    EXPECT_EQ(book[QStringLiteral("rows")].toArray().size(), 9);
    // The report's font "ARIAL", 10 points at 600 dpi, and the amount and date formats.
    EXPECT_EQ(book[QStringLiteral("fonts")].toArray().at(1).toString(), QStringLiteral("ARIAL"));
    const QJsonArray formats = book[QStringLiteral("formats")].toArray();
    EXPECT_TRUE(formats.contains(QStringLiteral("#,##0.00")));
    EXPECT_TRUE(formats.contains(QStringLiteral("dd/mm/yyyy")));
}

TEST_F(RepXlsTest, TwoTitleLinesMoveTheDataToRowSeven)
{
    ListSource list(accentedRows());
    // A second title line pushes every following row down by one: column titles to index 4, data
    // to index 6.
    auto report =
        listPrint(list, {QStringLiteral("MURENO SRL"), QStringLiteral("ARCHIVIO CLIENTI")});
    ASSERT_TRUE(report->SaveXLS());
    const QJsonObject book = readWithXlrd(QStringLiteral("ARCHIVIO_CLIENTI.XLS"));
    EXPECT_EQ(cellValue(book, 1, 1).toString(), QStringLiteral("MURENO SRL"));
    EXPECT_EQ(cellValue(book, 2, 1).toString(), QStringLiteral("ARCHIVIO CLIENTI"));
    EXPECT_EQ(cellValue(book, 4, 0).toString(), QStringLiteral("Codice"));
    EXPECT_EQ(cellValue(book, 6, 0).toString(), QStringLiteral("c001"));
}

TEST_F(RepXlsTest, RecordConditionLeavesNoGaps)
{
    ListSource list(accentedRows());
    QList<TextBlock> title{fixedText(QStringLiteral("SALDI"))};
    // No header or footer, and a single 20-wide column. bFor keeps rows with a positive amount,
    // dropping the second row.
    RPTBEGIN(title, {}, {}, {}, {}, false, {}, {}, true, false, {}, {}, QStringLiteral("SALDI"));
    RPTADDCOLUMN({fixedText(QStringLiteral("Nome"))}, 0,
                 {[&list](const TReport &) { return xbase::Value(list.current().name); }}, 20);
    auto report = RPTEND();
    report->setSource(list.source());
    report->bFor = [&list](TReport &) { return list.current().amount > 0; };
    report->Activate();
    ASSERT_TRUE(report->SaveXLS());
    const QJsonObject book = readWithXlrd(QStringLiteral("SALDI.XLS"));
    // No header: title on row 1, column titles row 3, data from row 5.
    EXPECT_EQ(cellValue(book, 4, 0).toString(), QStringLiteral("Caffè Società"));
    // The kept rows sit at consecutive indexes 4 and 5, with nothing left where the dropped row
    // would be.
    EXPECT_EQ(cellValue(book, 5, 0).toString(), QStringLiteral("Rossi"));
}

TEST_F(RepXlsTest, AWorksheetThatCannotBeWrittenIsReportedAndNotOpened)
{
    ListSource list(accentedRows());
    auto report = listPrint(list, {QStringLiteral("ARCHIVIO CLIENTI")});
    QDir().mkdir(QStringLiteral("ARCHIVIO_CLIENTI.XLS")); // a folder where the file should go
    // The write fails, so SaveXLS returns false, gives one "ko:" message and never calls the
    // opener.
    EXPECT_FALSE(report->SaveXLS());
    ASSERT_EQ(m_told.size(), 1);
    EXPECT_TRUE(m_told[0].startsWith(QStringLiteral("ko:Impossibile salvare il report in\r")));
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(RepXlsTest, ReportWhoseListWindowClosedIsNotReplayed)
{
    ListSource list(accentedRows());
    auto report = listPrint(list, {QStringLiteral("ARCHIVIO CLIENTI")});
    // Replay depends on the owner's lifetime: while the owner lives the report can replay; once it
    // is deleted canReplay is false and SaveXLS writes nothing.
    auto *window = new QObject;
    report->setOwner(window);
    EXPECT_TRUE(report->canReplay());
    delete window;
    EXPECT_FALSE(report->canReplay());
    EXPECT_FALSE(report->SaveXLS());
    EXPECT_FALSE(QFile::exists(QStringLiteral("ARCHIVIO_CLIENTI.XLS")));
}

struct PictureCase
{
    const char *picture;
    const char *type;
    const char *format;
};

// gtest calls PrintTo to name the parameter in failure output.
void PrintTo(const PictureCase &c, std::ostream *out)
{
    *out << c.picture << " " << c.type;
}

class ChangePicture : public testing::TestWithParam<PictureCase>
{
};

TEST_P(ChangePicture, GivesTheNumberFormat)
{
    EXPECT_EQ(
        CHANGEPICTURE(QString::fromUtf8(GetParam().picture), QString::fromUtf8(GetParam().type)),
        QString::fromUtf8(GetParam().format));
}

// Decimal places follow the digits after the point: two give "#,##0.00", four give "#,##0.0000",
// none give "#,##0". Text with "@!", and type "L" whatever its picture, give "General". "@D" gives
// "dd/mm/yyyy".
INSTANTIATE_TEST_SUITE_P(Pictures, ChangePicture,
                         testing::Values(PictureCase{"@E 999,999,999.99", "N", "#,##0.00"},
                                         PictureCase{"@E 99999.9999", "N", "#,##0.0000"},
                                         PictureCase{"@E 999,999", "N", "#,##0"},
                                         PictureCase{"@!", "C", "General"},
                                         PictureCase{"@D", "D", "dd/mm/yyyy"},
                                         PictureCase{"@E 999.99", "L", "General"}));

struct NameCase
{
    const char *report;
    const char *file;
};

void PrintTo(const NameCase &c, std::ostream *out)
{
    *out << c.report;
}

class XlsName : public testing::TestWithParam<NameCase>
{
};

TEST_P(XlsName, ComesFromTheReportName)
{
    EXPECT_EQ(xlsFileName(QString::fromUtf8(GetParam().report)),
              QString::fromUtf8(GetParam().file));
}

// The expected names are upper-cased and trimmed, keep only the part before " - ", and have blanks
// and slashes replaced with underscores. The path-like case keeps neither dots nor slashes, so
// every file lands in the current folder.
INSTANTIATE_TEST_SUITE_P(Names, XlsName,
                         testing::Values(NameCase{"MOVIMENTI COSTI - SALDO € 10,00",
                                                  "MOVIMENTI_COSTI.XLS"},
                                         NameCase{"ARCHIVIO COSTI", "ARCHIVIO_COSTI.XLS"},
                                         NameCase{"  scheda  cliente  ", "SCHEDA__CLIENTE.XLS"},
                                         NameCase{"../../ETC/PASSWD", "____ETC_PASSWD.XLS"},
                                         NameCase{"FATTURE 1/2026", "FATTURE_1_2026.XLS"}));

TEST_F(RepXlsTest, ExportingTwiceRewritesTheSameFileWithTheSameTotals)
{
    ListSource list(accentedRows());
    auto report = listPrint(list, {QStringLiteral("ARCHIVIO CLIENTI")});
    // A second SaveXLS overwrites the same path rather than appending: still nine rows and the
    // same 1225.0 total, with lExport left set.
    ASSERT_TRUE(report->SaveXLS());
    ASSERT_TRUE(report->SaveXLS());
    EXPECT_EQ(m_opened.size(), 2);
    EXPECT_EQ(m_opened[0], m_opened[1]);
    const QJsonObject book = readWithXlrd(QStringLiteral("ARCHIVIO_CLIENTI.XLS"));
    EXPECT_EQ(book[QStringLiteral("rows")].toArray().size(), 9);
    EXPECT_DOUBLE_EQ(cellValue(book, 8, 3).toDouble(), 1225.0);
    EXPECT_TRUE(report->lExport);
}
