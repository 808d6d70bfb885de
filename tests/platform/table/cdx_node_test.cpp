/*
 * Tests CdxNode, the in-memory form of one cdx::kPageSize index page, by encoding nodes into raw
 * page arrays and decoding them back with CdxNode::decode. Parameterised fill cases append entries
 * until encodeIfFits agrees the page is full, then check that keys, records, children, siblings
 * and flags survive the round trip. Other tests pin the bit widths a leaf chooses, read a
 * hand-built leaf whose widths differ from the ones this writer picks, and check that damaged
 * bytes make decode throw TableError. The partition cases overflow a node and expect
 * CdxNode::partition to return pieces that each fit and, read in order, hold the original entries.
 */
#include "platform/table/cdx_format.h"
#include "platform/table/cdx_node.h"
#include "platform/table/table_error.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

using namespace table;

namespace {

using Page = std::array<std::uint8_t, cdx::kPageSize>;

// One way to fill a node: key length and filler byte, leaf or interior, the first record number,
// and how many distinct letters the keys may use.
struct FillCase
{
    const char *name;
    int keyLength;
    char filler;
    bool leaf;
    std::uint32_t firstRecord;
    int alphabet; // distinct bytes in keys; 1 means every key is all filler
};

class CdxNodeFull : public ::testing::TestWithParam<FillCase>
{
};

// Fills a node until one more entry would not fit, then checks that the page holds exactly that
// and decodes to the same entries, siblings and flags.
TEST_P(CdxNodeFull, FullPageRoundTrip)
{
    const FillCase &c = GetParam();
    std::mt19937 random(7);
    CdxNode node(c.keyLength, c.filler, c.leaf);
    node.setLeft(0x1200);
    node.setRight(cdx::kNoPage);
    node.setRoot(true);
    std::string key(c.keyLength, c.filler);
    std::uint32_t record = c.firstRecord;
    for (;;) {
        // Keys ascend: bump a random position and blank what follows (varied prefixes, trails).
        const int at = static_cast<int>(random() % c.keyLength);
        // With an alphabet of one, every key stays all filler, so all entries share one key and
        // differ only by record, which is the most compressible leaf.
        key[at] = static_cast<char>(c.alphabet == 1 ? c.filler : 'A' + random() % c.alphabet);
        for (int i = at + 1; i < c.keyLength; ++i)
            key[i] = random() % 3 ? c.filler : 'Z';
        // Each entry gets its own child offset, 512 bytes apart, so an interior round trip can
        // tell the children apart.
        node.append(key, record, 0x4000 + 512 * node.count());
        Page scratch;
        // encodeIfFits must succeed exactly when fits() says the node fits, including on the
        // append that overflows.
        ASSERT_EQ(node.encodeIfFits(scratch.data()), node.fits()) << node.count();
        if (!node.fits()) {
            // Dropping the entry that overflowed leaves a node that is as full as it can be.
            node.erase(node.count() - 1);
            break;
        }
        // Gaps of 1 to 1000 make record numbers grow as the page fills. Starting at 20000000
        // forces wider record fields.
        record += 1 + random() % 1000;
    }
    ASSERT_GT(node.count(), 1);
    Page page;
    node.encode(page.data());
    const CdxNode back = CdxNode::decode(page.data(), c.keyLength, c.filler, "T.CDX", 1024);
    ASSERT_EQ(back.count(), node.count());
    EXPECT_EQ(back.isLeaf(), c.leaf);
    EXPECT_TRUE(back.isRoot());
    EXPECT_EQ(back.left(), 0x1200u);
    EXPECT_EQ(back.right(), cdx::kNoPage);
    for (int i = 0; i < node.count(); ++i) {
        EXPECT_EQ(back.key(i), node.key(i)) << i;
        EXPECT_EQ(back.record(i), node.record(i)) << i;
        if (!c.leaf) {
            EXPECT_EQ(back.child(i), node.child(i)) << i;
        }
    }
    if (c.leaf) {
        // The leaf's free-space count is stored little-endian in two bytes and must match what
        // encodedSize leaves unused.
        const int freeBytes = page[cdx::kLeafFree] | (page[cdx::kLeafFree + 1] << 8);
        EXPECT_EQ(freeBytes, cdx::kPageSize - node.encodedSize());
        EXPECT_LT(freeBytes, c.keyLength + 8); // full: no room for one more entry
    } else {
        // An interior page is full at a count fixed by the key length alone, whereas a leaf's
        // capacity depends on how well its keys compress.
        EXPECT_EQ(node.count(), CdxNode::interiorCapacity(c.keyLength));
    }
}

INSTANTIATE_TEST_SUITE_P(Nodes, CdxNodeFull,
                         ::testing::Values(FillCase{"ShortCharacterLeaf", 10, ' ', true, 1, 4},
                                           FillCase{"NumericLeaf", 8, '\0', true, 1, 26},
                                           FillCase{"BigRecordsLeaf", 10, ' ', true, 20000000, 4},
                                           FillCase{"AllFillerLeaf", 10, ' ', true, 1, 1},
                                           FillCase{"LongestKeyLeaf", 240, ' ', true, 1, 26},
                                           FillCase{"MidKeyLeaf", 100, ' ', true, 70000, 3},
                                           FillCase{"Interior", 10, ' ', false, 1, 26},
                                           FillCase{"LongestKeyInterior", 240, ' ', false, 1, 26}),
                         [](const auto &info) { return std::string(info.param.name); });

// Entries start at byte 24, and records 1 and 2 with 240-byte keys use 3-byte entries (see the
// width cases). Two keys sharing nothing take 2 × (3 + 240) = 486 bytes, so they end at 510,
// within a 512-byte page.
TEST(CdxNode, TwoLongestIncompressibleKeysFitOneLeaf)
{
    CdxNode node(cdx::kMaxKeyLength, ' ', true);
    node.append(std::string(240, 'A'), 1);
    node.append(std::string(240, 'B'), 2);
    ASSERT_TRUE(node.fits());
    Page page;
    node.encode(page.data());
    const CdxNode back = CdxNode::decode(page.data(), 240, ' ', "T.CDX", 1024);
    EXPECT_EQ(back.key(1), std::string(240, 'B'));
    EXPECT_EQ(back.record(1), 2u);
}

TEST(CdxNode, WidthsFollowTheKeyLengthAndGrowWithRecords)
{
    struct Case
    {
        int keyLength;
        std::uint32_t record;
        int entryBytes, recordBits, duplicateBits;
    };
    // Duplicate and trail counts get the fewest bits that can count up to the key length: 4 bits
    // for 10 (max 15), 5 for 30, 8 for 240. Record bits fill the rest of the entry, up to 32. For
    // example, key 10 with record 65536 needs 17 bits; 3 bytes leave only 16, so the entry grows
    // to 4 bytes and 32 − 8 = 24 record bits.
    const Case cases[] = {
        {10, 65535, 3, 16, 4}, {10, 65536, 4, 24, 4},    {8, 1, 3, 16, 4},
        {240, 255, 3, 8, 8},   {240, 256, 4, 16, 8},     {240, 0x1000000, 6, 32, 8},
        {30, 16383, 3, 14, 5}, {30, 1u << 30, 6, 32, 5},
    };
    for (const Case &c : cases) {
        CdxNode node(c.keyLength, ' ', true);
        node.append(std::string(c.keyLength, 'K'), c.record);
        Page page;
        node.encode(page.data());
        EXPECT_EQ(page[cdx::kLeafEntryBytes], c.entryBytes) << c.keyLength << " " << c.record;
        EXPECT_EQ(page[cdx::kLeafRecordBits], c.recordBits) << c.keyLength << " " << c.record;
        EXPECT_EQ(page[cdx::kLeafDuplicateBits], c.duplicateBits);
        EXPECT_EQ(page[cdx::kLeafTrailBits], c.duplicateBits);
        EXPECT_EQ(CdxNode::decode(page.data(), c.keyLength, ' ', "T.CDX", 1024).record(0),
                  c.record);
    }
}

// A leaf as another writer may lay it out: 4-byte entries with 12 record bits and 10 bits
// each for duplicate and trail counts.
TEST(CdxNode, ReadsTheWidthsTheLeafStates)
{
    Page page{};
    page[0] = 3; // root leaf
    page[2] = 3; // three keys
    std::memset(page.data() + 4, 0xFF, 8);
    page[14] = 0xFF;
    page[15] = 0x0F; // record mask 0xFFF
    page[18] = 0xFF; // duplicate mask (only 10 bits used, but the mask is a byte)
    page[19] = 0xFF;
    // Record, duplicate and trail widths, then entry bytes, matching the packing of v below:
    // record in bits 0–11, duplicate count from bit 12, trail count from bit 22.
    page[20] = 12;
    page[21] = 10;
    page[22] = 10;
    page[23] = 4;
    // Keys (length 6, filler space): "AB    " rec 5, "ABC   " rec 9, "ABCD  " rec 4000.
    struct E
    {
        std::uint32_t record, duplicate, trail;
        const char *fresh;
    };
    // The duplicate count is the number of leading bytes shared with the previous key, and trail
    // is the number of trailing fillers. The fresh bytes are what remains: "ABC   " shares 2
    // bytes, has 3 trailing blanks, and stores only "C".
    const E entries[] = {{5, 0, 4, "AB"}, {9, 2, 3, "C"}, {4000, 3, 2, "D"}};
    int end = 512;
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t v =
            entries[i].record | (entries[i].duplicate << 12) | (entries[i].trail << 22);
        for (int b = 0; b < 4; ++b)
            page[24 + 4 * i + b] = static_cast<std::uint8_t>(v >> (8 * b));
        const int n = static_cast<int>(std::strlen(entries[i].fresh));
        end -= n;
        // Fresh key bytes are packed from the end of the page backwards: "AB" at 510, "C" at 509,
        // "D" at 508.
        std::memcpy(page.data() + end, entries[i].fresh, n);
    }
    // Free space is the gap between the last entry (24 + 12 = 36) and the lowest key byte (508):
    // 472 bytes.
    const int free = end - (24 + 3 * 4);
    page[12] = static_cast<std::uint8_t>(free & 0xFF);
    page[13] = static_cast<std::uint8_t>(free >> 8);
    const CdxNode node = CdxNode::decode(page.data(), 6, ' ', "T.CDX", 1024);
    ASSERT_EQ(node.count(), 3);
    EXPECT_EQ(node.key(0), "AB    ");
    EXPECT_EQ(node.key(1), "ABC   ");
    EXPECT_EQ(node.key(2), "ABCD  ");
    EXPECT_EQ(node.record(2), 4000u);
}

