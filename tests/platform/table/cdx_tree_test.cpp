#include "platform/table/cdx_file.h"
#include "platform/table/cdx_tree.h"
#include "platform/table/table_error.h"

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
    const char *name;
    KeyType type;
    int keyLength;
    std::uint32_t maxRecord;
};

class CdxTreeRandom : public ::testing::TestWithParam<KeyCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("T.CDX"));
        m_file.create(m_path);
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
            return numericKey(cents(m_random) / 100.0);
        }
        case KeyType::Date: {
            std::uniform_int_distribution<int> day(2451545 - 400, 2451545 + 400);
            return dateKey(day(m_random) % 50 == 0 ? 0 : day(m_random));
        }
        default:
            return logicalKey(m_random() & 1);
        }
    }

    std::uint32_t randomRecord()
    {
        return std::uniform_int_distribution<std::uint32_t>(1, GetParam().maxRecord)(m_random);
    }

    void expectSameAsModel()
    {
        const std::vector<IndexEntry> expected(m_model.begin(), m_model.end());
        ASSERT_EQ(tree().entries(), expected);
        EXPECT_EQ(tree().count(), expected.size());
        std::vector<IndexEntry> backward;
        for (CdxTree::Cursor c = tree().last(); c.isValid(); tree().previous(c))
            backward.push_back(c.entry());
        ASSERT_EQ(std::vector<IndexEntry>(backward.rbegin(), backward.rend()), expected);
        tree().check();
        for (int i = 0; i < 50; ++i) {
            const std::string key = randomKey();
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
    for (int round = 0; round < 6; ++round) {
        // Grow, then shrink to a third, so that splits and removals of whole nodes both happen.
        const bool growing = round % 2 == 0;
        for (int i = 0; i < 3000; ++i) {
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
        EXPECT_FALSE(tree().remove(randomKey(), GetParam().maxRecord + 1));
        if (growing) // many nodes, so the splits above really happened
            EXPECT_GT(m_file.file().size() / 512, 20);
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

INSTANTIATE_TEST_SUITE_P(
    Keys, CdxTreeRandom,
    ::testing::Values(KeyCase{"Character", KeyType::Character, 12, 5000},
                      KeyCase{"LongCharacter", KeyType::Character, 240, 100000},
                      KeyCase{"Numeric", KeyType::Numeric, 8, 3000000},
                      KeyCase{"Date", KeyType::Date, 8, 200},
                      KeyCase{"Logical", KeyType::Logical, 1, 70000}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
