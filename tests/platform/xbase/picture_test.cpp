/*
 * Checks how an xBase-style picture string turns values into display text and back. A picture is
 * split into function letters after "@" (such as E, Z, K and !) and a template after the first
 * space. format() renders numbers, texts, dates, logicals and nil through it, and parse() reads
 * typed text back into a typed Value. acceptedChar() decides, one layout position at a time,
 * whether a typed character is stored and in what case. The number cases run as a parameterised
 * suite; the other cases loop over local tables.
 */
#include "platform/xbase/picture.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

using xbase::Date;
using xbase::Picture;
using xbase::Value;
using xbase::ValueType;

namespace {

// One number-formatting case: the picture text, the value given to format(), and the exact string
// expected, blanks included.
struct FormatCase
{
    const char *picture;
    double number;
    const char *shown;
};

// Found by googletest through argument-dependent lookup to name a failing parameter; 15
// significant digits keep values such as 999999.995 and 999999.99 apart in the failure message.
void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << '"' << c.picture << "\" " << QString::number(c.number, 'g', 15).toStdString();
}

class NumberFormat : public testing::TestWithParam<FormatCase>
{
};

TEST_P(NumberFormat, ShowsTheNumberThroughThePicture)
{
    const FormatCase &c = GetParam();
    // The width of the result is the template's width, literal text included; "@E 999,999" always
    // yields seven characters, so 1234 becomes "  1.234" with two leading blanks.
    EXPECT_EQ(Picture(QString::fromUtf8(c.picture)).format(Value(c.number)),
              QString::fromUtf8(c.shown));
}

// Every numeric picture the program uses, with zero, a negative, rounding at the last decimal
// and overflow.
const FormatCase kNumberCases[] = {
    // codes and packages
    {"@E 999,999", 1234, "  1.234"},
    {"@E 999,999", 0, "      0"},
    {"@E 999,999", 999999, "999.999"},
    {"@E 999,999", 1000000, "*******"},
    {"@E 999,999", -23456, "-23.456"},
    {"@E 999,999", -123456, "*******"},
    {"@E 999,999", -12, "    -12"},
    {"@E 999,999", 1234.5, "  1.235"},
    {"@ZE 999,999", 0, "       "},
    {"@ZE 999,999", 7, "      7"},
    {"@ZE 999,999", 0.4, "       "},
    // quantities and prices
    {"@E 999,999.99", 2.5, "      2,50"},
    {"@E 999,999.99", 1234.5, "  1.234,50"},
    {"@E 999,999.99", 0, "      0,00"},
    {"@E 999,999.99", -1234.5, " -1.234,50"},
    {"@E 999,999.99", -0.5, "     -0,50"},
    {"@E 999,999.99", 18.525, "     18,53"},
    {"@E 999,999.99", 1.005, "      1,01"},
    {"@E 999,999.99", -2.675, "     -2,68"},
    {"@E 999,999.99", 999999.99, "999.999,99"},
    {"@E 999,999.99", 999999.995, "**********"},
    {"@E 999,999.99", -99999.99, "-99.999,99"},
    {"@E 999,999.99", -100000, "**********"},
    {"@E 999,999.99", -0.001, "      0,00"},
    {"@ZE 999,999.99", 0, "          "},
    {"@ZE 999,999.99", 0.004, "          "},
    {"@ZE 999,999.99", 0.005, "      0,01"},
    {"@ZE 999,999.99", -3, "     -3,00"},
    // article costs
    {"@E 99999.9999", 12.5, "   12,5000"},
    {"@E 99999.9999", 0.00005, "    0,0001"},
    {"@E 99999.9999", -99999.9999, "**********"},
    {"@E 99999.9999", -9999.9999, "-9999,9999"},
    {"@E 99999.9999", 100000, "**********"},
    {"@ZE 99999.9999", 0, "          "},
    // amounts
    {"@E 999,999,999.99", 1220, "      1.220,00"},
    {"@E 999,999,999.99", 123456789.125, "123.456.789,13"},
    {"@E 999,999,999.99", -1234567.8, " -1.234.567,80"},
    {"@E 999,999,999.99", 1e9, "**************"},
    {"@E 999,999,999.99", 0, "          0,00"},
    {"@ZE 999,999,999.99", 0, "              "},
    {"@ZE 999,999,999.99", 12.35 * 1.5, "         18,53"},
    {"@E 999,999,999,999,999,999.99", 123456789012.5, "        123.456.789.012,50"},
    // literal pictures
    {"@KE 999", 22, " 22"},
    {"@K 99999", 12, "   12"},
    {"@E 999", 1000, "***"},
    {"@E 99 %", 22, "22 %"},
    {"@E 999 %", 4, "  4 %"},
    {"@E 99 %", 100, "****"},
    {"@E 9999 %", 25, "  25 %"},
    {"@E 9999", 2026, "2026"},
    {"@E 999.999", 1.5, "  1,500"},
    {"@E 999.999", 0.0005, "  0,001"},
    {"@E 999.99", 20, " 20,00"},
    {"@ZE 999.99", 0, "      "},
    {"@ZE 9999.99", 12.5, "  12,50"},
    {"@E 999,999,999", 1234567, "  1.234.567"},
    {"@ZE 999", 0, "   "},
    {"@ZE 999", 10, " 10"},
    {"@ZE 999999999", 123456, "   123456"},
    {"@ZE 999999.99", 1234.5, "  1234,50"},
    {"@ZE 9,999,999", 1234, "    1.234"},
    {"@ZE 9,999,999.99", 1234567.891, "1.234.567,89"},
    {"@ZE 99,999,999", 0, "          "},
    {"@E 9,999,999", 1234, "    1.234"},
    {"@E 9,999,909", 5, "       05"},
    {"@E 9,999,999.99", 10, "       10,00"},
    {"@E 99,999,999.99", -5, "        -5,00"},
    {"@E 9,999,999,999.99", 1e9, "1.000.000.000,00"},
    {"@E 99,999,999", 99999999, "99.999.999"},
    // without "E" the comma stays the thousands separator and a point the decimal one
    {"9999", 22, "  22"},
    {"9999", -22, " -22"},
    {"9999 %", 22, "  22 %"},
    {"999999", 123, "   123"},
    {"99999", 7, "    7"},
    {"999", 0, "  0"},
    {"999.99", 1.5, "  1.50"},
    {"999.99", 1000, "******"},
    {"9,999,999", 1234, "    1,234"},
    {"9,999,909", 5, "       05"},
    {"999999909", 5, "       05"},
    {"999999999", 15, "       15"},
    {"09", 5, "05"},
    {"9,999,999 bytes", 1048576, "1,048,576 bytes"},
    {"999,999,999,999 KB", 2048, "          2,048 KB"},
    {"9999999", 1234567, "1234567"},
};

