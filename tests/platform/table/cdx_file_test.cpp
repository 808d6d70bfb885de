/*
 * Tests CdxFile, a compound index file in which each tag owns a CdxTree of fixed-length keys and
 * record numbers, stored in 512-byte pages. The tests create a file, add tags, and fill the trees
 * by insert or by bulk build. They then close and reopen the file, and read or patch raw bytes at
 * fixed offsets. The offsets are the directory root at 0, the free-list head at 4, the change
 * counter at 8, option bytes at 12 to 15, and per-tag headers whose first word is the tree root.
 * Damage cases must end in a TableError naming the file, and a last group reads the trees back
 * with an external Perl tool.
 */
#include "platform/table/cdx_file.h"
#include "platform/table/cdx_format.h"
#include "platform/table/table_error.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace table;

namespace {

class CdxFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh temporary folder, which is removed together with the index when
        // the fixture is destroyed.
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("CLIENTI.CDX"));
    }

    // Opens the file anew on each call, so it sees bytes written by any CdxFile. Near the end of
    // the file it returns fewer than size bytes.
    static QByteArray bytesAt(const QString &path, qint64 offset, int size)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        f.seek(offset);
        return f.read(size);
    }

    // Writes straight into the file, behind any CdxFile that has it open; this is how the damage
    // is applied.
    static void patch(const QString &path, qint64 offset, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(offset);
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // Encodes little-endian, so 1024 becomes 00 04 00 00. The directory root, the free-list head
    // and the tag root are stored this way, while the counter and the interior child pointers are
    // big-endian.
    static QByteArray le32(std::uint32_t v)
    {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>(v >> (8 * i));
        return b;
    }

    // Builds the value from the top byte down, the reverse of le32.
    static std::uint32_t readLe32(const QString &path, qint64 offset)
    {
        const QByteArray b = bytesAt(path, offset, 4);
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<std::uint8_t>(b[i]);
        return v;
    }

    // A file with one character tag of 'count' entries "K<number>" built in full pages.
    void buildCharacterTag(int count)
    {
        // Keys run upward from "K100000", so all have seven characters and sort in record order.
        // Record numbers start at 1, so K100150 is record 151.
        CdxFile file;
        file.create(m_path);
        file.addTag({QStringLiteral("CODCLI1"), QStringLiteral("CODCLI"), QString(), 12,
                     KeyType::Character});
        std::vector<IndexEntry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({characterKey("K" + std::to_string(100000 + i), 12),
                               static_cast<std::uint32_t>(i + 1)});
        file.tree(0).build(entries);
    }

    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(CdxFileTest, TagsListInCreationOrderWithTheirTexts)
{
    // Each spec gives a name, key and for expressions, key length and type. The mixed-case "alfa2"
    // checks that names are read back upper case.
    const std::vector<CdxTagSpec> specs = {
        {"ZETA1", "CODCLI", "", 6, KeyType::Numeric},
        {"alfa2", "DESCLI-DTOS(DDTDEL)-Str(DDTNUM,6)", "", 54, KeyType::Character},
        {"INVENT3", "CODART", "!MANODOP .AND. !CONSUMO .AND. !ATTREZZO", 15, KeyType::Character},
        {"DATA4", "DATAREG", "", 8, KeyType::Date},
        {"PAGATO5", "PAGATO", "", 1, KeyType::Logical},
    };
    {
        CdxFile file;
        file.create(m_path);
        // addTag returns the new tag's position, here 0 to 4 in the order the tags are added.
        for (std::size_t i = 0; i < specs.size(); ++i)
            EXPECT_EQ(file.addTag(specs[i]), static_cast<int>(i));
    }
    // The writing CdxFile went out of scope above, so everything read from here comes from the
    // file on disk.
    CdxFile file;
    ASSERT_TRUE(file.open(m_path));
    ASSERT_EQ(file.tagCount(), static_cast<int>(specs.size()));
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const CdxTagInfo &tag = file.tag(static_cast<int>(i));
        EXPECT_EQ(tag.name, specs[i].name.toUpper());
        EXPECT_EQ(tag.keyExpression, specs[i].keyExpression);
        EXPECT_EQ(tag.forExpression, specs[i].forExpression);
        EXPECT_EQ(tag.keyLength, specs[i].keyLength);
        EXPECT_EQ(tag.keyType, specs[i].keyType);
        EXPECT_EQ(tag.options, specs[i].forExpression.isEmpty() ? 0x20 : 0x28);
        EXPECT_FALSE(tag.descending);
        EXPECT_EQ(file.tree(static_cast<int>(i)).keyLength(), specs[i].keyLength);
    }
    // tagIndex ignores case and gives nullopt for a name that is absent.
    EXPECT_EQ(file.tagIndex("invent3"), 2);
    EXPECT_EQ(file.tagIndex("NONE"), std::nullopt);
    // The header bytes other readers look at.
    const QByteArray header = bytesAt(m_path, 0, 16);
    EXPECT_EQ(static_cast<std::uint8_t>(header[14]), 0xE0);
    EXPECT_EQ(header[15], 1);
    EXPECT_EQ(header[12], 10);
    const qint64 inventHeader = file.tag(2).headerOffset;
    // The expression pool starts 512 bytes into the tag header: first the key expression, then the
    // for expression, each followed by a zero byte.
    const QByteArray pool = bytesAt(m_path, inventHeader + 512, 48);
    EXPECT_EQ(pool, QByteArray("CODART\0!MANODOP .AND. !CONSUMO .AND. !ATTREZZO\0", 48));
}

