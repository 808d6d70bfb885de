/*
 * Reads and writes one field's bytes inside a fixed-length DBF record, at the field's offset.
 * decode turns the bytes into an xbase::Value by type letter. encode and encodeAt write a Value
 * back, and holds tells whether writing a value would leave the bytes as they are. memoBlock and
 * setMemoBlock handle the memo pointer, stored as 4 little-endian bytes or as blank-padded digits.
 * Decoding never fails: blank or unreadable numbers give 0 and bad dates give an empty date.
 * Encoding returns false on a value of the wrong kind or a number too wide, and only C, N, F, D
 * and L are written.
 */
#include "platform/table/dbf_field.h"

#include "platform/table/dbf_format.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/text.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace table {

static QByteArray trimmedBytes(const char *data, int length)
{
    return QByteArray(data, length).trimmed();
}

// The number in a numeric field's text; blanks or anything unreadable give 0.
static double parseNumber(const char *data, int length)
{
    const char *begin = data;
    const char *end = data + length;
    // Only spaces are trimmed. One leading '+' is skipped, since from_chars rejects it. The whole
    // remaining text must parse: "  12.50 " gives 12.5, while "12a" gives 0.
    while (begin < end && *begin == ' ')
        ++begin;
    while (end > begin && end[-1] == ' ')
        --end;
    if (begin < end && *begin == '+')
        ++begin;
    double number = 0;
    const auto [rest, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || rest != end || !std::isfinite(number))
        return 0.0;
    return number;
}

static std::int32_t readLe32(const char *data)
{
    const auto *b = reinterpret_cast<const unsigned char *>(data);
    // Assembled byte by byte, so the result is little-endian on any host: bytes 01 00 00 80 give
    // -2147483647.
    return std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                        std::uint32_t(b[3]) << 24);
}

static xbase::Date dateFromDigits(const QByteArray &digits)
{
    if (digits.size() != 8)
        return xbase::Date();
    bool ok = false;
    // The eight characters are read as one number and split by division: 12345678 gives year 1234,
    // month 56, day 78, which fromYmd then judges.
    const int ymd = digits.toInt(&ok);
    if (!ok)
        return xbase::Date();
    return xbase::Date::fromYmd(ymd / 10000, ymd / 100 % 100, ymd % 100);
}

xbase::Value DbfField::decode(const char *record) const
{
    const char *data = record + m_offset;
    switch (m_spec.type) {
    case 'C':
        return xbase::Value(decodeText(QByteArray(data, m_spec.length), m_codePage));
    case 'N':
    case 'F':
        return xbase::Value(parseNumber(data, m_spec.length));
    case 'D':
        return xbase::Value(dateFromDigits(trimmedBytes(data, m_spec.length)));
    case 'L':
        // Only T, t, Y and y read as true. The '\0' test is needed because strchr matches the
        // string's own terminator.
        return xbase::Value(std::strchr("TtYy", data[0]) != nullptr && data[0] != '\0');
    case 'I':
        // An 'I', 'B', 'Y' or 'T' field of any other length falls through to the generic handling
        // below.
        if (m_spec.length == 4)
            return xbase::Value(double(readLe32(data)));
        break;
    case 'B':
        if (m_spec.length == 8) {
            double number;
            std::memcpy(&number, data, 8);
            return xbase::Value(std::isfinite(number) ? number : 0.0);
        }
        break;
    case 'Y':
        if (m_spec.length == 8) {
            std::int64_t units;
            std::memcpy(&units, data, 8);
            // A signed 64-bit count of ten-thousandths in host byte order: 123450000 units give
            // 12345.0.
            return xbase::Value(double(units) / 10000.0);
        }
        break;
    case 'T':
        if (m_spec.length == 8) {
            const std::int32_t day = readLe32(data);
            // A day number of zero or below decodes as the empty date.
            return xbase::Value(day > 0 ? xbase::Date::fromJulianDay(day) : xbase::Date());
        }
        break;
    default:
        break;
    }
    // A memo field holds only a block pointer here, so it decodes to the nil value.
    if (isMemo())
        return xbase::Value();
    // A field type this program never writes: show its bytes as text.
    return xbase::Value(decodeText(QByteArray(data, m_spec.length), m_codePage));
}

xbase::Value DbfField::emptyValue() const
{
    switch (m_spec.type) {
    case 'N':
    case 'F':
    case 'I':
    case 'B':
    case 'Y':
        return xbase::Value(0.0);
    case 'D':
    case 'T':
        return xbase::Value(xbase::Date());
    case 'L':
        return xbase::Value(false);
    case 'C':
        // Blank text is the field length in spaces, the same as decode gives for a blank field,
        // which it does not trim.
        return xbase::Value(QString(m_spec.length, QLatin1Char(' ')));
    default:
        return xbase::Value(QString());
    }
}

