/*
 * Tests CdxTree, a B-tree of index entries stored in a CdxFile, against std::set models ordered
 * the same way as IndexEntry. The parameterised fixture makes random keys of one key type and runs
 * mixed inserts, removals, seeks and cursor moves. After each round, expectSameAsModel compares
 * forward and backward walks, count, tree().check() and random seeks with the model. Closing and
 * reopening the file proves that the state was written to disk. CdxTreeTest adds tags one by one
 * and reads leaves straight from the file bytes, checking how full build and in-order inserts
 * leave them, how cursors behave across writes, prefix seeks, and several tags sharing one file.
 */
#include "platform/table/cdx_file.h"
#include "platform/table/cdx_node.h"
#include "platform/table/cdx_tree.h"
#include "platform/table/table_error.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

using namespace table;

namespace {

// How to make random keys of one type.
struct KeyCase
{
    // Case name, key type, fixed key length, and the largest record number drawn; a small maximum
    // gives many equal keys.
    const char *name;
    KeyType type;
    int keyLength;
    std::uint32_t maxRecord;
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class CdxTreeRandom : public ::testing::TestWithParam<KeyCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("T.CDX"));
        m_file.create(m_path);
        // Creates the single tag this fixture uses, tree 0, with the case's key length and type.
        m_file.addTag({QStringLiteral("TAG1"), QStringLiteral("EXPR"), QString(),
                       GetParam().keyLength, GetParam().type});
    }

    CdxTree &tree() { return m_file.tree(0); }

    std::string randomKey()
    {
        const KeyCase &c = GetParam();
        switch (c.type) {
        case KeyType::Character: {
            // Few letters and random lengths: many shared prefixes, trailing blanks, duplicates.
            std::uniform_int_distribution<int> length(0, c.keyLength);
            std::uniform_int_distribution<int> letter(0, 3);
            std::string text;
            const int n = length(m_random);
            for (int i = 0; i < n; ++i)
                text += "AB \x85"[letter(m_random)];
            return characterKey(text, c.keyLength);
        }
        case KeyType::Numeric: {
            std::uniform_int_distribution<int> cents(-500000, 500000);
            // Amounts from −5000.00 to 5000.00 in cents, so negative, zero and fractional keys all
            // occur.
            return numericKey(cents(m_random) / 100.0);
        }
        case KeyType::Date: {
            std::uniform_int_distribution<int> day(2451545 - 400, 2451545 + 400);
            // About one draw in fifty gives the blank date 0, which sorts before every real day.
            // The day used is a second, independent draw.
            return dateKey(day(m_random) % 50 == 0 ? 0 : day(m_random));
        }
        default:
            return logicalKey(m_random() & 1);
        }
    }

    std::uint32_t randomRecord()
    {
        // Records start at 1, so record 0 sorts before every real entry of a key, which the
        // lower_bound probes rely on. A repeated key and record is ignored by both the set and the
        // tree.
        return std::uniform_int_distribution<std::uint32_t>(1, GetParam().maxRecord)(m_random);
    }

    void expectSameAsModel()
    {
        const std::vector<IndexEntry> expected(m_model.begin(), m_model.end());
        ASSERT_EQ(tree().entries(), expected);
        EXPECT_EQ(tree().count(), expected.size());
        std::vector<IndexEntry> backward;
        // Walking backward from last() must visit the same entries in reverse order.
        for (CdxTree::Cursor c = tree().last(); c.isValid(); tree().previous(c))
            backward.push_back(c.entry());
        ASSERT_EQ(std::vector<IndexEntry>(backward.rbegin(), backward.rend()), expected);
        tree().check();
        for (int i = 0; i < 50; ++i) {
            const std::string key = randomKey();
            // Seeking by key alone must land on the first entry whose key is at least the probe,
            // the same as lower_bound with record 0.
            const auto it = m_model.lower_bound(IndexEntry{key, 0});
            const CdxTree::Cursor c = tree().seekAtLeast(key);
            ASSERT_EQ(c.isValid(), it != m_model.end());
            if (c.isValid()) {
                EXPECT_EQ(c.entry(), *it);
            }
        }
    }

    QTemporaryDir m_dir;
    QString m_path;
    CdxFile m_file;
    std::mt19937 m_random{12345};
    std::set<IndexEntry> m_model;
};