TEST_F(CdxFileTest, ManyTagsSplitTheDirectoryAndKeepTheirPositions)
{
    {
        CdxFile file;
        file.create(m_path);
        // Names run from T120 down to T1, so reading them back in that order shows that tags keep
        // creation order, not name order.
        for (int i = 1; i <= 120; ++i)
            file.addTag({QStringLiteral("T%1").arg(121 - i), "F", "", 4, KeyType::Character});
    }
    CdxFile file;
    ASSERT_TRUE(file.open(m_path));
    ASSERT_EQ(file.tagCount(), 120);
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(file.tag(i).name, QStringLiteral("T%1").arg(120 - i));
    // A new file's directory root is at offset 1024. With 120 entries it must have split, so the
    // root is elsewhere.
    EXPECT_NE(readLe32(m_path, 0), 1024u); // the directory root moved: it split
}

TEST_F(CdxFileTest, RemoveAllTagsEmptiesTheFileForARebuild)
{
    buildCharacterTag(5000);
    CdxFile file;
    ASSERT_TRUE(file.open(m_path));
    // 5000 entries with 12-byte keys need more than 20 pages.
    EXPECT_GT(file.file().size(), 20 * 512);
    file.removeAllTags();
    EXPECT_EQ(file.tagCount(), 0);
    // 1536 bytes is three 512-byte pages: none of the tree pages remain.
    EXPECT_EQ(file.file().size(), 1536);
    file.addTag({"NUOVO1", "X", "", 4, KeyType::Character});
    // The emptied file stays usable: a new tag and one insert survive a close and a reopen.
    file.tree(0).insert("ABCD", 3);
    file.close();
    ASSERT_TRUE(file.open(m_path));
    ASSERT_EQ(file.tagCount(), 1);
    EXPECT_EQ(file.tag(0).name, "NUOVO1");
    EXPECT_EQ(file.tree(0).entries(), (std::vector<IndexEntry>{{"ABCD", 3}}));
}

TEST_F(CdxFileTest, FreedPagesAreReused)
{
    CdxFile file;
    file.create(m_path);
    file.addTag({"A1", "A", "", 20, KeyType::Character});
    CdxTree &tree = file.tree(0);
    const auto fill = [&] {
        for (int i = 0; i < 3000; ++i)
            tree.insert(characterKey(std::to_string(i * 7919 % 3001), 20), i + 1);
    };
    fill();
    const qint64 size = file.file().size();
    // Removing every entry frees the tree's pages.
    for (const IndexEntry &e : tree.entries())
        ASSERT_TRUE(tree.remove(e.key, e.record));
    EXPECT_NE(readLe32(m_path, 4), 0u); // free-list head
    fill();
    // Refilling with the same keys may grow the file by at most four pages, so most pages must
    // come from the free list.
    EXPECT_LE(file.file().size(), size + 4 * 512);
    tree.check();
    EXPECT_EQ(tree.count(), 3000u);
}

