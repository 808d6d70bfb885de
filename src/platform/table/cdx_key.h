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
// fixed-size key prefixes and touches whole keys only on ties). For bulk builds.
void sortIndexEntries(std::vector<IndexEntry> &entries);

} // namespace table
