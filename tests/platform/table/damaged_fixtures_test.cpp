/*
 * Builds a 300-record table with one tagged code field and a memo, then checks that targeted byte
 * changes to its DBF, FPT or CDX are refused with a TableError naming the damaged file. Each test
 * starts from the table SetUp creates in the test folder. The CDX cases first locate the tag's
 * header, interior root and first three leaves with tagNodes. readEverything turns any failure
 * into a "file: message" string, so a case passes only when that string starts with the expected
 * file name. The memo tests also write notes and compare every memo with what the Python dbfread
 * library reads.
 */
#include "platform/table/table_error.h"
#include "platform/table/work_area.h"

#include "support/qt_print.h"
#include "table_test_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstring>
#include <functional>

using table::OpenResult;
using table::WorkArea;
using xbase::Value;

// A few bytes changed in a small table made by the engine: each damage is refused with a
// TableError naming the damaged file, never read as other records or as no memo.
namespace {

std::uint32_t le32(const QByteArray &bytes, qsizetype at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData() + at);
    // Assembles four bytes low byte first; b[3] is widened before the 24-bit shift so a high bit
    // does not land in a signed int. For example, bytes 01 02 00 00 give 513.
    return b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24;
}

std::uint32_t be32(const QByteArray &bytes, qsizetype at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData() + at);
    // Same as le32, but the first byte is the most significant.
    return std::uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
}