TEST_P(CdxTreeRandom, InsertRemoveSeekIterateMatchTheModel)
{
    // A cursor wanders among the writes, as a list window does while records change.
    CdxTree::Cursor cursor;
    const auto moveCursor = [&] {
        const unsigned move = m_random() % 3;
        if (!cursor.isValid() || move == 0) {
            const std::string key = randomKey();
            cursor = tree().seekAtLeast(key);
            const auto it = m_model.lower_bound(IndexEntry{key, 0});
            ASSERT_EQ(cursor.isValid(), it != m_model.end());
            if (it != m_model.end()) {
                ASSERT_EQ(cursor.entry(), *it);
            }
            return;
        }
        // `from` may already have been removed by the writes between moves. The model's bounds
        // still give the entry the cursor should step to.
        const IndexEntry from = cursor.entry();
        if (move == 1) {
            tree().next(cursor);
            // next must reach the first entry strictly after `from`.
            const auto it = m_model.upper_bound(from);
            ASSERT_EQ(cursor.isValid(), it != m_model.end());
            if (it != m_model.end()) {
                ASSERT_EQ(cursor.entry(), *it);
            }
        } else {
            tree().previous(cursor);
            // previous must reach the entry just before the first one not less than `from`,
            // whether or not `from` still exists.
            auto it = m_model.lower_bound(from);
            ASSERT_EQ(cursor.isValid(), it != m_model.begin());
            if (it != m_model.begin()) {
                ASSERT_EQ(cursor.entry(), *--it);
            }
        }
    };
    for (int round = 0; round < 6; ++round) {
        // Grow, then shrink to a third, so that splits and removals of whole nodes both happen.
        const bool growing = round % 2 == 0;
        for (int i = 0; i < 3000; ++i) {
            if (i % 3 == 0) {
                moveCursor();
            }
            // Growing rounds only insert. Shrinking rounds insert one time in four and otherwise
            // remove a random model entry, which must exist in the tree.
            if (growing || m_model.empty() || m_random() % 4 == 0) {
                IndexEntry e{randomKey(), randomRecord()};
                tree().insert(e.key, e.record);
                m_model.insert(e);
            } else {
                auto it = m_model.begin();
                std::advance(it, m_random() % m_model.size());
                EXPECT_TRUE(tree().remove(it->key, it->record));
                m_model.erase(it);
            }
        }
        expectSameAsModel();
        // A record one past maxRecord was never inserted, so remove must report false.
        EXPECT_FALSE(tree().remove(randomKey(), GetParam().maxRecord + 1));
        if (growing) { // many nodes, so the splits above really happened
            // More than 20 pages of 512 bytes means the tree has really grown beyond a single
            // node.
            EXPECT_GT(m_file.file().size() / 512, 20);
        }
    }
    // Reopen from disk.
    m_file.close();
    ASSERT_TRUE(m_file.open(m_path));
    expectSameAsModel();
    // Empty it completely: the root must end as an empty leaf.
    for (const IndexEntry &e : m_model)
        ASSERT_TRUE(tree().remove(e.key, e.record));
    m_model.clear();
    expectSameAsModel();
    EXPECT_FALSE(tree().first().isValid());
}

TEST_P(CdxTreeRandom, BuildThenIterateAndUpdate)
{
    for (int i = 0; i < 20000; ++i)
        m_model.insert({randomKey(), randomRecord()});
    const std::vector<IndexEntry> sorted(m_model.begin(), m_model.end());
    tree().build(sorted);
    expectSameAsModel();
    for (int i = 0; i < 2000; ++i) {
        IndexEntry e{randomKey(), randomRecord()};
        tree().insert(e.key, e.record);
        m_model.insert(e);
    }
    expectSameAsModel();
    m_file.close();
    ASSERT_TRUE(m_file.open(m_path));
    expectSameAsModel();
}

// Logical keys have only two values, so 70000 records give long runs of one key. Date allows only
// 200 records over about 800 days.
INSTANTIATE_TEST_SUITE_P(Keys, CdxTreeRandom,
                         ::testing::Values(KeyCase{"Character", KeyType::Character, 12, 5000},
                                           KeyCase{"LongCharacter", KeyType::Character, 240,
                                                   100000},
                                           KeyCase{"Numeric", KeyType::Numeric, 8, 3000000},
                                           KeyCase{"Date", KeyType::Date, 8, 200},
                                           KeyCase{"Logical", KeyType::Logical, 1, 70000}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

class CdxTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("T.CDX"));
        m_file.create(m_path);
    }

    CdxTree &addTag(int keyLength, KeyType type = KeyType::Character)
    {
        // Tags are named T1, T2 and so on, in the order they are added.
        const int index = m_file.addTag({QStringLiteral("T%1").arg(m_file.tagCount() + 1),
                                         QStringLiteral("X"), QString(), keyLength, type});
        return m_file.tree(index);
    }

    // The leaves of a tree from left to right, decoded from the file's bytes.
    std::vector<CdxNode> leaves(const CdxTree &tree)
    {
        QFile f(m_path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const auto page = [&](std::int64_t offset) {
            f.seek(offset);
            return f.read(512);
        };
        const auto u32 = [](const QByteArray &b, int at) {
            return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at]) |
                                              static_cast<std::uint8_t>(b[at + 1]) << 8 |
                                              static_cast<std::uint8_t>(b[at + 2]) << 16 |
                                              static_cast<std::uint8_t>(b[at + 3]) << 24);
        };
        // The first four bytes of the tag header, read little-endian, give the page where the
        // descent starts.
        std::int64_t offset = u32(page(tree.headerOffset()), 0);
        for (;;) {
            const QByteArray bytes = page(offset);
            CdxNode node =
                CdxNode::decode(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                tree.keyLength(), keyFiller(tree.keyType()), m_path, offset);
            if (node.isLeaf())
                break;
            // Following child 0 at each level reaches the leftmost leaf.
            offset = node.child(0);
        }
        std::vector<CdxNode> all;
        // Right-sibling links chain the leaves from left to right, and 0xFFFFFFFF ends the chain.
        while (offset != 0xFFFFFFFF) {
            const QByteArray bytes = page(offset);
            all.push_back(CdxNode::decode(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                          tree.keyLength(), keyFiller(tree.keyType()), m_path,
                                          offset));
            offset = all.back().right();
        }
        return all;
    }

    QTemporaryDir m_dir;
    QString m_path;
    CdxFile m_file;
};