// A free list that points at a page in use (or at itself, or outside the file) must never make
// two nodes share a page: the list is dropped and new pages come from the end of the file.
TEST_F(CdxFileTest, DamagedFreeListIsDroppedNotReused)
{
    // Each damage function receives the file, its free-list head page and the tag's root page.
    struct Case
    {
        const char *name;
        void (*damage)(const QString &path, std::uint32_t head, std::uint32_t root);
    };
    // The damage cases are: the head names the live root, a free page points to itself, the head
    // is 7 bytes off a page boundary, or the head points far beyond the end of the file.
    const Case cases[] = {
        {"head is the root",
         [](const QString &p, std::uint32_t, std::uint32_t r) { patch(p, 4, le32(r)); }},
        {"page links to itself",
         [](const QString &p, std::uint32_t h, std::uint32_t) { patch(p, h, le32(h)); }},
        {"head misaligned",
         [](const QString &p, std::uint32_t h, std::uint32_t) { patch(p, 4, le32(h + 7)); }},
        {"head past the end",
         [](const QString &p, std::uint32_t, std::uint32_t) { patch(p, 4, le32(0x7FFFFE00)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // model is the sorted set of entries the tree should hold, compared with the tree at the
        // end.
        std::set<IndexEntry> model;
        {
            CdxFile file;
            file.create(m_path);
            file.addTag({"A1", "A", "", 16, KeyType::Character});
            for (std::uint32_t r = 1; r <= 3000; ++r) {
                const std::string key = characterKey(std::to_string(r * 7919 % 3001), 16);
                file.tree(0).insert(key, r);
                model.insert({key, r});
            }
            // Removing every other record frees pages, so the head read below is non-zero.
            for (std::uint32_t r = 1; r <= 3000; r += 2) {
                const std::string key = characterKey(std::to_string(r * 7919 % 3001), 16);
                ASSERT_TRUE(file.tree(0).remove(key, r));
                model.erase({key, r});
            }
        }
        const std::uint32_t head = readLe32(m_path, 4);
        ASSERT_NE(head, 0u);
        CdxFile file;
        ASSERT_TRUE(file.open(m_path));
        // The root page is the first word of the tag header.
        c.damage(m_path, head, readLe32(m_path, file.tag(0).headerOffset));
        file.close();
        ASSERT_TRUE(file.open(m_path));
        // 3000 new keys starting with "N" need many new pages. The check and the comparison with
        // model then show whether any page was handed out twice.
        for (std::uint32_t r = 5001; r <= 8000; ++r) {
            const std::string key = characterKey("N" + std::to_string(r), 16);
            file.tree(0).insert(key, r);
            model.insert({key, r});
        }
        file.tree(0).check();
        EXPECT_EQ(file.tree(0).entries(), std::vector<IndexEntry>(model.begin(), model.end()));
    }
}

TEST_F(CdxFileTest, AnotherProcessSeesChangesThroughTheCounter)
{
    CdxFile writer;
    writer.create(m_path);
    writer.addTag({"A1", "A", "", 4, KeyType::Character});
    CdxFile reader;
    ASSERT_TRUE(reader.open(m_path));
    // A file with no writes since it was opened reports no change.
    EXPECT_FALSE(reader.refresh());
    EXPECT_FALSE(reader.tree(0).first().isValid());

    const std::uint32_t before = writer.changeCounter();
    writer.tree(0).insert("ROSA", 1);
    writer.tree(0).insert("ROSA", 1); // already there: no write
    // Only the first of the two inserts writes, so the counter rises by exactly one.
    EXPECT_EQ(writer.changeCounter(), before + 1);
    const QByteArray counter = bytesAt(m_path, 8, 4); // big-endian on disk
    // The counter is big-endian, so its low byte is the last of the four.
    EXPECT_EQ(static_cast<std::uint8_t>(counter[3]), (before + 1) & 0xFF);

    EXPECT_FALSE(reader.tree(0).first().isValid()); // still its cached empty root
    // refresh reports true once per outside change and then reads the new state; a second call
    // with no new writes reports false.
    EXPECT_TRUE(reader.refresh());
    EXPECT_EQ(reader.tree(0).first().entry(), (IndexEntry{"ROSA", 1}));
    EXPECT_FALSE(reader.refresh());

    // Adding a tag also counts as a change, and the reader picks up the new tag.
    writer.addTag({"B2", "B", "", 8, KeyType::Numeric});
    EXPECT_TRUE(reader.refresh());
    ASSERT_EQ(reader.tagCount(), 2);
    EXPECT_EQ(reader.tag(1).name, "B2");
}

TEST_F(CdxFileTest, ReadsOptionBytesOfOtherWriters)
{
    struct Case
    {
        std::uint8_t fileOptions;
        std::uint8_t tagOptions;
    };
    // Each pair gives the file option byte (offset 14) and the tag option byte (tag header + 14)
    // as another writer might set them.
    const Case cases[] = {{0xE0, 0x20}, {0xE0, 0x60}, {0xE0, 0x68}, {0x60, 0x28}, {0xE1, 0x20}};
    for (const Case &c : cases) {
        // Each case starts from a freshly built file of 300 keys.
        buildCharacterTag(300);
        qint64 header;
        {
            CdxFile file;
            ASSERT_TRUE(file.open(m_path));
            header = file.tag(0).headerOffset;
        }
        patch(m_path, 14, QByteArray(1, static_cast<char>(c.fileOptions)));
        patch(m_path, header + 14, QByteArray(1, static_cast<char>(c.tagOptions)));
        patch(m_path, header + 256, QByteArray(3, '\0')); // no type mark, as other writers
        CdxFile file;
        ASSERT_TRUE(file.open(m_path));
        ASSERT_EQ(file.tagCount(), 1);
        EXPECT_EQ(file.tag(0).options, c.tagOptions);
        // Without the mark the key type reads as unknown, so the test sets it before using the
        // tree.
        EXPECT_EQ(file.tag(0).keyType, KeyType::Unknown);
        file.setKeyType(0, KeyType::Character);
        EXPECT_EQ(file.tree(0).count(), 300u);
        // seekAtLeast lands on K100150, the 151st key, whose record is 151.
        EXPECT_EQ(file.tree(0).seekAtLeast("K100150").entry().record, 151u);
    }
}

// Each case damages a built file; reading it must give TableError naming the file.
TEST_F(CdxFileTest, DamagedFilesGiveTableError)
{
    struct Case
    {
        const char *name;
        // Applies the damage given the file, the tag header offset and the tag's root page.
        void (*damage)(const QString &path, qint64 header, qint64 root);
        bool failsOnOpen;
    };
    // Interior entries start 12 bytes into the page and take 20 bytes each, with the child at byte
    // 16 of an entry, so child 1 is at root + 12 + 20 + 16 = root + 48.
    const auto leafOf = [](const QString &path, qint64 root, int i) -> qint64 {
        // Child i of the interior root: key (12) + record (4) + child (4, big-endian).
        const QByteArray b = bytesAt(path, root + 12 + i * 20 + 16, 4);
        return (static_cast<std::uint8_t>(b[0]) << 24) | (static_cast<std::uint8_t>(b[1]) << 16) |
               (static_cast<std::uint8_t>(b[2]) << 8) | static_cast<std::uint8_t>(b[3]);
    };
    // The damage functions must be captureless lambdas so they convert to function pointers. They
    // reach leafOf through this static copy instead of capturing it.
    static decltype(leafOf) s_leafOf = leafOf;
    // Cases with failsOnOpen pass only if open throws. The others may throw from open, from either
    // walk or from check.
    const Case cases[] = {
        {"truncated header", [](const QString &p, qint64, qint64) { QFile::resize(p, 1000); },
         true},
        {"truncated tree",
         [](const QString &p, qint64, qint64) { QFile::resize(p, QFile(p).size() - 3 * 512); },
         false},
        {"not a compact index",
         [](const QString &p, qint64, qint64) { patch(p, 14, QByteArray(1, '\0')); }, true},
        {"directory offset garbage",
         [](const QString &p, qint64, qint64) { patch(p, 1024 + 24, le32(0x7FFFFF)); }, true},
        {"bad key length",
         [](const QString &p, qint64 h, qint64) { patch(p, h + 12, QByteArray("\0\1", 2)); }, true},
        {"root past the end",
         [](const QString &p, qint64 h, qint64) { patch(p, h, le32(0x10000000)); }, false},
        {"root misaligned", [](const QString &p, qint64 h, qint64 r) { patch(p, h, le32(r + 3)); },
         false},
        {"root is the header", [](const QString &p, qint64 h, qint64) { patch(p, h, le32(h)); },
         false},
        {"leaf count garbage",
         [](const QString &p, qint64, qint64 r) {
             // Overwrites two bytes of the second leaf at offset 2, the count the case is named
             // after.
             patch(p, s_leafOf(p, r, 1) + 2, QByteArray("\xFF\xFF", 2));
         },
         false},
        {"leaf links to itself",
         [](const QString &p, qint64, qint64 r) {
             const qint64 leaf = s_leafOf(p, r, 1);
             // Offset 8 of a leaf holds the link this case points back at the leaf itself.
             patch(p, leaf + 8, le32(static_cast<std::uint32_t>(leaf)));
         },
         false},
        {"leaf links back to the first",
         [](const QString &p, qint64, qint64 r) {
             // Points the third leaf's link back at the first leaf, so a forward walk would cycle.
             patch(p, s_leafOf(p, r, 2) + 8, le32(static_cast<std::uint32_t>(s_leafOf(p, r, 0))));
         },
         false},
        {"child is its own parent",
         [](const QString &p, qint64, qint64 r) {
             QByteArray be(4, '\0');
             for (int i = 0; i < 4; ++i)
                 be[i] = static_cast<char>(r >> (24 - 8 * i));
             // Replaces the root's first child pointer with the root's own offset, written
             // big-endian.
             patch(p, r + 12 + 16, be);
         },
         false},
        {"unused page as node",
         [](const QString &p, qint64, qint64 r) {
             // Fills the second leaf with 0xFF bytes, so the page no longer reads as a node.
             patch(p, s_leafOf(p, r, 1), QByteArray(512, '\xFF'));
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        buildCharacterTag(2000); // one interior root over some 40 leaves
        qint64 header;
        {
            CdxFile file;
            ASSERT_TRUE(file.open(m_path));
            header = file.tag(0).headerOffset;
        }
        const qint64 root = readLe32(m_path, header);
        // Byte 0 of a node is 1 for an interior node, which the offsets used by leafOf assume.
        ASSERT_EQ(bytesAt(m_path, root, 1)[0], 1) << "the root should be interior";
        c.damage(m_path, header, root);
        CdxFile file;
        try {
            ASSERT_TRUE(file.open(m_path));
            EXPECT_FALSE(c.failsOnOpen) << "opened";
            CdxTree &tree = file.tree(0);
            std::uint64_t n = 0;
            // Both walks are capped, so a loop in the damaged links fails the test instead of
            // hanging: the forward walk may count to 5000, and both walks together to 10000.
            for (CdxTree::Cursor it = tree.first(); it.isValid(); tree.next(it))
                ASSERT_LT(++n, 5000u) << "walked past every entry";
            for (CdxTree::Cursor it = tree.last(); it.isValid(); tree.previous(it))
                ASSERT_LT(++n, 10000u) << "walked past every entry";
            tree.check();
            // Reaching this line means no step noticed the damage.
            ADD_FAILURE() << "no error";
        } catch (const TableError &e) {
            // Any TableError ends the case, and it must name the damaged file.
            EXPECT_EQ(e.file(), m_path);
        }
    }
}

TEST_F(CdxFileTest, ADamagedTagCanBeBuiltAgainInPlace)
{
    buildCharacterTag(2000);
    CdxFile file;
    ASSERT_TRUE(file.open(m_path));
    // The root is read while the file is open, and the file is closed before it is patched.
    const qint64 root = readLe32(m_path, file.tag(0).headerOffset);
    file.close();
    QByteArray self(4, '\0');
    for (int i = 0; i < 4; ++i)
        self[i] = static_cast<char>(root >> (24 - 8 * i));
    patch(m_path, root + 12 + 16, self); // the first child is the root itself
    ASSERT_TRUE(file.open(m_path));
    // check detects the loop and throws, yet the tag can still be rebuilt.
    EXPECT_THROW(file.tree(0).check(), TableError);
    const std::vector<IndexEntry> entries = {{characterKey("A", 12), 1},
                                             {characterKey("B", 12), 2}};
    // build replaces the damaged tree in place with two entries.
    file.tree(0).build(entries);
    file.tree(0).check();
    EXPECT_EQ(file.tree(0).entries(), entries);
}

TEST_F(CdxFileTest, WritesThatFailAreReportedNotSwallowed)
{
    buildCharacterTag(100);
    CdxFile file;
    // Opened read-only, so reads work but every write must throw.
    ASSERT_TRUE(file.open(m_path, OsFile::Mode::ReadOnly));
    CdxTree &tree = file.tree(0);
    EXPECT_EQ(tree.count(), 100u); // reading works
    EXPECT_THROW(tree.insert(characterKey("K9", 12), 101), TableError);
    EXPECT_THROW(tree.remove(characterKey("K100000", 12), 1), TableError);
    file.close();
    ASSERT_TRUE(file.open(m_path));
    EXPECT_EQ(file.tree(0).count(), 100u); // nothing half-written
    file.tree(0).check();
}

TEST_F(CdxFileTest, MissingFileIsNotAnError)
{
    CdxFile file;
    // open returns false for an absent file rather than throwing, and leaves the object closed.
    EXPECT_FALSE(file.open(m_dir.filePath("NONE.CDX")));
    EXPECT_FALSE(file.isOpen());
}

// The Perl reader from libdbd-xbase-perl walks our tags: same order, same record numbers.
class CdxPerlReader : public CdxFileTest
{
protected:
    // Runs index_dump on the fixture's file for one tag, with type "char" or "num", allowing it up
    // to a minute. It returns the non-empty output lines, read as Latin-1.
    QStringList dump(const QString &type, const QString &tag)
    {
        QProcess process;
        process.start(QStringLiteral("index_dump"),
                      {QStringLiteral("-type"), type, QStringLiteral("-tag"), tag, m_path});
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QStringList lines =
            QString::fromLatin1(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        return lines;
    }
};

TEST_F(CdxPerlReader, WalksCharacterAndNumericTagsInOurOrder)
{
    // The tool is required: without it the test fails instead of being skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("index_dump")).isEmpty())
        GTEST_FAIL() << "index_dump missing: install libdbd-xbase-perl";
    std::mt19937 random(99);
    std::set<IndexEntry> names, amounts, dates;
    {
        CdxFile file;
        file.create(m_path);
        file.addTag({"DESCLI1", "DESCLI", "", 20, KeyType::Character});
        file.addTag({"TOTFAT2", "TOTFAT", "", 8, KeyType::Numeric});
        file.addTag({"DATAREG3", "DATAREG", "", 8, KeyType::Date});
        const char *words[] = {"ROSSI",
                               "ROSSINI",
                               "BIANCHI",
                               "VERDI SRL",
                               "NERI",
                               "\x8A"
                               "LITE"};
        // Record numbers up to 148,000 need wider leaf entries than the first thousands.
        for (std::uint32_t i = 1; i <= 4000; ++i) {
            const std::uint32_t record = i * 37;
            std::string name = words[random() % 6];
            name += std::to_string(random() % 50);
            names.insert({characterKey(name, 20), record});
            // Amounts run from -10000.00 to 10000.00 in hundredths.
            const double amount = static_cast<int>(random() % 2000001 - 1000000) / 100.0;
            amounts.insert({numericKey(amount), record});
            // One date in ten is day 0; the rest lie between 2451545 and 2454544.
            const int day = random() % 10 == 0 ? 0 : 2451545 + static_cast<int>(random() % 3000);
            dates.insert({dateKey(day), record});
            if (i <= 2500) { // the rest by bulk build below: both writers' pages are read
                file.tree(0).insert(characterKey(name, 20), record);
                file.tree(1).insert(numericKey(amount), record);
            }
        }
        // Tag 0 is rebuilt from the full set by build, replacing the 2500 entries inserted one by
        // one. Tag 1 instead receives every amount by insert, and the entries already present
        // cause no new write.
        file.tree(0).build(std::vector<IndexEntry>(names.begin(), names.end()));
        for (const IndexEntry &e : amounts)
            file.tree(1).insert(e.key, e.record);
        file.tree(2).build(std::vector<IndexEntry>(dates.begin(), dates.end()));
    }
    const QStringList nameLines = dump("char", "DESCLI1");
    ASSERT_EQ(nameLines.size(), static_cast<int>(names.size()));
    int i = 0;
    for (const IndexEntry &e : names) {
        // Each expected line is the key with its trailing blanks removed, a space, then the record
        // number.
        QString expected = QString::fromLatin1(e.key.data(), static_cast<int>(e.key.size()));
        while (expected.endsWith(' '))
            expected.chop(1);
        EXPECT_EQ(nameLines[i++], expected + ' ' + QString::number(e.record));
    }
    // The numeric and date tags are both dumped with "num", and each line is compared as a number
    // and a record number.
    for (const auto &[tag, model] : {std::pair{QStringLiteral("TOTFAT2"), &amounts},
                                     std::pair{QStringLiteral("DATAREG3"), &dates}}) {
        const QStringList lines = dump("num", tag);
        ASSERT_EQ(lines.size(), static_cast<int>(model->size()));
        i = 0;
        for (const IndexEntry &e : *model) {
            const QStringList parts = lines[i++].split(' ');
            ASSERT_EQ(parts.size(), 2);
            EXPECT_DOUBLE_EQ(parts[0].toDouble(), numericKeyValue(e.key));
            EXPECT_EQ(parts[1].toUInt(), e.record);
        }
    }
}

} // namespace
