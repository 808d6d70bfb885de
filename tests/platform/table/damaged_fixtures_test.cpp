#include "platform/table/table_error.h"
#include "platform/table/work_area.h"

#include "table_test_support.h"

#include <QFile>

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
    return b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24;
}

std::uint32_t be32(const QByteArray &bytes, qsizetype at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData() + at);
    return std::uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
}

void putLe32(QByteArray &bytes, qsizetype at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

constexpr int kRecords = 300;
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
                for (area.goBottom(); !area.bof(); area.skip(-1)) {
                }
            }
            if (!area.indexMatchesTable())
                return QStringLiteral("a wrong read: the index disagrees with the table");
        } catch (const table::TableError &e) {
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
    ASSERT_EQ(good[2][qsizetype(root)] & 3, 1) << "root not interior";
    for (std::uint32_t leaf : leaves)
        ASSERT_EQ(good[2][qsizetype(leaf)] & 3, 2) << "not a leaf";
    // The first record's memo pointer.
    const qsizetype memo =
        (qsizetype(good[0][8] & 0xFF) | qsizetype(good[0][9] & 0xFF) << 8) + 1 + kCodeWidth;
    const auto memoPointer = [memo](const char *text) {
        return [memo, text](QByteArray &dbf) { std::memcpy(dbf.data() + memo, text, 10); };
    };

    struct Case
    {
        const char *what;
        const char *file; // the file damaged and named in the error
        std::function<void(QByteArray &)> damage;
    };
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
             putLe32(cdx, leaves[0] + 8, leaves[2]);
         }},
        {"the root moved to a subtree", "DANNI.CDX",
         [&](QByteArray &cdx) {
             putLe32(cdx, header, leaves[1]);
         }},
    };
    for (const Case &c : cases) {
        for (int i = 0; i < 3; ++i)
            TableFiles::writeFile(names[i], good[i]);
        const bool isMemo = QByteArray(c.what).startsWith("memo");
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
    for (const bool exclusive : {false, true}) {
        WorkArea area;
        ASSERT_EQ(area.open("DANNI", exclusive), OpenResult::Opened);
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
        EXPECT_EQ(QFile("DANNI.FPT").size(), fpt.size());
        EXPECT_THROW(area.close(), table::TableError); // the change is dropped, still refused
        EXPECT_EQ(QFile("DANNI.FPT").size(), fpt.size());
        WorkArea again;
        ASSERT_EQ(again.open("DANNI", false), OpenResult::Opened);
        again.goTo(3);
        EXPECT_EQ(again.value(u"NOTE").text(), before);
    }
}

} // namespace