// number as "%*.*f" prints it (right-aligned in length); false when it is wider.
static bool printNumber(double number, int length, int decimals, char *out)
{
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, decimals);
    // to_chars rounds to decimals itself: 3.14159 at 2 decimals writes "3.14", and a length of 6
    // stores "  3.14". A result wider than length writes nothing.
    const int written = int(end - text);
    if (error != std::errc() || written > length)
        return false;
    std::memset(out, ' ', size_t(length - written));
    std::memcpy(out + (length - written), text, size_t(written));
    return true;
}

static bool formatNumber(double number, int length, int decimals, char *out)
{
    double rounded = xbase::round(number, decimals);
    // Rounding a small negative number can give -0.0; it compares equal to 0.0, and the assignment
    // stores +0.
    if (rounded == 0.0)
        rounded = 0.0; // no "-0.00"
    return printNumber(rounded, length, decimals, out);
}

bool DbfField::encode(const xbase::Value &value, char *record) const
{
    return encodeAt(value, record + m_offset);
}

bool DbfField::holds(const xbase::Value &value, const char *record) const
{
    if (isMemo())
        return false;
    const char *data = record + m_offset;
    const int length = m_spec.length;
    QVarLengthArray<char, 64> encoded(length);
    bool fits;
    if ((m_spec.type == 'N' || m_spec.type == 'F') && value.isNumber() &&
        parseNumber(data, length) == value.number()) {
        // A number that reads back from the field as itself needs no rounding to it: when the
        // text matches, it is the text encode() would store.
        fits = printNumber(value.number() == 0.0 ? 0.0 : value.number(), length, m_spec.decimals,
                           encoded.data());
    } else {
        // Otherwise the value is encoded into a scratch buffer and compared byte for byte. A value
        // of the wrong kind or too wide never matches.
        fits = encodeAt(value, encoded.data());
    }
    return fits && std::memcmp(encoded.constData(), data, size_t(length)) == 0;
}

bool DbfField::encodeAt(const xbase::Value &value, char *data) const
{
    const int length = m_spec.length;
    switch (m_spec.type) {
    case 'C': {
        if (!value.isText() && !value.isNil())
            return false;
        const QByteArray bytes = encodeText(value.text(), m_codePage);
        // Text longer than the field is cut at length bytes; shorter text is padded with spaces.
        const int n = std::min<int>(int(bytes.size()), length);
        std::memcpy(data, bytes.constData(), size_t(n));
        std::memset(data + n, ' ', size_t(length - n));
        return true;
    }
    case 'N':
    case 'F':
        if (!value.isNumber() && !value.isNil())
            return false;
        // NaN or infinity is refused rather than printed.
        if (!std::isfinite(value.number()))
            return false;
        return formatNumber(value.number(), length, m_spec.decimals, data);
    case 'D': {
        if (!value.isDate() && !value.isNil())
            return false;
        const xbase::Date date = value.date();
        if (date.isEmpty()) {
            std::memset(data, ' ', size_t(length));
            return true;
        }
        char text[16];
        // The year is kept to four digits so that exactly 8 characters are copied.
        std::snprintf(text, sizeof text, "%04d%02d%02d", date.year() % 10000, date.month(),
                      date.day());
        std::memcpy(data, text, 8);
        if (length > 8)
            std::memset(data + 8, ' ', size_t(length - 8));
        return true;
    }
    case 'L':
        if (!value.isLogical() && !value.isNil())
            return false;
        // Only the first byte is written; any further bytes of the field are left as they were.
        data[0] = value.logical() ? 'T' : 'F';
        return true;
    default:
        return false;
    }
}

std::uint32_t DbfField::memoBlock(const char *record) const
{
    const char *data = record + m_offset;
    if (m_spec.length == dbf::kMemoBinaryLength)
        return std::uint32_t(readLe32(data));
    // Blanks are the only empty pointer; anything else but a block number is damage.
    const QByteArray text = trimmedBytes(data, m_spec.length);
    if (text.isEmpty())
        return 0;
    for (const char c : text) {
        // Any character other than a digit inside the trimmed text, such as "12 4", marks damage.
        if (c < '0' || c > '9')
            return kDamagedMemoBlock;
    }
    bool ok = false;
    const qulonglong block = text.toULongLong(&ok);
    // Zero (for example "000") and values at or above kDamagedMemoBlock count as damage, since 0
    // means no memo.
    return ok && block > 0 && block < kDamagedMemoBlock ? std::uint32_t(block)
                                                        : kDamagedMemoBlock;
}

void DbfField::setMemoBlock(std::uint32_t block, char *record) const
{
    char *data = record + m_offset;
    if (m_spec.length == dbf::kMemoBinaryLength) {
        // Writes the same little-endian layout that readLe32 reads back.
        for (int i = 0; i < 4; ++i)
            data[i] = char((block >> (8 * i)) & 0xFF);
        return;
    }
    if (block == 0) {
        std::memset(data, ' ', size_t(m_spec.length));
        return;
    }
    char text[32];
    // Right-aligned with leading spaces, which memoBlock trims: block 37 in a 10-byte field is
    // eight spaces followed by "37".
    std::snprintf(text, sizeof text, "%*u", m_spec.length, unsigned(block));
    std::memcpy(data, text, size_t(m_spec.length));
}

} // namespace table
