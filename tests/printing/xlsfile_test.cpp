/*
 * Checks the XLS writer TFileXLS in three ways: byte for byte, through what xlrd reads back, and
 * record by record after the prologue. Fonts and formats go into process-wide registries through
 * XLSFONT and XLSFORMAT, which SetUp clears, and each file's prologue lists what the registries
 * hold when it is written. The fixture swaps in an opener that only records the paths it is given.
 * Tests isolate cell records by cutting off the size of an empty file written with the same
 * registries.
 */
#include "xls_reader.h"

#include "printing/xlsfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace printing;

namespace {

// Returns an empty array if the file cannot be opened, so comparisons then fail instead of
// crashing.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// One record as the file holds it: id and length little-endian, then the data (hex).
QByteArray rec(quint16 id, const char *hex)
{
    // For example, rec(0x0024, "0000 0000") gives 24 00 04 00 and then the four data bytes;
    // fromHex skips the spaces used in the tables below.
    const QByteArray data = QByteArray::fromHex(hex);
    QByteArray r;
    r += char(id & 0xff);
    r += char(id >> 8);
    r += char(data.size() & 0xff);
    r += char(data.size() >> 8);
    return r + data;
}

class XlsFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        resetXlsRegistries();
        // Keeps every path the writer asks to open and answers success.
        m_oldOpener = TFileXLS::setOpener([this](const QString &file) {
            m_opened << file;
            return true;
        });
    }
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    // The size of the prologue alone, as a writer with the registries as they are writes it.
    int prologueSize()
    {
        const QString file = path("prologue.xls");
        {
            // The scope closes before the file is read, so the writer has finished with it.
            TFileXLS xls(file);
        }
        return int(readAll(file).size());
    }
    // The records after the prologue.
    QByteArray body(const QString &file, int prologueSize) const
    {
        return readAll(file).mid(prologueSize);
    }

    void TearDown() override { TFileXLS::setOpener(m_oldOpener); }

    QTemporaryDir m_dir;
    TFileXLS::Opener m_oldOpener;
    QStringList m_opened;
};

} // namespace

