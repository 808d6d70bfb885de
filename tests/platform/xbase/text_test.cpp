/*
 * Checks the xbase text layer built on code page 850. fromCp850 and toCp850 must map all 256 bytes
 * one-to-one and send any other character to "?". upper() capitalises within the code page.
 * collationKey() and compare() order accented letters with their base letter and must agree with
 * each other. A few padding and trimming helpers are tested last.
 */
#include "platform/xbase/text.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <vector>

using xbase::collationKey;
using xbase::compare;
using xbase::fromCp850;
using xbase::toCp850;
using xbase::upper;

namespace {

// Shorthand that reads the UTF-8 literals, including the accented ones, into QString.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Every byte value once, in order, so index b of the decoded string belongs to byte b.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

} // namespace

// Converts both the whole range at once and each byte alone, so a mapping that only works in
// context would show up.
TEST(Cp850, EveryByteRoundTrips)
{
    const QByteArray bytes = allBytes();
    const QString text = fromCp850(bytes);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toCp850(text), bytes);
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, static_cast<char>(b));
        EXPECT_EQ(toCp850(fromCp850(one)), one) << "byte " << b;
    }
}

// 256 distinct characters means no two bytes decode alike. The ASCII half must map to itself.
TEST(Cp850, EveryByteIsADistinctCharacter)
{
    const QString text = fromCp850(allBytes());
    QSet<QChar> seen;
    for (const QChar c : text)
        seen.insert(c);
    EXPECT_EQ(seen.size(), 256);
    for (int b = 0; b < 128; ++b)
        EXPECT_EQ(text[b].unicode(), b) << "ASCII byte " << b;
}

// A fixed sample of the upper half, checked against the code points the decoder must produce.
TEST(Cp850, KnownBytes)
{
    struct Case
    {
        unsigned char byte;
        char16_t unicode;
    };
    const std::vector<Case> cases = {
        {0x80, 0x00C7}, {0x82, 0x00E9}, {0x85, 0x00E0}, {0x8A, 0x00E8}, {0x8D, 0x00EC},
        {0x90, 0x00C9}, {0x95, 0x00F2}, {0x97, 0x00F9}, {0x9C, 0x00A3}, {0x9F, 0x0192},
        {0xA4, 0x00F1}, {0xB0, 0x2591}, {0xB7, 0x00C0}, {0xC4, 0x2500}, {0xD4, 0x00C8},
        {0xD5, 0x0131}, {0xDE, 0x00CC}, {0xE1, 0x00DF}, {0xE3, 0x00D2}, {0xEB, 0x00D9},
        {0xF2, 0x2017}, {0xF8, 0x00B0}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
    };
    for (const Case &c : cases) {
        const QByteArray one(1, static_cast<char>(c.byte));
        EXPECT_EQ(fromCp850(one), QString(QChar(c.unicode))) << "byte " << int(c.byte);
    }
}

// Unmappable characters become one "?" each. A character outside the basic plane is a surrogate
// pair in QString, yet still gives a single mark.
TEST(Cp850, MissingCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(toCp850(u("Perché 10 €")), QByteArray("Perch\x82 10 ?"));
    EXPECT_EQ(toCp850(u("ăł")), QByteArray("??"));
    // A character outside the basic plane is one character, so one mark.
    EXPECT_EQ(toCp850(u("a\U0001D11Eb")), QByteArray("a?b"));
    EXPECT_EQ(toCp850(u("")), QByteArray());
}

