#include "platform/table/cdx_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace table;

static std::string hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(CdxKey, NumericKeyBytes)
{
    struct Case
    {
        double value;
        const char *bytes;
    };
    const std::vector<Case> cases = {
        {0.0, "8000000000000000"},  {-0.0, "8000000000000000"},      {1.0, "bff0000000000000"},
        {-1.0, "400fffffffffffff"}, {2451545.0, "c142b42c80000000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hex(numericKey(c.value)), c.bytes) << c.value;
        EXPECT_EQ(numericKeyValue(numericKey(c.value)), c.value == 0.0 ? 0.0 : c.value);
    }
}

TEST(CdxKey, NumericKeysSortAsTheirNumbers)
{
    const std::vector<double> values = {-1e300, -123456.78, -1.0, -0.5, -1e-300,   0.0,  1e-300,
                                        0.01,   0.5,        1.0,  2.0,  123456.78, 1e300};
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        EXPECT_LT(compareKeys(numericKey(values[i]), numericKey(values[i + 1])), 0)
            << values[i] << " vs " << values[i + 1];
        EXPECT_EQ(numericKeyValue(numericKey(values[i])), values[i]);
    }
}

TEST(CdxKey, DateKeysAreJulianDaysAndBlankSortsFirst)
{
    EXPECT_EQ(dateKey(2451545), numericKey(2451545.0));
    EXPECT_EQ(dateKey(0), numericKey(0.0));
    EXPECT_LT(compareKeys(dateKey(0), dateKey(1721426)), 0); // 0001-01-01
    EXPECT_LT(compareKeys(dateKey(2451545), dateKey(2451546)), 0);
    EXPECT_EQ(numericKeyValue(dateKey(2460000)), 2460000.0);
}

TEST(CdxKey, CharacterKeysArePaddedOrCut)
{
    EXPECT_EQ(characterKey("ROSSI", 8), "ROSSI   ");
    EXPECT_EQ(characterKey("", 3), "   ");
    EXPECT_EQ(characterKey("ABCDEFGHIJ", 4), "ABCD");
    EXPECT_EQ(characterKey(std::string("\x85\x8a", 2), 3), std::string("\x85\x8a ", 3));
}

TEST(CdxKey, LogicalKeysAndFillers)
{
    EXPECT_EQ(logicalKey(true), "T");
    EXPECT_EQ(logicalKey(false), "F");
    EXPECT_EQ(keyFiller(KeyType::Character), ' ');
    EXPECT_EQ(keyFiller(KeyType::Logical), ' ');
    EXPECT_EQ(keyFiller(KeyType::Numeric), '\0');
    EXPECT_EQ(keyFiller(KeyType::Date), '\0');
    EXPECT_EQ(keyTypeFromLetter('D'), KeyType::Date);
    EXPECT_EQ(keyTypeFromLetter('X'), KeyType::Unknown);
}

TEST(CdxKey, BytesCompareUnsignedThenRecord)
{
    // 0x85 (a grave in code page 850) sorts after every ASCII byte.
    EXPECT_GT(compareKeys(std::string("\x85", 1), "z"), 0);
    EXPECT_LT(compareKeys("AB", "ABC"), 0);
    EXPECT_LT(compareEntries("AB", 7, "AB", 9), 0);
    EXPECT_GT(compareEntries("AC", 1, "AB", 9), 0);
    std::vector<IndexEntry> entries = {{"B", 1}, {"A", 2}, {"A", 1}};
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<IndexEntry>{{"A", 1}, {"A", 2}, {"B", 1}}));
}

TEST(CdxKey, SortIndexEntriesAgreesWithTheEntryOrder)
{
    // Keys of every length around the 8- and 16-byte prefixes, with 0x00 and 0xFF bytes, equal
    // prefixes and duplicates, so that every tie-break path of the sort is taken.
    std::mt19937 random(11);
    std::vector<IndexEntry> entries;
    for (int i = 0; i < 20000; ++i) {
        std::string key(random() % 24, '\0');
        for (char &c : key)
            c = "\0\x01 AZ\xFF"[random() % 6];
        entries.push_back({key, static_cast<std::uint32_t>(random() % 50)});
    }
    std::vector<IndexEntry> expected = entries;
    std::sort(expected.begin(), expected.end());
    sortIndexEntries(entries);
    EXPECT_EQ(entries, expected);
}

TEST(CdxKey, KeyBatchSortsIntoTheEntryOrder)
{
    // Lengths around the 8- and 16-byte prefixes and the longest key; a small alphabet with 0x00
    // and 0xFF makes long ties, and every key comes twice with different records.
    for (const int length : {1, 7, 8, 9, 16, 17, 31, 40, 240}) {
        std::mt19937 random(static_cast<unsigned>(length));
        KeyBatch batch(length);
        std::vector<IndexEntry> expected;
        batch.reserve(6000);
        for (std::uint32_t record = 1; record <= 6000; record += 2) {
            std::string key(std::size_t(length), ' ');
            // Only a few bytes differ, at random places, so that ties reach deep into the key.
            for (int i = 0; i < 3; ++i)
                key[random() % std::size_t(length)] = "\0\x01 AZ\xFF"[random() % 6];
            // The later record first: the sort must order equal keys by record.
            batch.add(key, record + 1);
            batch.add(key, record);
            expected.push_back({key, record + 1});
            expected.push_back({key, record});
        }
        std::sort(expected.begin(), expected.end());
        batch.sort();
        ASSERT_EQ(batch.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(std::string(batch.key(i)), expected[i].key) << "length " << length << " at " << i;
            ASSERT_EQ(batch.record(i), expected[i].record) << "length " << length << " at " << i;
        }
    }
}

