#include "platform/table/dbf_file.h"
#include "platform/table/dbf_format.h"
#include "platform/table/fpt_file.h"
#include "platform/table/table_error.h"
#include "platform/table/work_area.h"

#include "table_test_support.h"

#include <QFile>

#include <cstring>

using table::DbfFile;
using table::FieldSpec;
using table::TableError;
using xbase::Date;
using xbase::Value;

namespace {

class DbfFileTest : public TableFolderTest
{
protected:
    // Uses EXPECT rather than ASSERT because GoogleTest's fatal assertions can only be used in
    // functions that return void.
    QByteArray readAll(const QString &name)
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Truncates so that a shorter image fully replaces an earlier, longer file of the same name.
    void writeAll(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Expects opening name to throw a TableError that names the file and says what.
    void expectDamaged(const QString &name, const char *what)
    {
        DbfFile dbf;
        try {
            dbf.open(path(name));
            // Reached only when open returns without throwing.
            FAIL() << "no error for " << what;
        } catch (const TableError &e) {
            EXPECT_TRUE(e.file().endsWith(name));
            EXPECT_NE(std::string(e.what()).find(what), std::string::npos) << e.what();
            // Every damage case must report Remedy::None.
            EXPECT_EQ(e.remedy(), TableError::Remedy::None) << "a rebuild cannot mend a table";
        }
    }
};

TEST_F(DbfFileTest, CreateWritesFoxProHeader)
{
    // The date is declared with width 10 but is stored in 8 bytes, which the checks below rely on.
    DbfFile::create(path("T.DBF"), {{"CODICE", 'C', 6, 0},
                                        {"IMPORTO", 'N', 12, 2},
                                        {"ULTCAR", 'D', 10, 0}, // stored in 8
                                        {"FLAG", 'L', 1, 0},
                                        {"NOTE", 'M', 10, 0}});
    const QByteArray bytes = readAll("T.DBF");
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    EXPECT_EQ(b[0], 0xF5);
    EXPECT_EQ(b[29], 0x02);
    EXPECT_EQ(b[4] | b[5] << 8, 0);
    // The header is 32 bytes, then five 32-byte descriptors, the 0x0D terminator checked below and
    // one more byte: 32 + 160 + 2 = 194.
    const int headerLength = b[8] | b[9] << 8;
    EXPECT_EQ(headerLength, 32 + 5 * 32 + 2);
    // The record length counts the leading deletion byte plus the stored widths: 1 + 6 + 12 + 8 +
    // 1 + 10 = 38.
    EXPECT_EQ(b[10] | b[11] << 8, 1 + 6 + 12 + 8 + 1 + 10);
    // Byte 16 of the third descriptor, which starts at 32 + 2 * 32, holds the stored width.
    EXPECT_EQ(b[32 + 2 * 32 + 16], 8); // ULTCAR's width
    EXPECT_EQ(b[32 + 5 * 32], 0x0D);
    // With no records the file is the header plus one closing 0x1A byte, 195 bytes in all.
    EXPECT_EQ(bytes.size(), headerLength + 1);
    EXPECT_EQ(bytes.back(), char(0x1A));

    DbfFile dbf;
    ASSERT_TRUE(dbf.open(path("T.DBF")));
    ASSERT_EQ(dbf.fields().size(), 5u);
    EXPECT_EQ(dbf.fields()[2].spec(), (FieldSpec{"ULTCAR", 'D', 8, 0}));
    // IMPORTO starts at 7 because the deletion byte and CODICE's six bytes come first.
    EXPECT_EQ(dbf.fields()[1].offset(), 7);
    EXPECT_TRUE(dbf.hasMemo());
    // Lookup ignores case, and an unknown name gives -1.
    EXPECT_EQ(dbf.fieldIndex(u"importo"), 1);
    EXPECT_EQ(dbf.fieldIndex(u"NONE"), -1);
}

TEST_F(DbfFileTest, UnusableFieldListsAreRefused)
{
    // In order: no fields, an unknown type, an 11-character name, zero width, a width of 300, 4
    // decimals in a width of 5, and two names that differ only in case.
    const std::vector<std::vector<FieldSpec>> bad = {
        {},
        {{"A", 'X', 1, 0}},
        {{"TOOLONGNAME", 'C', 1, 0}},
        {{"A", 'C', 0, 0}},
        {{"A", 'C', 300, 0}},
        {{"A", 'N', 5, 4}},
        {{"A", 'C', 1, 0}, {"a", 'N', 3, 0}},
    };
    int n = 0;
    for (const auto &fields : bad) {
        const QString name = QStringLiteral("B%1.DBF").arg(n++);
        // n has already been incremented, so the message shows the case's 1-based position.
        EXPECT_THROW(DbfFile::create(path(name), fields), TableError) << n;
    }
    DbfFile::create(path("E.DBF"), {{"A", 'C', 1, 0}});
    // Creating over an existing file is refused as well.
    EXPECT_THROW(DbfFile::create(path("E.DBF"), {{"A", 'C', 1, 0}}), TableError);
}

struct FieldCase
{
    FieldSpec spec;
    Value stored;
    Value readBack;
    const char *bytes; // the field's bytes in the record
};

// Lets GoogleTest name a failing case by type, width, decimals and expected bytes instead of
// printing raw struct bytes.
void PrintTo(const FieldCase &c, std::ostream *os)
{
    *os << c.spec.type << c.spec.length << "." << c.spec.decimals << " \"" << c.bytes << "\"";
}

class FieldRoundTrip : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(FieldRoundTrip, StoresTheStandardBytesAndReadsThemBack)
{
    const FieldCase &c = GetParam();
    // Offset 1 puts the field right after the deletion byte, as in a real record.
    const table::DbfField field(c.spec, 1);
    // Filled with '#' so that any byte the encoder leaves unwritten shows up in the comparison.
    QByteArray record(1 + c.spec.length, '#');
    ASSERT_TRUE(field.encode(c.stored, record.data()));
    EXPECT_EQ(record.mid(1).toStdString(), std::string(c.bytes));
    EXPECT_EQ(field.decode(record.constData()), c.readBack);
}

INSTANTIATE_TEST_SUITE_P(
    Types, FieldRoundTrip,
    ::testing::Values(FieldCase{{"C", 'C', 6, 0}, Value("AB"), Value("AB    "), "AB    "},
                      FieldCase{{"C", 'C', 3, 0}, Value("ABCDEF"), Value("ABC"), "ABC"},
                      FieldCase{{"C", 'C', 8, 0},
                                Value(QStringLiteral("Perché")),
                                Value(QStringLiteral("Perché  ")),
                                "Perch\x82  "},
                      FieldCase{{"C", 'C', 4, 0},
                                Value(QStringLiteral("ÀÈÌÒ")),
                                Value(QStringLiteral("ÀÈÌÒ")),
                                "\xb7\xd4\xde\xe3"},
                      FieldCase{{"N", 'N', 8, 2}, Value(-12.345), Value(-12.35), "  -12.35"},
                      FieldCase{{"N", 'N', 8, 2}, Value(1.005), Value(1.01), "    1.01"},
                      FieldCase{{"N", 'N', 6, 0}, Value(123456), Value(123456.0), "123456"},
                      FieldCase{{"N", 'N', 5, 0}, Value(-0.2), Value(0.0), "    0"},
                      FieldCase{{"D", 'D', 8, 0},
                                Value(Date::fromYmd(2024, 2, 29)),
                                Value(Date::fromYmd(2024, 2, 29)),
                                "20240229"},
                      FieldCase{{"D", 'D', 8, 0}, Value(Date()), Value(Date()), "        "},
                      FieldCase{{"L", 'L', 1, 0}, Value(true), Value(true), "T"},
                      FieldCase{{"L", 'L', 1, 0}, Value(false), Value(false), "F"}));

TEST(DbfField, RefusesWhatDoesNotFit)
{
    const table::DbfField number(FieldSpec{"N", 'N', 5, 2}, 1);
    QByteArray record("#.....");
    EXPECT_FALSE(number.encode(Value(100.0), record.data())); // "100.00" needs 6
    EXPECT_FALSE(number.encode(Value("12"), record.data()));  // text into a number
    // A refused value leaves the record's bytes untouched.
    EXPECT_EQ(record, QByteArray("#....."));
    const table::DbfField date(FieldSpec{"D", 'D', 8, 0}, 1);
    QByteArray dateRecord(9, ' ');
    // A number is refused by a date field.
    EXPECT_FALSE(date.encode(Value(3.0), dateRecord.data()));
}

TEST(DbfField, BlankAndForeignSpellingsRead)
{
    struct Case
    {
        FieldSpec spec;
        const char *bytes;
        Value expected;
    };
    // Blank or star-filled numbers read as 0, and a space after the digits is accepted. Month 13
    // gives an empty date. A lowercase y reads as true, while an unknown character or a blank
    // reads as false.
    const std::vector<Case> cases = {
        {{"N", 'N', 5, 0}, "     ", Value(0.0)},
        {{"N", 'N', 5, 0}, "*****", Value(0.0)},
        {{"N", 'N', 6, 2}, "  1.5 ", Value(1.5)},
        {{"D", 'D', 8, 0}, "        ", Value(Date())},
        {{"D", 'D', 8, 0}, "20231301", Value(Date())},
        {{"L", 'L', 1, 0}, "y", Value(true)},
        {{"L", 'L', 1, 0}, "?", Value(false)},
        {{"L", 'L', 1, 0}, " ", Value(false)},
    };
    for (const Case &c : cases) {
        const table::DbfField field(c.spec, 1);
        // A leading space fills the deletion byte so that the field starts at offset 1.
        const QByteArray record = QByteArray(" ") + c.bytes;
        EXPECT_EQ(field.decode(record.constData()), c.expected) << c.bytes;
    }
}

TEST_F(DbfFileTest, DamagedFilesNameTheFile)
{
    // The good table has one descriptor, so its terminator is at byte 64 and its header is 66
    // bytes long.
    DbfFile::create(path("GOOD.DBF"), {{"A", 'C', 4, 0}});
    const QByteArray good = readAll("GOOD.DBF");

    // Twenty bytes are fewer than the 32-byte header.
    writeAll("SHORT.DBF", good.left(20));
    expectDamaged("SHORT.DBF", "più corto di un'intestazione");

    QByteArray version = good;
    version[0] = char(0x42);
    writeAll("VERSION.DBF", version);
    expectDamaged("VERSION.DBF", "byte di versione");

    QByteArray noEnd = good;
    noEnd[64] = 'X'; // the terminator
    noEnd[65] = 'X';
    writeAll("NOEND.DBF", noEnd);
    expectDamaged("NOEND.DBF", "segno di fine");

    QByteArray counted = good;
    // Byte 4 is the record count, but the file holds no records.
    counted[4] = 5; // five records that are not there
    writeAll("COUNT.DBF", counted);
    expectDamaged("COUNT.DBF", "conta 5 record");

    QByteArray longFields = good;
    // Byte 10 is the low byte of the record length; 3 is less than the 1 + 4 bytes the field
    // needs.
    longFields[10] = 3; // record length shorter than the fields
    writeAll("FIELDS.DBF", longFields);
    expectDamaged("FIELDS.DBF", "più lunghi del record");

    // An empty file fails with the same message as a short one.
    writeAll("EMPTY.DBF", QByteArray());
    expectDamaged("EMPTY.DBF", "più corto di un'intestazione");
}

// A Visual FoxPro table as VFP lays it out: version 0x30, 263-byte backlink, binary memo
// pointers in 4-byte M fields, an integer field.
TEST_F(DbfFileTest, ReadsVisualFoxProTables)
{
    QByteArray header(32, '\0');
    header[0] = char(0x30);
    header[4] = 2;
    const int fieldCount = 3;
    // 32 + 3 * 32 + 1 + 263 = 392, which needs both byte 8 and byte 9, little-endian.
    const int headerLength = 32 + fieldCount * 32 + 1 + 263;
    header[8] = char(headerLength & 0xFF);
    header[9] = char(headerLength >> 8);
    const int recordLength = 1 + 5 + 4 + 4;
    header[10] = char(recordLength);
    header[28] = 0x02;
    // Builds a 32-byte descriptor with the name at offset 0, the type at 11, the width at 16 and
    // zeros elsewhere.
    auto descriptor = [](const char *name, char type, int length) {
        QByteArray d(32, '\0');
        std::memcpy(d.data(), name, std::strlen(name));
        d[11] = type;
        d[16] = char(length);
        return d;
    };
    QByteArray file = header + descriptor("NOME", 'C', 5) + descriptor("NUM", 'I', 4) +
                      descriptor("NOTE", 'M', 4);
    file.append(char(0x0D));
    file.append(QByteArray(263, '\0'));
    // The first byte is the deletion flag: a space keeps Rossi live, and the asterisk below marks
    // the second record deleted.
    QByteArray r1(" Rossi");
    r1.append(QByteArray("\x2a\x00\x00\x00", 4)); // 42
    r1.append(QByteArray("\x08\x00\x00\x00", 4)); // memo block 8
    QByteArray r2("*Bianc");
    r2.append(QByteArray("\xff\xff\xff\xff", 4)); // -1
    r2.append(QByteArray(4, '\0'));
    file += r1 + r2;
    file.append(char(0x1A));
    writeAll("VFP.DBF", file);
    // A memo file with 64-byte blocks, memo at block 8.
    QByteArray memo(512 + 64, '\0');
    // 512 + 64 bytes hold the header and exactly one 64-byte block, block 8 since 512 / 64 = 8.
    // Byte 3 is one past that block, the same byte the write test below expects to be one past the
    // last block used.
    memo[3] = 9;
    memo[7] = 64;
    memo[512 + 3] = 1;
    // The block's length, 5, is the big-endian word at offsets 4 to 7, and the text follows at
    // offset 8.
    memo[512 + 7] = 5;
    std::memcpy(memo.data() + 512 + 8, "ciao!", 5);
    writeAll("VFP.FPT", memo);

    table::WorkArea area;
    // The name without an extension finds VFP.DBF and its VFP.FPT.
    ASSERT_EQ(area.open(QStringLiteral("VFP"), false), table::OpenResult::Opened);
    EXPECT_EQ(area.recordCount(), 2u);
    ASSERT_FALSE(area.eof());
    EXPECT_EQ(area.value(u"NOME"), Value("Rossi"));
    EXPECT_EQ(area.value(u"NUM"), Value(42.0));
    EXPECT_EQ(area.value(u"NOTE"), Value("ciao!"));
    area.skip();
    EXPECT_TRUE(area.eof()); // the second record is deleted
    // goTo still reaches a deleted record, and its zero memo pointer reads as empty text.
    area.goTo(2);
    EXPECT_TRUE(area.isDeleted());
    EXPECT_EQ(area.value(u"NUM"), Value(-1.0));
    EXPECT_EQ(area.value(u"NOTE"), Value(""));
}

TEST_F(DbfFileTest, MemoFilesOfOtherBlockSizes)
{
    // 512-byte blocks, a memo spanning three of them.
    QByteArray memo(512 * 5, '\0');
    // 8 + 1100 = 1108 bytes occupy blocks 1 to 3 of the file's five.
    memo[3] = 5;
    memo[6] = 2; // block size 0x0200
    const QByteArray text(1100, 'x');
    memo[512 + 3] = 1;
    // The length 1100, big-endian: 4 in byte 6, 76 in byte 7.
    memo[512 + 6] = char(1100 >> 8);
    memo[512 + 7] = char(1100 & 0xFF);
    std::memcpy(memo.data() + 512 + 8, text.constData(), size_t(text.size()));
    writeAll("BIG.FPT", memo);
    table::FptFile fpt;
    ASSERT_TRUE(fpt.open(path("BIG.FPT")));
    EXPECT_EQ(fpt.blockSize(), 512);
    EXPECT_EQ(fpt.read(1), text);
    // Block 0 gives empty data without an error.
    EXPECT_EQ(fpt.read(0), QByteArray());
    // Block 99 lies past the end of the 2560-byte file.
    EXPECT_THROW(fpt.read(99), TableError);
    // A block whose length runs past the end.
    memo[512 + 5] = 0x7F;
    // Setting the length's second byte makes the length far larger than the file.
    writeAll("BAD.FPT", memo);
    table::FptFile bad;
    ASSERT_TRUE(bad.open(path("BAD.FPT")));
    EXPECT_THROW(bad.read(1), TableError);
}

TEST_F(DbfFileTest, MemosAreWrittenAfterTheEndAndEmptyMemosTakeNoBlock)
{
    // create writes an empty memo file whose blocks are 64 bytes, as the numbers below show.
    table::FptFile::create(path("M.FPT"));
    table::FptFile fpt;
    ASSERT_TRUE(fpt.open(path("M.FPT")));
    // Empty text takes no block and returns pointer 0.
    EXPECT_EQ(fpt.write(QByteArray(), false), 0u);
    const QByteArray longText(200, 'a');
    const std::uint32_t first = fpt.write(longText, false);
    EXPECT_EQ(first, 8u); // just after the 512-byte header in 64-byte blocks
    const std::uint32_t second = fpt.write("b", false);
    EXPECT_EQ(second, first + 4); // 8 + 200 bytes take four blocks
    EXPECT_EQ(fpt.read(first), longText);
    EXPECT_EQ(fpt.read(second), QByteArray("b"));
    const QByteArray bytes = readAll("M.FPT");
    // Each write is padded to whole blocks.
    EXPECT_EQ(bytes.size() % 64, 0);
    // Byte 3 holds the next free block: 13, after blocks 8 to 12 have been used.
    EXPECT_EQ(static_cast<unsigned char>(bytes[3]), second + 1);
}

} // namespace