// Lowercase letters take the capital that the code page holds. Letters with no capital there, and
// characters outside the code page, are left as they are.
TEST(Upper, ItalianAccentedLettersTakeTheirCapitals)
{
    struct Case
    {
        const char *text;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {"abc xyz 123-/", "ABC XYZ 123-/"},
        {"àèéìòù", "ÀÈÉÌÒÙ"},
        {"perché però così più già", "PERCHÉ PERÒ COSÌ PIÙ GIÀ"},
        {"çñäöüåæøãõâêîôûáíóúëïýðþ", "ÇÑÄÖÜÅÆØÃÕÂÊÎÔÛÁÍÓÚËÏÝÐÞ"},
        {"ÀÈ already", "ÀÈ ALREADY"},
        // No capital in the code page (or none worth taking): unchanged.
        {"ÿßµı", "ÿßµı"},
        {"ăł€", "ăł€"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(upper(u(c.text)), u(c.expected)) << c.text;
}

// Uppercasing all 256 characters must keep the length, give only characters that survive a CP850
// round trip, and change nothing when applied a second time.
TEST(Upper, StaysInTheCodePageKeepsTheLengthAndIsIdempotent)
{
    const QString text = fromCp850(allBytes());
    const QString upperText = upper(text);
    ASSERT_EQ(upperText.size(), text.size());
    EXPECT_EQ(fromCp850(toCp850(upperText)), upperText);
    EXPECT_EQ(upper(upperText), upperText);
}

// The key keeps case but drops accents. Other non-ASCII characters keep their own code page byte,
// and characters outside the code page become "?". An empty text gives an empty key.
TEST(CollationKey, AccentedLettersWeighAsTheirBaseLetter)
{
    struct Case
    {
        const char *text;
        QByteArray expected;
    };
    const std::vector<Case> cases = {
        {"abc XYZ", "abc XYZ"},
        {"àèéìòù", "aeeiou"},
        {"ÀÈÉÌÒÙ", "AEEIOU"},
        {"Ççñ", "Ccn"},
        {"NICOLÒ", "NICOLO"},
        {"ø", "\x9B"}, // not an accented letter: its own byte
        {"£", "\x9C"},
        {"€", "?"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(collationKey(u(c.text)), c.expected) << c.text;
}

// Only the sign of compare() is checked, in both argument orders, so the ordering must be
// antisymmetric. A trailing blank makes a text longer and so greater, and a proper prefix sorts
// first.
TEST(Compare, AccentedLettersSortWithTheirBaseLetters)
{
    struct Case
    {
        const char *a;
        const char *b;
        int sign;
    };
    const std::vector<Case> cases = {
        {"NICOLÒ", "NICOLOSI", -1}, // byte order would put Ò (0xE3) after S
        {"NICOLÒ", "NICOLP", -1},
        {"NICOLÒ", "NICOLN", 1},
        {"À", "B", -1},
        {"È", "F", -1},
        {"àbaco", "abete", -1},
        {"perché", "perchf", -1},
        {"perché", "perche", 0},
        {"Z", "a", -1}, // upper case before lower case, as ASCII
        {"ABC", "ABCD", -1},
        {"ABC ", "ABC", 1},
        {"", "", 0},
        {"", "A", -1},
        {"Ø", "Z", 1},
        {"ROSSI MARIO", "ROSSI MARIO", 0},
        {"a\U0001D11Eb", "a?b", 0}, // one weight for a character outside the basic plane
        {"a\U0001D11E", "a?b", -1},
    };
    for (const Case &c : cases) {
        const int result = compare(u(c.a), u(c.b));
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
        const int reverse = compare(u(c.b), u(c.a));
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

// Each text is prefixed with "x" so that every pair is also compared after a shared first
// character.
TEST(Compare, AgreesWithTheCollationKeys)
{
    // What an index stores (the keys, compared byte by byte) and what a sort or a seek compares
    // must order every pair of characters of the code page alike.
    const QString characters = fromCp850(allBytes());
    for (const QChar a : characters) {
        for (const QChar b : characters) {
            const QString textA = QStringLiteral("x") + a;
            const QString textB = QStringLiteral("x") + b;
            const QByteArray keyA = collationKey(textA);
            const QByteArray keyB = collationKey(textB);
            // QByteArray orders bytes lexicographically, which gives the three-way result that the
            // index keys imply.
            const int byKeys = keyA == keyB ? 0 : (keyA < keyB ? -1 : 1);
            const int result = compare(textA, textB);
            // An ASSERT stops at the first disagreement instead of reporting up to 65536 failures.
            ASSERT_EQ((result > 0) - (result < 0), byKeys)
                << "U+" << std::hex << int(a.unicode()) << " vs U+" << int(b.unicode());
        }
    }
}

// "DÈ ROSSI" sorts before "DE SANTIS" because È weighs as E and the blank comes before S.
// "ÀLBERTI" follows "ALBANI" because A ties with À and "BE" beats "BA".
TEST(Compare, SortsAccentedNames)
{
    QStringList names = {u("ZANETTI"),   u("DÈ ROSSI"), u("NICOLOSI"), u("ÀLBERTI"),
                         u("DE SANTIS"), u("NICOLÒ"),   u("BIANCHI"),  u("ALBANI"),
                         u("ÉRCOLI"),    u("ESPOSITO"), u("NICOLA")};
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return compare(a, b) < 0; });
    const QStringList expected = {u("ALBANI"),    u("ÀLBERTI"),  u("BIANCHI"),  u("DÈ ROSSI"),
                                  u("DE SANTIS"), u("ÉRCOLI"),   u("ESPOSITO"), u("NICOLA"),
                                  u("NICOLÒ"),    u("NICOLOSI"), u("ZANETTI")};
    EXPECT_EQ(names, expected);
}

// padRight pads with blanks or cuts to the width. The trims remove only blanks, so tabs stay.
TEST(TextHelpers, PadAndTrim)
{
    struct Case
    {
        const char *text;
        int width;
        const char *padded;
        const char *trimmedRight;
        const char *trimmedLeft;
    };
    const std::vector<Case> cases = {
        {"ab", 5, "ab   ", "ab", "ab"},
        {"  ab  ", 4, "  ab", "  ab", "ab  "},
        {"abcdef", 3, "abc", "abcdef", "abcdef"},
        {"", 2, "  ", "", ""},
        {"   ", 0, "", "", ""},
        {"à è", 4, "à è ", "à è", "à è"},
        {"\tab\t", 4, "\tab\t", "\tab\t", "\tab\t"}, // only blanks are trimmed
    };
    for (const Case &c : cases) {
        EXPECT_EQ(xbase::padRight(u(c.text), c.width), u(c.padded)) << c.text;
        EXPECT_EQ(xbase::trimRight(u(c.text)), u(c.trimmedRight)) << c.text;
        EXPECT_EQ(xbase::trimLeft(u(c.text)), u(c.trimmedLeft)) << c.text;
    }
}