void putLe32(QByteArray &bytes, qsizetype at, std::uint32_t value)
{
    // Writes the low byte first, the inverse of le32.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

constexpr int kRecords = 300;
// Serves as the DBF field width, as the tag's key length in tagNodes and in the memo field's
// offset, so all three move together.
constexpr int kCodeWidth = 10;
constexpr qsizetype kFirstField = 32; // the DBF's first field descriptor
constexpr qsizetype kFieldSize = 32;

class DamagedFixtures : public TableFolderTest
{
protected:
    void SetUp() override
    {
        TableFolderTest::SetUp();
        WorkArea::create("DANNI", {{"CODICE", 'C', kCodeWidth, 0}, {"NOTE", 'M', 10, 0}});
        WorkArea area;
        ASSERT_EQ(area.open("DANNI", true), OpenResult::Opened);
        for (int i = 1; i <= kRecords; ++i) {
            ASSERT_TRUE(area.append());
            // Since 13 and 1000 share no factor, i*13 % 1000 is distinct for each i up to 300, so
            // every key is unique. For example, i = 100 gives "K0300".
            area.setValue(u"CODICE", Value(QStringLiteral("K%1").arg(i * 13 % 1000, 4, 10,
                                                                     QLatin1Char('0'))));
            area.setValue(u"NOTE", Value(QStringLiteral("nota %1").arg(i)));
        }
        area.createTag("CODICE", "CODICE");
        area.close();
    }
    // Opens and reads everything: the tag both ways, every field and memo. Returns the error.
    static QString readEverything()
    {
        try {
            WorkArea area;
            if (area.open("DANNI", false) != OpenResult::Opened)
                return QStringLiteral("not opened");
            for (int order = 0; order <= area.orderCount(); ++order) {
                area.setOrder(order);
                for (area.goTop(); !area.eof(); area.skip())
                    area.value(u"NOTE");
                // Only the backward walk is exercised; the empty body still makes skip(-1) follow
                // every link to the top.
                for (area.goBottom(); !area.bof(); area.skip(-1)) {
                }
            }
            // A pass that throws nothing but reads an index out of step with the table still
            // counts as a failure.
            if (!area.indexMatchesTable())
                return QStringLiteral("a wrong read: the index disagrees with the table");
        } catch (const table::TableError &e) {
            // Keeps only the base name, so the test's file names compare whatever folder the
            // engine reports.
            return e.file().section(QLatin1Char('/'), -1) + QStringLiteral(": ") +
                   QString::fromStdString(e.what());
        }
        return QString();
    }
    // The offsets of the tag's root and of its first three leaves (from the root's entries).
    static void tagNodes(const QByteArray &cdx, qsizetype &header, std::uint32_t &root,
                         std::uint32_t leaves[3])
    {
        // The tag directory's root leaf holds one entry: the tag header's offset, big-endian,
        // in its record bits (written with four bytes per entry by the engine).
        const std::uint32_t directory = le32(cdx, 0);
        // Masks the directory leaf's first entry with the value at offset 14, keeping only the
        // record bits that hold the tag header's offset.
        header = qsizetype(le32(cdx, qsizetype(directory) + 24) & le32(cdx, directory + 14));
        root = le32(cdx, header);
        const int keyLength = kCodeWidth;
        for (int i = 0; i < 3; ++i)
            leaves[i] = be32(cdx, qsizetype(root) + 12 + i * (keyLength + 8) + keyLength + 4);
    }
};

TEST_F(DamagedFixtures, TheUndamagedTableReadsWhole)
{
    EXPECT_EQ(readEverything(), QString());
}

TEST_F(DamagedFixtures, DamagedTablesAreRefusedNamingTheFile)
{
    QByteArray good[3];
    const char *names[] = {"DANNI.DBF", "DANNI.FPT", "DANNI.CDX"};
    for (int i = 0; i < 3; ++i)
        good[i] = TableFiles::readFile(names[i]);
    // The fixtures point where they mean to: the tag has an interior root over leaves.
    qsizetype header;
    std::uint32_t root, leaves[3];
    tagNodes(good[2], header, root, leaves);
    // The low two bits of a node's first byte mark it: 1 for the interior root here, 2 for each
    // leaf below.
    ASSERT_EQ(good[2][qsizetype(root)] & 3, 1) << "root not interior";
    for (std::uint32_t leaf : leaves)
        ASSERT_EQ(good[2][qsizetype(leaf)] & 3, 2) << "not a leaf";
    // The first record's memo pointer.
    const qsizetype memo =
        (qsizetype(good[0][8] & 0xFF) | qsizetype(good[0][9] & 0xFF) << 8) + 1 + kCodeWidth;
    const auto memoPointer = [memo](const char *text) {
        // Every text below is exactly ten characters, the memo field's width.
        return [memo, text](QByteArray &dbf) { std::memcpy(dbf.data() + memo, text, 10); };
    };

    struct Case
    {
        const char *what;
        const char *file; // the file damaged and named in the error
        std::function<void(QByteArray &)> damage;
    };
    // Each case damages one file and expects that file to be named first in readEverything's
    // error.
    const Case cases[] = {
        {"a field narrower than the record says", "DANNI.DBF",
         [](QByteArray &dbf) { dbf[kFirstField + 16] = char(kCodeWidth - 1); }},
        {"a field running past the record", "DANNI.DBF",
         [](QByteArray &dbf) { dbf[kFirstField + 16] = char(kCodeWidth + 1); }},
        {"field type 0x00", "DANNI.DBF", [](QByteArray &dbf) { dbf[kFirstField + 11] = 0; }},
        {"field type @", "DANNI.DBF", [](QByteArray &dbf) { dbf[kFirstField + 11] = '@'; }},
        {"field type +", "DANNI.DBF",
         [](QByteArray &dbf) { dbf[kFirstField + kFieldSize + 11] = '+'; }},
        {"memo pointer 1e10", "DANNI.FPT", memoPointer("      1e10")},
        {"memo pointer -1", "DANNI.FPT", memoPointer("        -1")},
        {"memo pointer 0", "DANNI.FPT", memoPointer("         0")},
        {"memo pointer past the end", "DANNI.FPT", memoPointer("   9999999")},
        {"a leaf counting no entries", "DANNI.CDX",
         [&](QByteArray &cdx) {
             // Zeroes the entry count in the middle leaf's bytes 2 and 3.
             cdx[leaves[1] + 2] = 0;
             cdx[leaves[1] + 3] = 0;
         }},
        {"a leaf counting one entry", "DANNI.CDX",
         [&](QByteArray &cdx) {
             cdx[leaves[1] + 2] = 1;
             cdx[leaves[1] + 3] = 0;
         }},
        {"a sibling link jumping ahead", "DANNI.CDX",
         [&](QByteArray &cdx) {
             // Points the first leaf's link at the third, skipping the second.
             putLe32(cdx, leaves[0] + 8, leaves[2]);
         }},
        {"the root moved to a subtree", "DANNI.CDX",
         [&](QByteArray &cdx) {
             // The header's first four bytes, read by tagNodes as the root, now point at a leaf.
             putLe32(cdx, header, leaves[1]);
         }},
    };
    for (const Case &c : cases) {
        // Restores all three files so each case sees only its own damage.
        for (int i = 0; i < 3; ++i)
            TableFiles::writeFile(names[i], good[i]);
        const bool isMemo = QByteArray(c.what).startsWith("memo");
        // Memo-pointer cases change the DBF but expect the FPT to be blamed for the bad pointer it
        // holds.
        const int victim = isMemo ? 0 : (QByteArray(c.file) == "DANNI.DBF" ? 0 : 2);
        QByteArray bytes = good[victim];
        c.damage(bytes);
        TableFiles::writeFile(names[victim], bytes);
        const QString error = readEverything();
        EXPECT_TRUE(error.startsWith(QLatin1String(c.file) + QLatin1Char(':')))
            << c.what << ": " << error.toStdString();
    }
}

TEST_F(DamagedFixtures, ANextFreePointerPastTheEndIsRefusedAndTheMemoFileStaysItsSize)
{
    QByteArray fpt = TableFiles::readFile("DANNI.FPT");
    fpt[0] = char(0x7F);
    fpt[1] = char(0xFF);
    fpt[2] = char(0xFF);
    fpt[3] = char(0xFF);
    TableFiles::writeFile("DANNI.FPT", fpt);
    // The shared and the exclusive open must behave alike.
    for (const bool exclusive : {false, true}) {
        WorkArea area;
        ASSERT_EQ(area.open("DANNI", exclusive), OpenResult::Opened);
        // Opening still succeeds, but the damage is reported up front.
        EXPECT_TRUE(area.memoFileDamage().contains(QStringLiteral("oltre la fine")))
            << area.memoFileDamage().toStdString();
        area.goTo(3);
        ASSERT_TRUE(area.lockRecord());
        const QString before = area.value(u"NOTE").text();
        area.setValue(u"NOTE", Value(QStringLiteral("una nota nuova")));
        try {
            area.commit();
            ADD_FAILURE() << "the memo was written at a damaged pointer";
        } catch (const table::TableError &e) {
            EXPECT_TRUE(e.file().endsWith(QStringLiteral("DANNI.FPT"))) << e.what();
        }
        // Checks the refused commit left the memo file's size unchanged, and again after close.
        EXPECT_EQ(QFile("DANNI.FPT").size(), fpt.size());
        // Close throws again for the pending change, and drops it.
        EXPECT_THROW(area.close(), table::TableError); // the change is dropped, still refused
        EXPECT_EQ(QFile("DANNI.FPT").size(), fpt.size());
        WorkArea again;
        ASSERT_EQ(again.open("DANNI", false), OpenResult::Opened);
        again.goTo(3);
        // The memo of record 3 must keep its old text after both refusals.
        EXPECT_EQ(again.value(u"NOTE").text(), before);
    }
}

// The NOTE memo of every record as Debian's dbfread reads the files, in record order.
QStringList memosReadByDbfread()
{
    QProcess process;
    process.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import dbfread, json, sys\n"
                        "t = dbfread.DBF('DANNI.DBF', encoding='cp850', load=True, "
                        "ignore_missing_memofile=False)\n"
                        "json.dump([r['NOTE'] or '' for r in t.records], sys.stdout)\n")});
    // Waits up to a minute; the script prints a JSON array with one string per record, an empty
    // memo as ''.
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QStringList memos;
    for (const auto &memo : QJsonDocument::fromJson(process.readAllStandardOutput()).array())
        memos.append(memo.toString());
    return memos;
}