// Each entry becomes its own test. The rules they pin down: E swaps the separators, so a comma
// becomes the thousands point and the point the decimal comma. A minus sign takes a digit slot, so
// -23456 fits "@E 999,999" but -123456 turns the whole template to asterisks. Z blanks any value
// that rounds to zero, so 0.4 is blank and 0.005 shows "0,01". A negative that rounds to zero,
// such as -0.001, loses its sign. A 0 in the template forces digits from that position on, so 5 in
// "9,999,909" shows "05".
INSTANTIATE_TEST_SUITE_P(ProgramPictures, NumberFormat, testing::ValuesIn(kNumberCases));

// Function letters come before the first space and the template after it. A picture without a
// leading "@", like "9999 %", is all template. "@" alone sets no flag and has no template.
TEST(Picture, ParsesFunctionsAndTemplate)
{
    const Picture zeroE(u"@ZE 999,999.99");
    EXPECT_TRUE(zeroE.isEuropean());
    EXPECT_TRUE(zeroE.isBlankWhenZero());
    EXPECT_FALSE(zeroE.isUpperCase());
    EXPECT_EQ(zeroE.templateText(), QStringLiteral("999,999.99"));

    // "@K!" has no space, so every letter after "@" is a function letter and no template is left.
    const Picture keyUpper(u"@K!");
    EXPECT_TRUE(keyUpper.clearsOnFirstKey());
    EXPECT_TRUE(keyUpper.isUpperCase());
    EXPECT_FALSE(keyUpper.hasTemplate());

    const Picture bare(u"9999 %");
    EXPECT_FALSE(bare.isEuropean());
    EXPECT_EQ(bare.templateText(), QStringLiteral("9999 %"));

    const Picture none(u"@");
    EXPECT_FALSE(none.hasTemplate());
    EXPECT_FALSE(none.isUpperCase() || none.isEuropean() || none.clearsOnFirstKey());
}

// When there is no template, the width and decimals arguments of format() size the field instead.
TEST(Picture, NumberWithoutTemplateTakesTheFieldWidth)
{
    // 1234.567 with two decimals rounds to 1234.57 and is right-aligned in ten characters; E makes
    // the decimal a comma.
    EXPECT_EQ(Picture(u"@E").format(Value(1234.567), 10, 2), QStringLiteral("   1234,57"));
    EXPECT_EQ(Picture().format(Value(-5.0), 6, 1), QStringLiteral("  -5.0"));
    EXPECT_EQ(Picture(u"@ZE").format(Value(0.0), 8, 2), QStringLiteral("        "));
    // Six characters of "123456" cannot fit in a width of 5, so the field is filled with
    // asterisks.
    EXPECT_EQ(Picture().format(Value(123456.0), 5, 0), QStringLiteral("*****"));
    // No field width: ten characters and, as every number without a picture, no decimals.
    EXPECT_EQ(Picture().format(Value(1234.5)), QStringLiteral("      1235"));
}

