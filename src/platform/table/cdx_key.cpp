#include "platform/table/cdx_key.h"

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

int compareKeys(KeyView a, KeyView b)
{
    const std::size_t n = std::min(a.size(), b.size());
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    if (c != 0)
        return c < 0 ? -1 : 1;
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int compareEntries(KeyView keyA, std::uint32_t recordA, KeyView keyB, std::uint32_t recordB)
{
    const int c = compareKeys(keyA, keyB);
    if (c != 0)
        return c;
    if (recordA == recordB)
        return 0;
    return recordA < recordB ? -1 : 1;
}

} // namespace table
