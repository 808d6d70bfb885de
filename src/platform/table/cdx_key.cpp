/*
 * Builds fixed-length index keys from values that are already evaluated, and sorts entries into
 * index order. Numeric and date keys map a double onto eight big-endian bytes whose unsigned byte
 * order matches numeric order, and numericKeyValue reverses that mapping. sortIndexEntries and
 * KeyBatch::sort both compare 16-byte key prefixes packed into two 64-bit integers and read the
 * rest of a key only on ties. KeyBatch keeps every key in one flat buffer and records the sorted
 * order as a permutation in m_order instead of moving keys. Any add after sort drops that
 * permutation, so sort must run again before the entries are read in index order.
 */
#include "platform/table/cdx_key.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

namespace table {

char keyFiller(KeyType type)
{
    assert(type != KeyType::Unknown);
    return (type == KeyType::Numeric || type == KeyType::Date) ? '\0' : ' ';
}

KeyType keyTypeFromLetter(char letter)
{
    switch (letter) {
    case 'C':
        return KeyType::Character;
    case 'N':
        return KeyType::Numeric;
    case 'D':
        return KeyType::Date;
    case 'L':
        return KeyType::Logical;
    default:
        return KeyType::Unknown;
    }
}

std::string characterKey(std::string_view bytes, int keyLength)
{
    assert(keyLength > 0);
    // substr stops at the end of bytes, so short input is space-padded and long input is cut: "AB"
    // with keyLength 4 gives "AB  ".
    std::string key(bytes.substr(0, static_cast<std::size_t>(keyLength)));
    key.resize(static_cast<std::size_t>(keyLength), ' ');
    return key;
}

std::string numericKey(double value)
{
    assert(!std::isnan(value));
    // -0.0 == 0.0 holds, so this stores positive zero in place of either.
    if (value == 0.0)
        value = 0.0; // -0.0 would otherwise sort below 0.0
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    // Example: 1.0 is 0x3FF0000000000000 and becomes 0xBFF0…; -1.0 is 0xBFF0000000000000 and
    // inverts to 0x400FFFFFFFFFFFFF, so it sorts below 1.0. Inverting also reverses the order
    // among negatives, so -2.0 (0xC000… to 0x3FFF…) sorts below -1.0. Zero becomes
    // 0x8000000000000000, between the two groups.
    if (bits & 0x8000000000000000ull)
        bits = ~bits;
    else
        bits |= 0x8000000000000000ull;
    std::string key(kNumericKeyLength, '\0');
    // Most significant byte first, so comparing the bytes compares the integers.
    for (int i = 0; i < kNumericKeyLength; ++i)
        key[i] = static_cast<char>(bits >> (56 - 8 * i));
    return key;
}

std::string dateKey(std::int64_t julianDay)
{
    // Julian day numbers are integers far below 2^53, so the double holds them exactly.
    return numericKey(static_cast<double>(julianDay));
}

std::string logicalKey(bool value)
{
    return std::string(1, value ? 'T' : 'F');
}

double numericKeyValue(KeyView key)
{
    assert(key.size() == kNumericKeyLength);
    std::uint64_t bits = 0;
    for (int i = 0; i < kNumericKeyLength; ++i)
        bits = (bits << 8) | static_cast<std::uint8_t>(key[i]);
    // Reverses numericKey. A set top bit marks a value that was non-negative, so clearing the bit
    // restores it; a clear top bit marks a negative value whose bits were all inverted.
    if (bits & 0x8000000000000000ull)
        bits &= ~0x8000000000000000ull;
    else
        bits = ~bits;
    return std::bit_cast<double>(bits);
}

void sortIndexEntries(std::vector<IndexEntry> &entries)
{
    struct Item
    {
        std::uint64_t high; // key bytes 0..7, big-endian, so integers compare as the bytes
        std::uint64_t low;  // key bytes 8..15
        std::uint32_t record;
        std::uint32_t index;
    };
    // Eight bytes from offset from on, as a big-endian integer; bytes past the key's end count as
    // 0.
    const auto prefix = [](const std::string &key, std::size_t from) {
        std::uint64_t v = 0;
        for (std::size_t i = from; i < from + 8; ++i)
            v = (v << 8) | (i < key.size() ? static_cast<std::uint8_t>(key[i]) : 0u);
        return v;
    };
    std::vector<Item> items(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        items[i] = {prefix(entries[i].key, 0), prefix(entries[i].key, 8), entries[i].record,
                    static_cast<std::uint32_t>(i)};
    // The comparator orders on key and then record, so std::sort not being stable does not matter.
    // index lets a tie be resolved on the entries' whole keys.
    std::sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const std::string &ka = entries[a.index].key;
        const std::string &kb = entries[b.index].key;
        // Equal prefixes settle the key order only when both keys have the same length of at most
        // 16 bytes. Otherwise the bytes past 16, or a real zero byte that the padding hides, must
        // be compared: "A" and "A\0" have the same prefixes, but "A" sorts first.
        if (ka.size() > 16 || kb.size() > 16 || ka.size() != kb.size()) {
            if (const int c = compareKeys(ka, kb))
                return c < 0;
        }
        return a.record < b.record;
    });
    // Entries are moved out in sorted order, and the moved-from vector is replaced.
    std::vector<IndexEntry> sorted;
    sorted.reserve(entries.size());
    for (const Item &item : items)
        sorted.push_back(std::move(entries[item.index]));
    entries = std::move(sorted);
}


