/*
 * Converts DBF text between bytes and QString for the two supported code pages. Code page 850 goes
 * through the xbase helpers. Windows 1252 is handled here one byte per character, with only
 * 0x80..0x9F looked up in the table.
 */
#include "platform/table/code_page.h"

#include "platform/xbase/text.h"

namespace table {

// Windows 1252 differs from Latin-1 only in 0x80..0x9F; 0 marks the five unused bytes.
static const char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Any mark not listed, including 0, falls to the default and reads as 850.
CodePage codePageFromMark(std::uint8_t mark)
{
    switch (mark) {
    case 0x03: // Windows ANSI
    case 0x57: // ANSI (1252)
    case 0x58: // Western European ANSI
    case 0x59: // Spanish ANSI
        return CodePage::Windows1252;
    default:
        return CodePage::Cp850;
    }
}

QString decodeText(const QByteArray &bytes, CodePage page)
{
    if (page == CodePage::Cp850)
        return xbase::fromCp850(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b <= 0x9F)
            c = kWindows1252High[b - 0x80] ? kWindows1252High[b - 0x80] : u'?';
        text[i] = QChar(c);
    }
    return text;
}

QByteArray encodeText(QStringView text, CodePage page)
{
    if (page == CodePage::Cp850)
        return xbase::toCp850(text);
    // Pre-filled with '?' so that a character found in neither the direct ranges nor the table
    // stays '?'. Each UTF-16 unit gives one byte, so a surrogate pair becomes two '?'.
    QByteArray bytes(text.size(), '?');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes[i] = char(c);
            continue;
        }
        for (int high = 0; high < 32; ++high) {
            if (kWindows1252High[high] == c && c != 0) {
                bytes[i] = char(0x80 + high);
                break;
            }
        }
    }
    return bytes;
}

} // namespace table
