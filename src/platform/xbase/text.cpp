#include "platform/xbase/text.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

namespace xbase {

namespace {

// Code page 850, bytes 0x80-0xFF as Unicode. Bytes 0x00-0x7F are ASCII.
// clang-format off
constexpr std::array<char16_t, 128> kHighHalf = {
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    // 0xD0
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    // 0xE0
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    // 0xF0
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

constexpr char kMissing = '?';

// The character at pos, moving pos past it; a surrogate pair counts as one character.
char32_t codePointAt(QStringView text, qsizetype &pos)
{
    const QChar c = text[pos++];
    if (c.isHighSurrogate() && pos < text.size() && text[pos].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[pos++]);
    return c.unicode();
}

// The tables derived from kHighHalf, built once: Unicode -> byte, byte -> upper-case byte,
// byte -> collation weight.
class CodePage
{
public:
    CodePage()
    {
        m_toByte.fill(0);
        for (int b = 0; b < 128; ++b) {
            m_toByte[kHighHalf[b]] = static_cast<std::uint8_t>(0x80 + b);
        }
        for (int b = 0; b < 256; ++b) {
            const QChar c = unicodeOf(static_cast<std::uint8_t>(b));
            m_upper[b] = static_cast<std::uint8_t>(b);
            m_weight[b] = static_cast<std::uint8_t>(b);
            if (b < 0x80) {
                if (b >= 'a' && b <= 'z')
                    m_upper[b] = static_cast<std::uint8_t>(b - 'a' + 'A');
                continue;
            }
            // A non-ASCII letter takes its capital only when that capital is a non-ASCII
            // letter of this code page too (so the dotless i stays as it is).
            const QChar capital = c.toUpper();
            if (capital != c && capital.unicode() >= 0x80) {
                if (const int byte = byteOf(capital.unicode()); byte >= 0)
                    m_upper[b] = static_cast<std::uint8_t>(byte);
            }
            // An accented letter weighs as its base letter: the first character of its
            // canonical decomposition when that is ASCII.
            if (c.decompositionTag() == QChar::Canonical) {
                const QString parts = c.decomposition();
                if (!parts.isEmpty() && parts[0].unicode() < 0x80 && parts[0].isLetter())
                    m_weight[b] = static_cast<std::uint8_t>(parts[0].unicode());
            }
        }
    }

    static QChar unicodeOf(std::uint8_t byte)
    {
        return byte < 0x80 ? QChar(char16_t(byte)) : QChar(kHighHalf[byte - 0x80]);
    }

    // -1 when the code page lacks the character.
    int byteOf(char32_t codePoint) const
    {
        if (codePoint < 0x80)
            return static_cast<int>(codePoint);
        if (codePoint >= m_toByte.size() || m_toByte[codePoint] == 0)
            return -1;
        return m_toByte[codePoint];
    }

    std::uint8_t upperByte(std::uint8_t byte) const { return m_upper[byte]; }

    // The weight of a code point (kMissing for one outside the code page).
    std::uint8_t weightOf(char32_t codePoint) const
    {
        const int byte = byteOf(codePoint);
        return byte < 0 ? std::uint8_t(kMissing) : m_weight[byte];
    }

    // The weight of the character at pos, moving pos past it (both halves of a surrogate pair).
    std::uint8_t weightAt(QStringView text, qsizetype &pos) const
    {
        return weightOf(codePointAt(text, pos));
    }

private:
    std::array<std::uint8_t, 0x2600> m_toByte{};
    std::array<std::uint8_t, 256> m_upper{};
    std::array<std::uint8_t, 256> m_weight{};
};

const CodePage &codePage()
{
    static const CodePage table;
    return table;
}

// Calls f(codePoint) for each character of text.
template <typename F> void forEachCodePoint(QStringView text, F f)
{
    for (qsizetype pos = 0; pos < text.size();)
        f(codePointAt(text, pos));
}

} // namespace

QByteArray toCp850(QStringView text)
{
    const CodePage &page = codePage();
    QByteArray bytes;
    bytes.reserve(text.size());
    forEachCodePoint(text, [&](char32_t codePoint) {
        const int byte = page.byteOf(codePoint);
        bytes += byte < 0 ? kMissing : static_cast<char>(byte);
    });
    return bytes;
}

QString fromCp850(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text += CodePage::unicodeOf(static_cast<std::uint8_t>(byte));
    return text;
}

QString upper(QStringView text)
{
    const CodePage &page = codePage();
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const int byte = page.byteOf(c.unicode());
        if (byte < 0)
            result += c; // outside the code page (or half a surrogate pair): unchanged
        else
            result += CodePage::unicodeOf(page.upperByte(static_cast<std::uint8_t>(byte)));
    }
    return result;
}

QByteArray collationKey(QStringView text)
{
    const CodePage &page = codePage();
    QByteArray key;
    key.reserve(text.size());
    forEachCodePoint(
        text, [&](char32_t codePoint) { key += static_cast<char>(page.weightOf(codePoint)); });
    return key;
}

int compare(QStringView a, QStringView b)
{
    // Walks both texts weight by weight, as collationKey() would write them, without building
    // the keys: sorts and seeks call this often.
    const CodePage &page = codePage();
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const int wa = page.weightAt(a, i);
        const int wb = page.weightAt(b, j);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

QString padRight(QStringView text, int width)
{
    assert(width >= 0);
    if (text.size() >= width)
        return text.left(width).toString();
    QString result = text.toString();
    result.append(QString(width - text.size(), QLatin1Char(' ')));
    return result;
}

QString trimRight(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end).toString();
}

QString trimLeft(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char(' '))
        ++start;
    return text.mid(start).toString();
}

} // namespace xbase