TEST_F(CdxTreeTest, BuildFillsEveryLeafButTheLast)
{
    CdxTree &tree = addTag(30);
    std::vector<IndexEntry> entries;
    std::mt19937 random(3);
    for (std::uint32_t r = 1; r <= 30000; ++r)
        entries.push_back({characterKey("CLIENTE " + std::to_string(random() % 100000), 30), r});
    // build needs its input in entry order, and sortIndexEntries gives the same order as
    // std::sort.
    sortIndexEntries(entries);
    tree.build(entries);
    tree.check();
    const std::vector<CdxNode> all = leaves(tree);
    ASSERT_GT(all.size(), 100u);
    for (std::size_t j = 0; j + 1 < all.size(); ++j) {
        CdxNode grown = all[j];
        // If the next leaf's first entry still fit, the leaf was not filled.
        grown.append(all[j + 1].key(0), all[j + 1].record(0));
        EXPECT_FALSE(grown.fits()) << "leaf " << j << " had room for one more entry";
    }
    EXPECT_EQ(tree.entries(), entries);
}

TEST_F(CdxTreeTest, KeysArrivingInOrderGiveFullLeaves)
{
    CdxTree &tree = addTag(8, KeyType::Numeric);
    // Ascending keys always go to the rightmost leaf, which is where filling the left page before
    // splitting pays off.
    for (std::uint32_t r = 1; r <= 20000; ++r)
        tree.insert(numericKey(r * 1.5), r);
    tree.check();
    const std::vector<CdxNode> all = leaves(tree);
    std::size_t entries = 0;
    for (const CdxNode &leaf : all)
        entries += leaf.count();
    EXPECT_EQ(entries, 20000u);
    // Appends fill the left page before opening a new one: nearly all leaves are full.
    for (std::size_t j = 0; j + 1 < all.size(); ++j) {
        CdxNode grown = all[j];
        grown.append(all[j + 1].key(0), all[j + 1].record(0));
        EXPECT_FALSE(grown.fits()) << "leaf " << j;
    }
}

TEST_F(CdxTreeTest, LongestIncompressibleKeysWithLargeRecords)
{
    // 240-byte keys of random bytes and records past 2^24 need 246 bytes each: one per leaf.
    CdxTree &tree = addTag(240);
    std::mt19937 random(5);
    std::set<IndexEntry> model;
    for (int i = 0; i < 300; ++i) {
        std::string key(240, ' ');
        for (char &c : key)
            c = static_cast<char>('!' + random() % 90);
        // Records past 2^24 need 32-bit record fields, hence 6-byte entries.
        const std::uint32_t record = 0x1000000 + random() % 1000;
        tree.insert(key, record);
        model.insert({key, record});
    }
    tree.check();
    EXPECT_EQ(tree.entries(), std::vector<IndexEntry>(model.begin(), model.end()));
    int removed = 0;
    // `removed` counts every step, so every second entry of the model is removed, splitting and
    // merging single-entry leaves.
    for (auto it = model.begin(); it != model.end(); ++removed) {
        if (removed % 2) {
            ASSERT_TRUE(tree.remove(it->key, it->record));
            it = model.erase(it);
        } else {
            ++it;
        }
    }
    tree.check();
    EXPECT_EQ(tree.entries(), std::vector<IndexEntry>(model.begin(), model.end()));
}

