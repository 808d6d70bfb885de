#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Index keys are byte strings of the tag's key length that sort as plain bytes; ties between
// equal keys are broken by the record number. These functions build them from values the
// caller has already evaluated (the table engine evaluates key expressions, never this code).
namespace table {

using KeyView = std::string_view;

// The type of a tag's keys. Files written by other programs carry no type: such a tag reads
// Unknown until the caller, who knows the key expression, sets it.
enum class KeyType : char {
    Unknown = 0,
    Character = 'C',
    Numeric = 'N',
    Date = 'D',
    Logical = 'L'
};

constexpr int kNumericKeyLength = 8;
constexpr int kDateKeyLength = 8;
constexpr int kLogicalKeyLength = 1;

// The byte removed by trail compression: a space for character and logical keys, 0x00 for
// numeric and date keys. Requires: type is not Unknown.
char keyFiller(KeyType type);

// Type from its letter ('C', 'N', 'D', 'L'); Unknown for any other byte.
KeyType keyTypeFromLetter(char letter);

// bytes (already collated and in the table's code page) cut or space-padded to keyLength.
std::string characterKey(std::string_view bytes, int keyLength);

// 8-byte IEEE double, big-endian, sign bit flipped for values >= 0, every bit inverted for
// values < 0, so that the bytes sort as the numbers. -0.0 gives the key of 0.0.
// Requires: value is not NaN.
std::string numericKey(double value);

// The numeric key of the Julian day number (2000-01-01 = 2451545); 0 for a blank date,
// which therefore sorts before every date.
std::string dateKey(std::int64_t julianDay);

std::string logicalKey(bool value);

// The number a numeric or date key holds. Requires: key.size() == 8.
double numericKeyValue(KeyView key);

// One index entry: the key bytes (the tag's key length) and the record number (1-based).
struct IndexEntry
{
    std::string key;
    std::uint32_t record = 0;

    friend bool operator==(const IndexEntry &, const IndexEntry &) = default;
};

// Order of entries: key bytes (unsigned; a key that is a prefix of another sorts first), then
// record number. Inline: sorts and searches call them millions of times.
inline int compareKeys(KeyView a, KeyView b)
{
    const int c = a.compare(b); // char_traits<char> compares as unsigned bytes
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

inline int compareEntries(KeyView keyA, std::uint32_t recordA, KeyView keyB, std::uint32_t recordB)
{
    if (const int c = compareKeys(keyA, keyB))
        return c;
    return recordA < recordB ? -1 : (recordA > recordB ? 1 : 0);
}
inline bool operator<(const IndexEntry &a, const IndexEntry &b)
{
    return compareEntries(a.key, a.record, b.key, b.record) < 0;
}

// Sorts entries into index order, faster than std::sort on them for large counts (it sorts
// fixed-size key prefixes and touches whole keys only on ties).
void sortIndexEntries(std::vector<IndexEntry> &entries);

// The keys of one tag gathered for a bulk build: keys of one length back to back in a buffer
// reserved once, sorted into index order by their 16-byte prefixes (whole keys are touched only
// where the prefixes tie). Every tag build goes through it.
class KeyBatch final
{
public:
    explicit KeyBatch(int keyLength) : m_keyLength(keyLength) {}

    int keyLength() const { return m_keyLength; }
    void reserve(std::size_t count);
    // Requires: key.size() == keyLength().
    void add(KeyView key, std::uint32_t record);
    std::size_t size() const { return m_records.size(); }

    // Puts the keys into index order (key bytes, then record number); duplicates stay.
    void sort();
    // The i-th entry: in index order after sort(), else in the order added.
    KeyView key(std::size_t i) const
    {
        const std::size_t at = m_order.empty() ? i : m_order[i];
        return KeyView(m_keys.data() + at * std::size_t(m_keyLength), std::size_t(m_keyLength));
    }
    std::uint32_t record(std::size_t i) const
    {
        return m_records[m_order.empty() ? i : m_order[i]];
    }
    // Frees the memory.
    void clear();

private:
    int m_keyLength;
    std::string m_keys;
    std::vector<std::uint32_t> m_records;
    std::vector<std::uint32_t> m_order; // after sort(): positions in index order
};

} // namespace table
