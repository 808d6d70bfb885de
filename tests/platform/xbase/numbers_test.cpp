/*
 * Checks the xBase numeric helpers. round works to a number of decimals, rounding half away from
 * zero even when a value's binary form lies just below the half. divide gives 0 for a zero
 * divisor. str and numberToText format numbers as right-aligned or unpadded text. val and eur read
 * the leading number of a text in plain or Italian notation. Each test compares exact doubles or
 * strings from a table with EXPECT_EQ.
 */
#include "platform/xbase/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using xbase::divide;
using xbase::eur;
using xbase::numberToText;
using xbase::round;
using xbase::str;
using xbase::val;

namespace {

// Negative decimals round to tens, hundreds and so on: round(1234.5, -1) is 1230 and round(50, -2)
// is 100.
struct RoundCase
{
    double value;
    int decimals;
    double expected;
};

// Values whose binary form lies just below the half: a floor(x * 100 + 0.5) gets them wrong.
const std::vector<RoundCase> kRoundCases = {
    {12.35 * 1.5, 2, 18.53},
    {18.525, 2, 18.53},
    {1.005, 2, 1.01},
    {2.675, 2, 2.68},
    {0.285, 2, 0.29},
    {1.255, 2, 1.26},
    {8.325, 2, 8.33},
    {-18.525, 2, -18.53},
    {-1.005, 2, -1.01},
    {-2.675, 2, -2.68},
    {-0.285, 2, -0.29},
    {1.1 * 1.1, 2, 1.21},
    {0.1 + 0.2, 2, 0.3},
    {0.1 + 0.2, 1, 0.3},
    {999999999999.995, 2, 1000000000000.0},
    {-999999999999.995, 2, -1000000000000.0},
    {999999999999.994, 2, 999999999999.99},
    {123456789.125, 2, 123456789.13},
    {0.004, 2, 0.0},
    {0.005, 2, 0.01},
    {-0.005, 2, -0.01},
    {100.0, 2, 100.0},
    {0.0, 2, 0.0},
    {0.5, 0, 1.0},
    {1.5, 0, 2.0},
    {2.5, 0, 3.0}, // not to even
    {-0.5, 0, -1.0},
    {-2.5, 0, -3.0},
    {2.4999, 0, 2.0},
    {0.05, 1, 0.1},
    {0.15, 1, 0.2},
    {0.35, 1, 0.4},
    {-0.35, 1, -0.4},
    {1.0005, 3, 1.001},
    {2.3456, 3, 2.346},
    {1.00005, 4, 1.0001},
    {99999.99995, 4, 100000.0},
    {12.34564, 4, 12.3456},
    {1234.5, -1, 1230.0},
    {1235.0, -1, 1240.0},
    {1250.0, -2, 1300.0},
    {-1250.0, -2, -1300.0},
    {49.0, -2, 0.0},
    {50.0, -2, 100.0},
    {1234567.0, -3, 1235000.0},
};

} // namespace

// Exact equality is intended: the rounded double must be the very double of the decimal literal,
// so 1.005 must become 1.01.
TEST(Round, DecimalValuesRoundHalfAwayFromZero)
{
    for (const RoundCase &c : kRoundCases) {
        EXPECT_EQ(round(c.value, c.decimals), c.expected)
            << "round(" << c.value << ", " << c.decimals << ")";
    }
}

TEST(Round, EveryHalfCentUpToAThousandRoundsUp)
{
    // k / 1000 for k = 0 .. 999999, written as decimal text like an amount typed in.
    for (int k = 5; k < 1000000; k += 10) {
        const QString text =
            QStringLiteral("%1.%2").arg(k / 1000).arg(k % 1000, 3, 10, QLatin1Char('0'));
        const double value = text.toDouble();
        // Worked example: k = 1005 builds "1.005", and (1005+5)/10 = 101 in integer division, so
        // the expected value is 1.01, and -1.01 for the negative.
        const double expected = ((k + 5) / 10) / 100.0;
        // ASSERT stops at the first failure, so a systematic error does not flood the output over
        // the loop's 100000 iterations.
        ASSERT_EQ(round(value, 2), expected) << text.toStdString();
        ASSERT_EQ(round(-value, 2), -expected) << text.toStdString();
    }
}

// A negative value that rounds to zero must give +0, which keeps "-0" out of formatted text.
TEST(Round, ResultIsNeverNegativeZero)
{
    EXPECT_FALSE(std::signbit(round(-0.004, 2)));
    EXPECT_FALSE(std::signbit(round(-0.4, 0)));
    EXPECT_FALSE(std::signbit(round(-0.0, 2)));
}

// Values this large come back unchanged.
TEST(Round, HugeValuesAreLeftAlone)
{
    EXPECT_EQ(round(1e300, 2), 1e300);
    EXPECT_EQ(round(123456789012345678.0, 2), 123456789012345678.0);
}