void putBe32(QByteArray &bytes, qsizetype at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * (3 - i)));
}

// The block of record's memo, from its pointer in the table.
std::uint32_t memoBlock(int record)
{
    const QByteArray dbf = TableFiles::readFile("DANNI.DBF");
    const qsizetype header = qsizetype(dbf[8] & 0xFF) | qsizetype(dbf[9] & 0xFF) << 8;
    const qsizetype length = qsizetype(dbf[10] & 0xFF) | qsizetype(dbf[11] & 0xFF) << 8;
    // Reads record's 10-character NOTE pointer at header + (record - 1) * length + 1 + kCodeWidth;
    // toUInt gives 0 if the text is not a number.
    return dbf.mid(header + (record - 1) * length + 1 + kCodeWidth, 10).trimmed().toUInt();
}

TEST_F(DamagedFixtures, ANextFreePointerInTheHeaderOrAmongTheMemosNeverCoversAMemo)
{
    const QByteArray goodMemo = TableFiles::readFile("DANNI.FPT");
    const QByteArray goodTable = TableFiles::readFile("DANNI.DBF");
    // Records 4 and 8 are the memos a write at the first data block, or at record 4's memo,
    // would cover first.
    const std::uint32_t fourth = memoBlock(4);
    // A 512-byte header fills blocks 0 to 7, so the first memo is at block 8, and records 1 to 3
    // each take one block to put record 4 at 11.
    ASSERT_EQ(fourth, 8u + 3) << "the memos follow the 512-byte header in 64-byte blocks";

    struct Case
    {
        const char *what;
        std::uint32_t pointer;
        bool damaged; // refused and named, mended by the rebuild
    };
    // Pointers 0, 1 and 7 fall inside the header and are damage. With one block per memo, fourth +
    // kRecords - 4 = 307 is record 300's block.
    const Case cases[] = {
        {"pointer 0", 0, true},
        {"pointer 1", 1, true},
        {"pointer 7, the last block of the header", 7, true},
        {"pointer on record 4's memo", fourth, false},
        {"pointer left behind by a crash after the last memo", fourth + kRecords - 4, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TableFiles::writeFile("DANNI.DBF", goodTable);
        QByteArray fpt = goodMemo;
        putBe32(fpt, 0, c.pointer);
        TableFiles::writeFile("DANNI.FPT", fpt);
        // Records the damaged memo file's hash so the check after the open can show that opening
        // wrote nothing.
        const QByteArray damagedMemo = fileHash("DANNI.FPT");
        {
            // What a save looks at before its first write: told, nothing written.
            WorkArea looking;
            ASSERT_EQ(looking.open("DANNI", false), OpenResult::Opened);
            // The damage is reported exactly for the cases marked damaged.
            EXPECT_EQ(looking.memoFileDamage().isEmpty(), !c.damaged)
                << looking.memoFileDamage().toStdString();
        }
        EXPECT_EQ(fileHash("DANNI.FPT"), damagedMemo);
        QStringList expected;
        for (int i = 1; i <= kRecords; ++i)
            expected.append(QStringLiteral("nota %1").arg(i));
        // A shared opening writes as a workstation does; the memo lock is taken. Gives the file
        // a refusal names.
        const auto writeNote = [](int record, const QString &text) {
            WorkArea area;
            EXPECT_EQ(area.open("DANNI", false), OpenResult::Opened);
            area.goTo(std::uint32_t(record));
            EXPECT_TRUE(area.lockRecord());
            area.setValue(u"NOTE", Value(text));
            try {
                area.commit();
            } catch (const table::TableError &e) {
                // Drops the refused change before the area goes out of scope and returns the named
                // file's base name.
                area.discardChanges();
                return e.file().section(QLatin1Char('/'), -1);
            }
            return QString();
        };
        const QString refusal = writeNote(3, QStringLiteral("una nota nuova per il 3"));
        if (c.damaged) {
            EXPECT_EQ(refusal, "DANNI.FPT");
            EXPECT_EQ(fileHash("DANNI.FPT"), damagedMemo) << "nothing written";
            WorkArea held;
            ASSERT_EQ(held.open("DANNI", true), OpenResult::Opened);
            // The first repair mends the file and the second finds nothing, so the repair is
            // applied once.
            EXPECT_TRUE(held.repairMemoFile());
            EXPECT_FALSE(held.repairMemoFile()) << "mended once";
            held.close();
            EXPECT_EQ(writeNote(3, QStringLiteral("una nota nuova per il 3")), QString());
        } else {
            EXPECT_EQ(refusal, QString());
            WorkArea held;
            ASSERT_EQ(held.open("DANNI", true), OpenResult::Opened);
            // A next-free pointer on or after an existing memo is not reported as damage.
            EXPECT_FALSE(held.repairMemoFile()) << "the engine's own crash order is no damage";
        }
        // Both branches end with record 3's new note written.
        expected[2] = QStringLiteral("una nota nuova per il 3");
        for (const int record : {9, 12}) {
            // Each text is 16 or 17 characters repeated ten times, 160 or 170 in all, so it needs
            // more than one 64-byte block, placed from the next-free pointer.
            const QString text = QStringLiteral("nota cambiata %1 ").arg(record).repeated(10);
            EXPECT_EQ(writeNote(record, text), QString());
            expected[record - 1] = text;
        }
        // The external reader checks every memo, untouched ones included, so a write that covered
        // any memo shows here.
        EXPECT_EQ(memosReadByDbfread(), expected);
        EXPECT_EQ(readEverything(), QString());
    }
}

} // namespace