// A width of -1 keeps the text's own length. A positive width pads with blanks or cuts the text. A
// template fixes the length itself.
TEST(Picture, FormatsTexts)
{
    struct Case
    {
        const char *picture;
        const char *text;
        int width;
        const char *shown;
    };
    // "!" uppercases only its own position, so "!XXX" on "rossi" gives "Ross". A literal in the
    // template replaces the input character at that position, so "XX-XX" on "abcde" drops the "c"
    // and gives "ab-de".
    const Case cases[] = {
        {"@!", "via roma 1", -1, "VIA ROMA 1"},
        {"@!", "città", 8, "CITTÀ   "},
        {"@K!", "mi", 2, "MI"},
        {"@K", "Via Po", 10, "Via Po    "},
        {"@", "abc", 5, "abc  "},
        {"@", "abcdef", 4, "abcd"},
        {"", "plain", -1, "plain"},
        {"!!", "pv", -1, "PV"},
        {"XXXX", "ab", -1, "ab  "},
        {"XXXX", "abcdef", -1, "abcd"},
        {"!XXX", "rossi", -1, "Ross"},
        {"@! XXXX", "rossi", -1, "ROSS"},
        {"XX-XX", "abcde", -1, "ab-de"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(
            Picture(QString::fromUtf8(c.picture)).format(Value(QString::fromUtf8(c.text)), c.width),
            QString::fromUtf8(c.shown))
            << c.picture << " / " << c.text;
    }
}

// Dates show as day-month-four-digit-year whether or not "@D" is given. An empty date keeps only
// the dashes. Logicals show as T or F, and nil gives an empty string even under a numeric picture.
TEST(Picture, FormatsDatesLogicalsAndNil)
{
    EXPECT_EQ(Picture().format(Value(Date::fromYmd(2026, 3, 5))), QStringLiteral("05-03-2026"));
    EXPECT_EQ(Picture(u"@D").format(Value(Date::fromYmd(1999, 12, 31))),
              QStringLiteral("31-12-1999"));
    EXPECT_EQ(Picture().format(Value(Date())), QStringLiteral("  -  -    "));
    EXPECT_EQ(Picture().format(Value(true)), QStringLiteral("T"));
    EXPECT_EQ(Picture().format(Value(false)), QStringLiteral("F"));
    EXPECT_EQ(Picture(u"@E 999").format(Value()), QString());
}

// parse() strips the separators and blanks that format() adds. A field that is blank, all
// asterisks, empty or not a number reads as 0. Under E, "1,235" is 1.235, which rounds to the
// template's two decimals: 1.24.
TEST(Picture, ParsesNumbers)
{
    struct Case
    {
        const char *picture;
        const char *text;
        double number;
    };
    const Case cases[] = {
        {"@E 999,999.99", "  1.234,50", 1234.5},
        {"@E 999,999.99", " -1.234,50", -1234.5},
        {"@E 999,999,999.99", "123.456.789,13", 123456789.13},
        {"@ZE 999,999.99", "          ", 0},
        {"@E 999,999.99", "**********", 0},
        {"@E 999,999.99", "", 0},
        {"@E 99 %", "22 %", 22},
        {"@E 99999.9999", "   12,5000", 12.5},
        {"@E 999,999.99", "1,235", 1.24},
        {"9,999,999", "    1,234", 1234},
        {"999.99", "  1.50", 1.5},
        {"9999", "abc", 0},
        {"@E", "1.234,5", 1234.5},
    };
    for (const Case &c : cases) {
        const Value value = Picture(QString::fromUtf8(c.picture))
                                .parse(QString::fromUtf8(c.text), ValueType::Number);
        ASSERT_TRUE(value.isNumber()) << c.picture << " / " << c.text;
        EXPECT_DOUBLE_EQ(value.number(), c.number) << c.picture << " / " << c.text;
    }
}

// A parsed number need not equal the original, because format() rounds. This test checks that
// formatting the parsed value gives back the same text. 1.005 under "999.99" shows "  1.01",
// parses to 1.01 and shows "  1.01" again.
TEST(Picture, ShownNumbersReadBackToTheSameCents)
{
    const char *pictures[] = {"@E 999,999.99",
                              "@ZE 999,999.99",
                              "@E 999,999,999.99",
                              "@ZE 999,999,999.99",
                              "@E 99999.9999",
                              "@E 999,999",
                              "999.99",
                              "9,999,999",
                              "@E 99 %"};
    const double numbers[] = {0, 0.01, -0.01, 1, 12.35 * 1.5, -1234.5, 99.99, 1.005, 98765.43};
    for (const char *text : pictures) {
        const Picture picture(QString::fromUtf8(text));
        for (double number : numbers) {
            const QString shown = picture.format(Value(number));
            // An overflowed field of asterisks parses as 0, so there is nothing to round-trip.
            if (shown.contains(u'*'))
                continue;
            const double back = picture.parse(shown, ValueType::Number).number();
            EXPECT_EQ(picture.format(Value(back)), shown) << text << " / " << number;
        }
    }
    // Checks that the minus sign and both separators survive the trip back to the exact number.
    EXPECT_DOUBLE_EQ(Picture(u"@E 999,999.99")
                         .parse(Picture(u"@E 999,999.99").format(Value(-1234.5)), ValueType::Number)
                         .number(),
                     -1234.5);
}

// Parsing by type: a two-digit year is placed in the 2000s, so "26" gives 2026 and "99" gives
// 2099. Trailing blanks after a date are accepted. A blank, empty or impossible date such as 31
// February gives the empty Date.
TEST(Picture, ParsesDatesTextsAndLogicals)
{
    const Picture plain;
    EXPECT_EQ(plain.parse(u"05-03-2026", ValueType::Date), Value(Date::fromYmd(2026, 3, 5)));
    EXPECT_EQ(plain.parse(u"05-03-26", ValueType::Date), Value(Date::fromYmd(2026, 3, 5)));
    EXPECT_EQ(plain.parse(u"31-12-99  ", ValueType::Date), Value(Date::fromYmd(2099, 12, 31)));
    EXPECT_EQ(plain.parse(u"  -  -    ", ValueType::Date), Value(Date()));
    EXPECT_EQ(plain.parse(u"", ValueType::Date), Value(Date()));
    EXPECT_EQ(plain.parse(u"31-02-2026", ValueType::Date), Value(Date()));
    EXPECT_EQ(Picture(u"@!").parse(u"milano", ValueType::Text), Value(QStringLiteral("MILANO")));
    // Without "!", text comes back unchanged, trailing blank included.
    EXPECT_EQ(plain.parse(u"Via Po ", ValueType::Text), Value(QStringLiteral("Via Po ")));
    EXPECT_EQ(plain.parse(u"T", ValueType::Logical), Value(true));
    EXPECT_EQ(plain.parse(u"F", ValueType::Logical), Value(false));
    // An empty logical field reads as false, not as nil.
    EXPECT_EQ(plain.parse(u"", ValueType::Logical), Value(false));
}

// The filter depends on the layout character and the field type. Under "9", a text field takes
// digits and both signs, a number field takes only "-", and a date field takes no sign. "A" takes
// letters only, "N" letters and digits, and "X" anything printable, but not a tab. A literal
// position, such as "-" or ".", refuses all typing. "!" uppercases, and so does X under "@!".
TEST(Picture, AcceptedCharacters)
{
    struct Case
    {
        const char *picture;
        char16_t layoutChar;
        char16_t typed;
        ValueType type;
        char16_t stored; // 0 = refused
    };
    // clang-format off
    const Case cases[] = {
        {"", u'9', u'7', ValueType::Text, u'7'},
        {"", u'9', u'-', ValueType::Text, u'-'},
        {"", u'9', u'+', ValueType::Text, u'+'},
        {"", u'9', u'a', ValueType::Text, 0},
        {"", u'9', u'-', ValueType::Number, u'-'},
        {"", u'9', u'+', ValueType::Number, 0},
        {"", u'.', u'1', ValueType::Number, 0},
        {"", u'9', u'-', ValueType::Date, 0},
        {"", u'!', u'a', ValueType::Text, u'A'},
        {"", u'X', u'a', ValueType::Text, u'a'},
        {"@!", u'X', u'a', ValueType::Text, u'A'},
        {"", u'A', u'b', ValueType::Text, u'b'},
        {"", u'A', u'1', ValueType::Text, 0},
        {"", u'N', u'1', ValueType::Text, u'1'},
        {"", u'N', u'#', ValueType::Text, 0},
        {"", u'-', u'-', ValueType::Text, 0},
        {"", u'X', u'\t', ValueType::Text, 0},
    };
    // clang-format on
    for (const Case &c : cases) {
        // An empty optional means the keystroke is refused; otherwise it holds the character to
        // store, possibly uppercased.
        const std::optional<QChar> stored =
            Picture(QString::fromUtf8(c.picture))
                .acceptedChar(QChar(c.layoutChar), QChar(c.typed), c.type);
        if (c.stored == 0)
            EXPECT_FALSE(stored.has_value()) << c.picture << " " << char(c.layoutChar);
        else
            EXPECT_EQ(stored, std::optional<QChar>(QChar(c.stored)))
                << c.picture << " " << char(c.layoutChar);
    }
}

} // namespace
