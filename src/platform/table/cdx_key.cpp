#include "platform/table/cdx_key.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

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
    std::string key(bytes.substr(0, static_cast<std::size_t>(keyLength)));
    key.resize(static_cast<std::size_t>(keyLength), ' ');
    return key;
}

std::string numericKey(double value)
{
    assert(!std::isnan(value));
    if (value == 0.0)
        value = 0.0; // -0.0 would otherwise sort below 0.0
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    if (bits & 0x8000000000000000ull)
        bits = ~bits;
    else
        bits |= 0x8000000000000000ull;
    std::string key(kNumericKeyLength, '\0');
    for (int i = 0; i < kNumericKeyLength; ++i)
        key[i] = static_cast<char>(bits >> (56 - 8 * i));
    return key;
}

std::string dateKey(std::int64_t julianDay)
{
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
    std::sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const std::string &ka = entries[a.index].key;
        const std::string &kb = entries[b.index].key;
        if (ka.size() > 16 || kb.size() > 16 || ka.size() != kb.size()) {
            if (const int c = compareKeys(ka, kb))
                return c < 0;
        }
        return a.record < b.record;
    });
    std::vector<IndexEntry> sorted;
    sorted.reserve(entries.size());
    for (const Item &item : items)
        sorted.push_back(std::move(entries[item.index]));
    entries = std::move(sorted);
}

} // namespace table