TEST_F(CdxTreeTest, CursorsSurviveWritesBetweenSteps)
{
    CdxTree &tree = addTag(4);
    for (std::uint32_t r = 1; r <= 2000; ++r)
        tree.insert(characterKey(std::to_string(1000 + r), 4), r);
    CdxTree::Cursor c = tree.seekAtLeast("1500");
    ASSERT_EQ(c.entry(), (IndexEntry{"1500", 500}));

    tree.remove("1500", 500); // the current entry goes: next is the one after it
    CdxTree::Cursor back = c;
    tree.next(c);
    EXPECT_EQ(c.entry(), (IndexEntry{"1501", 501}));
    tree.previous(back);
    EXPECT_EQ(back.entry(), (IndexEntry{"1499", 499}));

    // Key "1501" with record 9999 sorts right after {"1501", 501}, where the cursor now stands.
    tree.insert("1501", 9999); // lands right after the cursor
    tree.next(c);
    EXPECT_EQ(c.entry(), (IndexEntry{"1501", 9999}));
    tree.next(c);
    EXPECT_EQ(c.entry(), (IndexEntry{"1502", 502}));

    // Walking while deleting each entry just visited (a delete loop) sees every entry once.
    std::uint64_t visited = 0;
    for (CdxTree::Cursor it = tree.first(); it.isValid(); ++visited) {
        const IndexEntry e = it.entry();
        // Stepping before removing keeps the cursor off the entry that is about to go.
        tree.next(it);
        ASSERT_TRUE(tree.remove(e.key, e.record));
    }
    // 2000 inserts, minus "1500", plus {"1501", 9999}, leaves 2000 entries.
    EXPECT_EQ(visited, 2000u);
    EXPECT_FALSE(tree.first().isValid());
    EXPECT_FALSE(tree.last().isValid());
    tree.check();
}

TEST_F(CdxTreeTest, SeeksOnPrefixesDuplicatesAndEnds)
{
    CdxTree &tree = addTag(6);
    tree.insert("ROSSI ", 4);
    tree.insert("ROSSI ", 2);
    tree.insert("ROSSO ", 1);
    tree.insert("BIANCO", 3);
    tree.insert("BIANCO", 3); // already present: no change
    EXPECT_EQ(tree.count(), 4u);
    EXPECT_EQ(tree.seekAtLeast("ROSSI ").entry(), (IndexEntry{"ROSSI ", 2}));
    // With a record, the seek skips {"ROSSI ", 2} and stops at the first entry not less than
    // ("ROSSI ", 3).
    EXPECT_EQ(tree.seekAtLeast("ROSSI ", 3).entry(), (IndexEntry{"ROSSI ", 4}));
    // A shorter key sorts before the longer keys it begins, so "ROSS" finds the first "ROSSI ".
    EXPECT_EQ(tree.seekAtLeast("ROSS").entry(), (IndexEntry{"ROSSI ", 2}));
    EXPECT_EQ(tree.seekAtLeast("A").entry(), (IndexEntry{"BIANCO", 3}));
    // ("ROSSO ", 2) sorts after the last entry, ("ROSSO ", 1), so no entry remains.
    EXPECT_EQ(tree.seekAtLeast("ROSSO ", 2).isValid(), false);
    EXPECT_FALSE(tree.seekAtLeast("Z").isValid());
    EXPECT_TRUE(tree.contains("ROSSI ", 4));
    EXPECT_FALSE(tree.contains("ROSSI ", 3));
    EXPECT_FALSE(tree.remove("ROSSI ", 3));
    EXPECT_EQ(tree.last().entry(), (IndexEntry{"ROSSO ", 1}));
    // Building from no entries leaves an empty, valid tree.
    tree.build({});
    EXPECT_EQ(tree.count(), 0u);
    tree.check();
}

TEST_F(CdxTreeTest, TagsShareTheFileWithoutDisturbingEachOther)
{
    CdxTree &names = addTag(10);
    // Both tags live in the same file, so writes to one must not change pages of the other.
    CdxTree &amounts = addTag(8, KeyType::Numeric);
    std::set<IndexEntry> nameModel, amountModel;
    std::mt19937 random(8);
    for (std::uint32_t r = 1; r <= 5000; ++r) {
        const std::string name = characterKey(std::to_string(random() % 700), 10);
        // Whole amounts from −1000 to 1000.
        const std::string amount = numericKey(static_cast<int>(random() % 2001) - 1000);
        names.insert(name, r);
        amounts.insert(amount, r);
        nameModel.insert({name, r});
        amountModel.insert({amount, r});
        // Every third record also removes the smallest name entry, so one tag shrinks while the
        // other only grows.
        if (r % 3 == 0) {
            const IndexEntry gone = *nameModel.begin();
            names.remove(gone.key, gone.record);
            nameModel.erase(nameModel.begin());
        }
    }
    names.check();
    amounts.check();
    EXPECT_EQ(names.entries(), std::vector<IndexEntry>(nameModel.begin(), nameModel.end()));
    EXPECT_EQ(amounts.entries(), std::vector<IndexEntry>(amountModel.begin(), amountModel.end()));
}

} // namespace