TEST(CdxNode, DamagedPagesThrow)
{
    CdxNode good(10, ' ', true);
    for (int i = 0; i < 5; ++i)
        good.append(std::string(10, static_cast<char>('A' + i)), i + 1);
    Page base;
    good.encode(base.data());

    struct Case
    {
        const char *name;
        void (*damage)(Page &);
    };
    const Case cases[] = {
        {"bad attribute", [](Page &p) { p[0] = 7; }},
        {"unused page mark", [](Page &p) { p[0] = p[1] = 0xFF; }},
        {"count beyond the page", [](Page &p) { p[2] = 200; }},
        {"zero entry bytes", [](Page &p) { p[23] = 0; }},
        {"widths beyond the entry", [](Page &p) { p[20] = 30; }},
        {"first key shares bytes", [](Page &p) { p[24 + 2] |= 0x01; }},
        {"keys overrun the entries", [](Page &p) { p[2] = 120; }},
        {"interior count too big",
         [](Page &p) {
             // Clearing the attribute byte marks the page as a non-root interior node, and 30
             // entries are more than the test expects such a page to hold at this key length.
             p[0] = 0;
             p[2] = 30;
         }},
    };
    for (const Case &c : cases) {
        Page page = base;
        c.damage(page);
        EXPECT_THROW(CdxNode::decode(page.data(), 10, ' ', "T.CDX", 2048), TableError) << c.name;
    }
    try {
        Page page = base;
        page[0] = 9;
        CdxNode::decode(page.data(), 10, ' ', "T.CDX", 2048);
        FAIL();
    } catch (const TableError &e) {
        // The error names the file, and its message includes the page offset passed to decode
        // (2048).
        EXPECT_EQ(e.file(), "T.CDX");
        EXPECT_NE(std::string(e.what()).find("2048"), std::string::npos);
    }
}