namespace {

// An entry as the bulk sort sees it: 16 bytes of its key from some offset on, as two big-endian
// integers (so that they compare as the bytes), its record number and its place in the batch.
struct PrefixItem
{
    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t record;
    std::uint32_t position;
};

// A type, not a function pointer, so that the sort inlines it.
struct PrefixLess
{
    bool operator()(const PrefixItem &a, const PrefixItem &b) const
    {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return a.record < b.record;
    }
};

// Eight key bytes from offset from on, big-endian; bytes past the key read 0.
inline std::uint64_t bigEndianAt(const char *key, int length, int from)
{
    // Fast path for a whole eight-byte word. It is byte-swapped on little-endian hosts so that the
    // integer compares like the bytes.
    if (from + 8 <= length) {
        std::uint64_t v;
        std::memcpy(&v, key + from, 8);
        if constexpr (std::endian::native == std::endian::little)
            v = __builtin_bswap64(v);
        return v;
    }
    std::uint64_t v = 0;
    for (int i = from; i < from + 8; ++i)
        v = (v << 8) | (i < length ? static_cast<std::uint8_t>(key[i]) : 0u);
    return v;
}

} // namespace

void KeyBatch::reserve(std::size_t count)
{
    // One contiguous buffer of count × keyLength bytes, so key(i) is plain pointer arithmetic.
    m_keys.reserve(count * std::size_t(m_keyLength));
    m_records.reserve(count);
}

void KeyBatch::add(KeyView key, std::uint32_t record)
{
    assert(static_cast<int>(key.size()) == m_keyLength);
    m_keys.append(key);
    m_records.push_back(record);
    // An old order would not cover the new entry. With m_order empty, key(i) and record(i) fall
    // back to the order added.
    m_order.clear();
}

void KeyBatch::clear()
{
    // Assigning new objects, unlike clear(), also gives back the capacity. The key length stays.
    m_keys = std::string();
    m_records = std::vector<std::uint32_t>();
    m_order = std::vector<std::uint32_t>();
}

void KeyBatch::sort()
{
    const std::size_t count = size();
    const char *keys = m_keys.data();
    const int length = m_keyLength;
    // The first pass orders the items on key bytes 0..15, then on record.
    std::vector<PrefixItem> items(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char *key = keys + i * std::size_t(length);
        items[i] = {bigEndianAt(key, length, 0), bigEndianAt(key, length, 8), m_records[i],
                    static_cast<std::uint32_t>(i)};
    }
    std::sort(items.begin(), items.end(), PrefixLess());
    // Runs that tie on their 16 bytes are sorted again on the next 16, and so on to the end of
    // the key.
    struct Run
    {
        std::size_t first, last;
        int from;
    };
    // Each run is a range [first, last) of items that tie on every byte before from. Every key in
    // a batch has the same length, so zero padding past the end cannot tie two different keys.
    // Example: with keyLength 20, a tied run is re-sorted on bytes 16..19 plus four zero pads, and
    // the next run, at 32, stops.
    std::vector<Run> pending{{0, count, 16}};
    while (!pending.empty()) {
        const Run run = pending.back();
        pending.pop_back();
        // Past the end of the key, the entries of the run are equal and already ordered by record.
        if (run.from >= length)
            continue;
        for (std::size_t first = run.first; first < run.last;) {
            std::size_t last = first + 1;
            // A run ties on 16 bytes whatever the record numbers, because later bytes must decide
            // the order before the record does.
            while (last < run.last && items[last].high == items[first].high &&
                   items[last].low == items[first].low)
                ++last;
            if (last - first > 1) {
                for (std::size_t j = first; j < last; ++j) {
                    const char *key = keys + std::size_t(items[j].position) * std::size_t(length);
                    items[j].high = bigEndianAt(key, length, run.from);
                    items[j].low = bigEndianAt(key, length, run.from + 8);
                }
                std::sort(items.begin() + std::ptrdiff_t(first),
                          items.begin() + std::ptrdiff_t(last), PrefixLess());
                // Runs never overlap, so the order in which the stack handles them does not change
                // the result.
                pending.push_back({first, last, run.from + 16});
            }
            first = last;
        }
    }
    // m_order[i] is the position in which the i-th entry in index order was added. Keys and
    // records never move.
    m_order.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        m_order[i] = items[i].position;
}

} // namespace table