TEST_F(XlsFileTest, SmallWorksheetByteForByte)
{
    // The first registration of each kind gets number 1, the number the cells below pass in
    // XlsAttributes.
    EXPECT_EQ(XLSFONT(QStringLiteral("Arial"), 10, true), 1);
    EXPECT_EQ(XLSFORMAT(QStringLiteral("#,##0.00")), 1);
    const QString file = path("small.xls");
    {
        // With these arguments the writer hands the finished file's absolute path to the opener
        // once, as the last check shows.
        TFileXLS xls(file, true, 0, false, true);
        xls._Col(1, 1, 10);
        XlsAttributes money;
        money.font = 1;
        money.format = 1;
        money.align = 3;
        xls.Number(1, 1, 2.5, money);
        xls.String(1, 2, QStringLiteral("Più"));
        xls._Date(2, 1, xbase::Date::fromYmd(2000, 1, 1));
        xls.Number(2, 2, 65535);
        XlsAttributes top;
        top.border = 32;
        xls.Blank(3, 1, top);
        xls.Boolean(3, 2, true);
        xls.AddBreak({12, 5, 12});
        xls.SetDisplay();
        ASSERT_TRUE(xls.End());
    }
    // The whole file is compared as spaced hex, so a mismatch shows exactly which bytes differ.
    QByteArray expected;
    expected += rec(0x0009, "05001000");
    expected += rec(0x0042, "e404"); // Windows-1252
    expected += rec(0x000D, "0100");
    expected += rec(0x000C, "0100");
    expected += rec(0x000F, "0100");
    expected += rec(0x0011, "0000");
    expected += rec(0x0010, "fca9f1d24d62503f"); // 0.001
    expected += rec(0x000E, "0100");
    expected += rec(0x0022, "0000");
    expected += rec(0x0025, "ff80");
    expected += rec(0x0031, "c800000005417269616c");
    expected += rec(0x0031, "c80001000541726961 6c");
    expected += rec(0x0031, "c800000005417269616c");
    expected += rec(0x0031, "c800000005417269616c");
    expected += rec(0x0040, "0000");
    expected += rec(0x001F, "0100");
    expected += rec(0x001E, "0747656e6572616c");
    expected += rec(0x001E, "0823 2c23 2330 2e30 30");
    expected += rec(0x0024, "0000 b80a");                           // (10 + 0.72) * 256 = 2744
    expected += rec(0x0003, "0000 0000 00 41 03 0000000000000440"); // 2.5, font 1, format 1, right
    expected += rec(0x0004, "0000 0100 000000 03 50 69f9");         // "Più" in Windows-1252
    expected += rec(0x0002, "0100 0000 000000 ae8e");               // 36526
    expected += rec(0x0002, "0100 0100 000000 ffff");
    expected += rec(0x0001, "0200 0000 000020");
    expected += rec(0x0005, "0200 0100 000000 0100");
    expected += rec(0x003D, "0000 0000 8417 b40f 00"); // 6020, 4020
    expected += rec(0x003E, "00 01 01 00 01 0000 0000 01 00000000");
    expected += rec(0x001B, "0200 0400 0b00");
    expected += rec(0x001A, "0000");
    expected += rec(0x0012, "0000");
    expected += rec(0x000A, "");
    EXPECT_EQ(readAll(file).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    EXPECT_EQ(m_opened, QStringList{QFileInfo(file).absoluteFilePath()});
}

TEST_F(XlsFileTest, XlrdReadsCellsNumbersDatesAndAccents)
{
    XLSFONT(QStringLiteral("Arial"), 10, true);
    XLSFORMAT(QStringLiteral("#,##0.00"));
    const int dateFormat = XLSFORMAT(QStringLiteral("dd/mm/yyyy"));
    const QString file = path("read.xls");
    {
        TFileXLS xls(file);
        XlsAttributes money;
        money.format = 1;
        xls.Say(1, 1, xbase::Value(1234.56), money);
        xls.Say(1, 2, xbase::Value(QStringLiteral("Caffè Società")));
        XlsAttributes date;
        date.format = dateFormat;
        xls.Say(2, 1, xbase::Value(xbase::Date::fromYmd(2026, 12, 14)), date);
        xls.Say(2, 2, xbase::Value(-7.0));
        xls.Say(3, 1, xbase::Value(true));
        xls.Say(3, 2, xbase::Value(70000.0));
        xls.SetDisplay();
        ASSERT_TRUE(xls.End());
    }
    const QJsonObject book = readWithXlrd(file);
    ASSERT_FALSE(book.contains(QStringLiteral("error")))
        << book[QStringLiteral("error")].toString().toStdString();
    EXPECT_EQ(book[QStringLiteral("biff")].toInt(), 20);
    EXPECT_DOUBLE_EQ(cellValue(book, 0, 0).toDouble(), 1234.56);
    EXPECT_EQ(cellValue(book, 0, 1).toString(), QStringLiteral("Caffè Società"));
    // 14-12-2026: 1 January 2000 is 36526, then 26 years (7 leap days) and 347 days.
    EXPECT_DOUBLE_EQ(cellValue(book, 1, 0).toDouble(), 46370);
    // The date's cell carries the date format, so the reader sees a date (type 3).
    EXPECT_EQ(book[QStringLiteral("rows")]
                  .toArray()[1]
                  .toArray()[0]
                  .toObject()[QStringLiteral("t")]
                  .toInt(),
              3);
    EXPECT_DOUBLE_EQ(cellValue(book, 1, 1).toDouble(), -7);
    EXPECT_EQ(cellValue(book, 2, 0).toInt(), 1);
    EXPECT_DOUBLE_EQ(cellValue(book, 2, 1).toDouble(), 70000);
    const QJsonArray formats = book[QStringLiteral("formats")].toArray();
    EXPECT_TRUE(formats.contains(QStringLiteral("dd/mm/yyyy")));
    EXPECT_TRUE(formats.contains(QStringLiteral("#,##0.00")));
}

// One case: the value written, the record id expected, and the low byte of the record's length.
struct NumberCase
{
    double value;
    quint16 record;
    int length;
};

// Prints only the value, so a failing case is identified by its number.
void PrintTo(const NumberCase &c, std::ostream *out)
{
    *out << c.value;
}

class XlsNumbers : public XlsFileTest, public testing::WithParamInterface<NumberCase>
{
};

TEST_P(XlsNumbers, WholeValuesUpTo65535AreIntegers)
{
    const QString file = path("n.xls");
    // prologueSize writes and reads its own empty file first, so the offset matches this file's
    // prologue.
    const int prologue = prologueSize();
    {
        TFileXLS xls(file);
        xls.Number(1, 1, GetParam().value);
    }
    const QByteArray cell = body(file, prologue);
    // Whole values from 0 to 65535 expect record 2 with 9 data bytes, while 65536, -1 and 2.5
    // expect record 3 with 15. LINTEGER must draw the same line.
    EXPECT_EQ(quint8(cell[0]) | quint8(cell[1]) << 8, GetParam().record);
    EXPECT_EQ(quint8(cell[2]), GetParam().length);
    EXPECT_TRUE(LINTEGER(GetParam().value) == (GetParam().record == 2));
}

INSTANTIATE_TEST_SUITE_P(Values, XlsNumbers,
                         testing::Values(NumberCase{0, 2, 9}, NumberCase{65535, 2, 9},
                                         NumberCase{65536, 3, 15}, NumberCase{-1, 3, 15},
                                         NumberCase{2.5, 3, 15}));

TEST_F(XlsFileTest, LabelLengthsAndLongTextsCut)
{
    const QString file = path("l.xls");
    const int prologue = prologueSize();
    {
        TFileXLS xls(file);
        xls.String(1, 1, QString(255, u'x'));
        xls.String(1, 2, QString());
        xls.String(1, 3, QString(300, u'y'));
    }
    const QByteArray cells = body(file, prologue);
    // The 255-character label takes 263 data bytes, so 8 bytes precede the text. The next record
    // begins after the 4-byte header plus those 263.
    EXPECT_EQ(quint8(cells[2]) | quint8(cells[3]) << 8, 263);
    const QByteArray second = cells.mid(4 + 263);
    // The empty label is the 8 fixed bytes alone, and its last one, at offset 4 + 7, is a zero
    // length.
    EXPECT_EQ(quint8(second[2]), 8);
    EXPECT_EQ(quint8(second[4 + 7]), 0);
    // The 300-character text gives the same 263 as the 255-character one.
    const QByteArray third = second.mid(4 + 8);
    EXPECT_EQ(quint8(third[2]) | quint8(third[3]) << 8, 263); // cut at 255 bytes
}

TEST_F(XlsFileTest, FontsPadToFourAndHighNumbersUseTheFourth)
{
    EXPECT_EQ(XLSFONT(QStringLiteral("ARIAL"), 10), 1);
    // Registering the same face and size again returns the existing number instead of adding a
    // font.
    EXPECT_EQ(XLSFONT(QStringLiteral("ARIAL"), 10), 1);
    EXPECT_EQ(XLSFONT(QStringLiteral("Arial"), 10), 2); // faces compare exactly
    const int prologue = prologueSize();
    const QString file = path("f.xls");
    {
        TFileXLS xls(file);
        XlsAttributes a;
        a.font = 5;
        xls.Blank(1, 1, a);
        a.font = 1;
        xls.Blank(1, 2, a);
    }
    const QByteArray all = readAll(file);
    // ARIAL appears once and Arial three times: besides the two registered faces, the file holds
    // two more Arial entries to reach four.
    EXPECT_EQ(all.count("ARIAL"), 1);
    EXPECT_EQ(all.count("Arial"), 3);
    const QByteArray blanks = all.mid(prologue);
    // Two blank records of 4 header and 7 data bytes each; the byte checked sits at data offset 5
    // in each.
    ASSERT_EQ(blanks.size(), 22);
    // Font 5 lies beyond the fonts written, and the expected 192 is three times the 64 written for
    // font 1, matching the fourth font.
    EXPECT_EQ(quint8(blanks[4 + 5]), 192);
    EXPECT_EQ(quint8(blanks[11 + 4 + 5]), 64);
}

TEST_F(XlsFileTest, ColumnWidthOfAReportColumnOf1960Pixels)
{
    const int prologue = prologueSize();
    const QString file = path("w.xls");
    {
        TFileXLS xls(file);
        // 1960 / 18.85 is about 103.98 characters, passed on as a fractional width.
        xls._Col(3, 3, 1960 / 18.85);
        xls._Col(4, 4, 10, true);
    }
    EXPECT_EQ(readAll(file).mid(prologue).toHex(' ').toStdString(),
              (rec(0x0024, "0202 b368") + rec(0x0024, "0303 0000")).toHex(' ').toStdString());
}

TEST_F(XlsFileTest, RegistriesOutliveAFile)
{
    XLSFORMAT(QStringLiteral("#,##0"));
    {
        TFileXLS first(path("a.xls"));
    }
    // A format registered before a file keeps number 1 after that file closes, so closing a file
    // leaves the registries as they were.
    EXPECT_EQ(XLSFORMAT(QStringLiteral("#,##0")), 1);
    XLSFORMAT(QStringLiteral("dd/mm/yyyy"));
    {
        TFileXLS second(path("b.xls"));
    }
    // b.xls is written after the second registration, so its prologue lists both formats.
    EXPECT_TRUE(readAll(path("b.xls")).contains("#,##0"));
    EXPECT_TRUE(readAll(path("b.xls")).contains("dd/mm/yyyy"));
}

TEST_F(XlsFileTest, NoBreaksStillWritesBothBreakRecords)
{
    const QString file = path("b.xls");
    {
        TFileXLS xls(file);
        xls.End();
    }
    // Both break records are written even when no break was added, followed by the closing
    // records.
    EXPECT_TRUE(readAll(file).endsWith(rec(0x001B, "0000") + rec(0x001A, "0000") +
                                       rec(0x0012, "0000") + rec(0x000A, "")));
}

TEST_F(XlsFileTest, AFileThatCannotBeWrittenIsReported)
{
    // The folder does not exist, so writing fails: ok() is false after the first cell, End()
    // reports failure, and the opener is never called.
    TFileXLS xls(QStringLiteral("/nonexistent-folder/x.xls"), true, 0, false, true);
    xls.Number(1, 1, 1);
    EXPECT_FALSE(xls.ok());
    EXPECT_FALSE(xls.End());
    EXPECT_TRUE(m_opened.isEmpty());
}