TEST(CdxNode, LowerBoundOrdersByKeyThenRecord)
{
    CdxNode node(3, ' ', true);
    node.append("AA ", 2);
    node.append("AA ", 5);
    node.append("AB ", 1);
    EXPECT_EQ(node.lowerBound("AA ", 0), 0);
    // Record 3 falls between the two "AA " entries (records 2 and 5), so the lower bound is the
    // second of them.
    EXPECT_EQ(node.lowerBound("AA ", 3), 1);
    EXPECT_EQ(node.lowerBound("AA ", 6), 2);
    EXPECT_EQ(node.lowerBound("AB", 0), 2); // a prefix finds the first key that starts with it
    EXPECT_EQ(node.lowerBound("B", 0), 3);
}

} // namespace

namespace {

// Parameters for overflowing a node: its shape, whether partition fills the left piece first,
// incompressible keys, and how many entries to add past the first overflow.
struct PartitionCase
{
    const char *name;
    int keyLength;
    bool leaf;
    bool fillLeft;
    std::uint32_t firstRecord;
    bool randomBytes; // incompressible keys
    int extra;        // entries beyond the first that overflows
    int pieces = 0;   // expected number of pieces; 0: any
};

class CdxNodePartition : public ::testing::TestWithParam<PartitionCase>
{
};

// An overfull node splits into pieces that each fit and together hold the same entries.
TEST_P(CdxNodePartition, PiecesFitAndKeepTheEntries)
{
    const PartitionCase &c = GetParam();
    std::mt19937 random(4);
    CdxNode node(c.keyLength, ' ', c.leaf);
    node.setRoot(true);
    node.setRight(0x800);
    int overflow = -1;
    // The loop runs until `extra` entries beyond the first overflowing one have been added. For
    // the three-piece case, 240 random bytes plus 6-byte entries for records past 2^24 take 246
    // bytes each. Two would end at 24 + 492 = 516, so entry 1 overflows, extra 2 stops after entry
    // 2, and each of the three entries becomes its own piece.
    for (int i = 0; overflow < 0 || i < overflow + c.extra; ++i) {
        std::string key = characterKey("K" + std::to_string(100000 + i), c.keyLength);
        if (c.randomBytes)
            for (std::size_t j = 0; j < key.size(); ++j)
                key[j] = static_cast<char>('!' + random() % 90);
        node.append(key, c.firstRecord + i, 0x1000 + 512 * i);
        if (overflow < 0 && !node.fits())
            overflow = i;
    }
    const std::vector<IndexEntry> before = [&] {
        std::vector<IndexEntry> all;
        for (int i = 0; i < node.count(); ++i)
            all.push_back(node.entry(i));
        return all;
    }();
    const std::vector<CdxNode> pieces = CdxNode::partition(node, c.fillLeft);
    ASSERT_GE(pieces.size(), 2u);
    if (c.pieces) {
        EXPECT_EQ(pieces.size(), static_cast<std::size_t>(c.pieces));
    }
    std::vector<IndexEntry> after;
    for (const CdxNode &piece : pieces) {
        EXPECT_TRUE(piece.fits());
        EXPECT_GT(piece.count(), 0);
        // Pieces carry neither the root flag nor the source's right sibling (0x800), even though
        // the source node had both.
        EXPECT_FALSE(piece.isRoot());
        EXPECT_EQ(piece.right(), cdx::kNoPage);
        for (int i = 0; i < piece.count(); ++i) {
            after.push_back(piece.entry(i));
            if (!c.leaf) {
                // Children must stay attached to their entries, in the same global order, across
                // the pieces.
                EXPECT_EQ(piece.child(i), 0x1000u + 512 * (after.size() - 1));
            }
        }
    }
    EXPECT_EQ(after, before);
    if (c.fillLeft) { // the left piece has no room for the first entry of the next
        CdxNode grown = pieces[0];
        // The child argument is 0 for a leaf and 1 otherwise, giving the probe entry the same
        // shape as the entries it joins.
        grown.append(pieces[1].key(0), pieces[1].record(0), pieces[1].isLeaf() ? 0 : 1);
        EXPECT_FALSE(grown.fits());
    } else if (pieces.size() == 2) { // an even split
        // An even split may differ by at most a quarter of the entries plus one.
        EXPECT_LE(std::abs(pieces[0].count() - pieces[1].count()), node.count() / 4 + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, CdxNodePartition,
    ::testing::Values(PartitionCase{"EvenLeaf", 12, true, false, 1, false, 1, 2},
                      PartitionCase{"FillLeftLeaf", 12, true, true, 1, false, 1},
                      PartitionCase{"EvenInterior", 20, false, false, 1, false, 1},
                      PartitionCase{"FillLeftInterior", 20, false, true, 1, false, 1},
                      PartitionCase{"LongestKeysBigRecords", 240, true, false, 0x1000000, true, 1},
                      PartitionCase{"LongestKeysThreePieces", 240, true, true, 0x1000000, true, 2,
                                    3},
                      PartitionCase{"LongestKeysInterior", 240, false, false, 1, true, 1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