// Division by zero, including by negative zero, gives 0 instead of infinity or NaN, as the "1/0"
// expression cases also expect.
TEST(Divide, ByZeroGivesZero)
{
    struct Case
    {
        double a, b, expected;
    };
    const std::vector<Case> cases = {
        {6, 3, 2}, {1, 4, 0.25}, {-9, 3, -3}, {1, 0, 0}, {0, 0, 0}, {-5, 0, 0}, {1, -0.0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(divide(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

// When the rounded number does not fit the width, the whole field becomes asterisks. For example,
// 99999.995 rounds to 100000.00, which is nine characters for a width of 8.
TEST(Str, RightAlignedRoundedOrAsterisks)
{
    struct Case
    {
        double number;
        int width;
        int decimals;
        const char *expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {5, 10, 0, "         5"},
        {123456, 6, 0, "123456"},
        {12.5, 6, 1, "  12.5"},
        {12.345, 8, 2, "   12.35"}, // 12.3449999... in binary
        {-2.675, 6, 2, " -2.68"},
        {1.5, 3, 0, "  2"},
        {2.5, 3, 0, "  3"},
        {-2.5, 3, 0, " -3"},
        {0.4, 3, 0, "  0"},
        {-0.4, 3, 0, "  0"}, // no "-0"
        {3, 6, 2, "  3.00"},
        {123456, 5, 0, "*****"},
        {-1234, 4, 0, "****"},
        {99999.995, 8, 2, "********"}, // rounds to 100000.00
        {99999.994, 8, 2, "99999.99"},
        {1e15, 10, 0, "**********"},
        {999999, 6, 0, "999999"},
        {-99999, 6, 0, "-99999"},
    };
    // clang-format on
    for (const Case &c : cases) {
        EXPECT_EQ(str(c.number, c.width, c.decimals), QString::fromLatin1(c.expected))
            << "str(" << c.number << ", " << c.width << ", " << c.decimals << ")";
    }
}

// Without width and decimals, str uses 10 and 0. So -42.5 rounds away from zero to -43, and an
// 11-digit number overflows to asterisks.
TEST(Str, DefaultWidthIsTenWithoutDecimals)
{
    EXPECT_EQ(str(42), QStringLiteral("        42"));
    EXPECT_EQ(str(-42.5), QStringLiteral("       -43"));
    EXPECT_EQ(str(12345678901.0), QStringLiteral("**********"));
}

// numberToText rounds to an integer with no padding; 2.675*100 must still give 268.
TEST(NumberToText, NoDecimalsNoPadding)
{
    struct Case
    {
        double number;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {0, "0"},
        {7, "7"},
        {12.5, "13"},
        {-12.5, "-13"},
        {1.49, "1"},
        {-0.4, "0"},
        {1234567.49, "1234567"},
        {999999999999.5, "1000000000000"},
        {2.675 * 100, "268"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numberToText(c.number), QString::fromLatin1(c.expected)) << c.number;
}

// val skips leading blanks, then reads an optional sign, digits and one decimal point, stopping at
// the first other character. So "1.2.3" gives 1.2, "1,5" and "1e3" give 1, and a sign followed by
// a blank gives 0.
TEST(Val, ReadsTheLeadingNumber)
{
    struct Case
    {
        const char *text;
        double expected;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"    ", 0},
        {"12", 12},
        {"  12.50", 12.5},
        {"-3.25", -3.25},
        {"+7", 7},
        {"  -0.75  ", -0.75},
        {"12abc", 12},
        {"1.2.3", 1.2},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"1,5", 1},
        {"- 5", 0},
        {"007", 7},
        {"1 000", 1},
        {"1e3", 1},
        {"123456789012.34", 123456789012.34},
        {"0.1", 0.1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(val(QString::fromLatin1(c.text)), c.expected) << '"' << c.text << '"';
}

// Digit strings beyond the double range become HUGE_VAL with their sign, and tiny fractions become
// 0; str then overflows to asterisks.
TEST(Val, NumbersBeyondTheDoubleRange)
{
    const QString huge = QStringLiteral("1") + QString(400, QLatin1Char('0'));
    EXPECT_EQ(val(huge), HUGE_VAL);
    EXPECT_EQ(val(QLatin1Char('-') + huge), -HUGE_VAL);
    EXPECT_EQ(val(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QLatin1Char('1')), 0.0);
    EXPECT_EQ(str(val(huge), 5), QStringLiteral("*****"));
}

// eur reads Italian notation, with dots grouping thousands and a comma before the decimals.
// Trailing text such as the euro sign is ignored, and unreadable text gives 0.
TEST(Eur, ItalianFormattedAmounts)
{
    struct Case
    {
        const char *text;
        double expected;
    };
    const std::vector<Case> cases = {
        {"123.456,78", 123456.78},
        {"987.654,3", 987654.3},
        {"0,5", 0.5},
        {"abc", 0},
        {"", 0},
        {"12", 12},
        {"-1.234,50", -1234.5},
        {"1.000.000", 1000000},
        {"   999.999.999,99", 999999999.99},
        {"1.234,56 €", 1234.56},
    };
    for (const Case &c : cases)
        EXPECT_EQ(eur(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
}
