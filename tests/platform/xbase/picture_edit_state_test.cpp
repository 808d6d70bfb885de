/*
 * Checks PictureEditState, the keystroke model of a field laid out by a Picture. Each check drives
 * it with typed characters and key presses, then compares the shown text, the value, the caret and
 * the refusal reason. Most checks are EditCase rows run through the parameterised PictureEditing
 * test, which builds a state from a picture, an initial value and an optional width and decimal
 * count, replays a script with play() and checks the outcome; the number, overflow, text and date
 * rows form four suites. The plain TESTs after them call the state directly for editable
 * positions, clicks, re-entering, select-all, insert mode, settling and the shown limits.
 */
#include "platform/xbase/picture_edit_state.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using xbase::Date;
using xbase::EditKey;
using xbase::Picture;
using xbase::PictureEditState;
using xbase::Value;

namespace {

// Feeds a typing script: characters are typed, "{L}" "{R}" "{H}" "{E}" "{B}" "{D}" "{I}" press
// Left, Right, Home, End, Backspace, Delete and Insert. Returns how many characters were refused.
int play(PictureEditState &state, const QString &script)
{
    // Maps the letter inside braces to a key; keys.at throws std::out_of_range for any other
    // letter, so an unknown brace code fails the test with an exception instead of being typed.
    static const std::map<QChar, EditKey> keys = {
        {u'L', EditKey::Left},   {u'R', EditKey::Right},     {u'H', EditKey::Home},
        {u'E', EditKey::End},    {u'B', EditKey::Backspace}, {u'D', EditKey::Delete},
        {u'I', EditKey::Insert},
    };
    // Counts only characters that type() turned down; key presses return nothing here and never
    // add to the count.
    int refused = 0;
    for (int i = 0; i < script.size(); ++i) {
        // A brace group is a key only when exactly one character sits between the braces, e.g.
        // "{B}" at i = 0 needs script[2] == '}'; a lone "{" near the end of the script is typed as
        // an ordinary character.
        if (script[i] == u'{' && i + 2 < script.size() && script[i + 2] == u'}') {
            state.press(keys.at(script[i + 1]));
            // Skips the letter and the closing brace; the loop's ++i then moves past the whole
            // three-character code.
            i += 2;
        } else if (!state.type(script[i])) {
            ++refused;
        }
    }
    return refused;
}

// Builds a text Value from a UTF-8 literal so rows can hold accented letters, which
// QString::fromUtf8 decodes into single characters.
Value text(const char *utf8)
{
    return Value(QString::fromUtf8(utf8));
}

// One row of the parameterised test: the field is built from picture, initial, width and decimals,
// the script is played, and the shown text, value, refused count and, when given, the caret are
// compared. Rows pass -1 for width and decimals when the picture itself gives the layout.
struct EditCase
{
    const char *picture;
    Value initial;
    int width;
    int decimals;
    const char *script;
    const char *text;
    Value value;
    // Defaults to 0, so a row that leaves it out expects every typed character to be accepted.
    int refused = 0;
    int cursor = -1; // -1: not checked
};

// gtest finds this PrintTo by argument-dependent lookup and uses it to name a failing row; a tab
// in the script is printed as {TAB} so the output stays on one readable line.
void PrintTo(const EditCase &c, std::ostream *os)
{
    QString script = QString::fromUtf8(c.script);
    script.replace(u'\t', QStringLiteral("{TAB}"));
    *os << '"' << c.picture << "\" from ";
    // Uses xbase's own printer for the initial Value, since EditCase holds a Value and not plain
    // text.
    xbase::PrintTo(c.initial, os);
    *os << " typing " << script.toStdString();
}

// Empty fixture: each row builds its own fresh state from GetParam(), so nothing carries over
// between rows.
class PictureEditing : public testing::TestWithParam<EditCase>
{
};

// Uses EXPECT rather than ASSERT so a single row reports every mismatch of text, value, refusals
// and caret at once.
TEST_P(PictureEditing, TypingGivesTextAndValue)
{
    const EditCase &c = GetParam();
    PictureEditState state(Picture(QString::fromUtf8(c.picture)), c.initial, c.width, c.decimals);
    // play() runs the whole script here, so the text, value and cursor below are read after the
    // last key.
    EXPECT_EQ(play(state, QString::fromUtf8(c.script)), c.refused);
    EXPECT_EQ(state.text(), QString::fromUtf8(c.text));
    EXPECT_EQ(state.value(), c.value);
    // Rows that leave cursor at -1 skip the caret check entirely.
    if (c.cursor >= 0) {
        EXPECT_EQ(state.cursor(), c.cursor);
    }
}

// Number rows. With @E the comma is the decimal key and the point groups thousands. So "1234,5" in
// "@E 999,999.99" shows "  1.234,50" over ten places, and the caret ends at 9, just past the typed
// 5. A first typed digit replaces the initial value (the 987.65 row ends at 1234.5), while a first
// Backspace, Delete or arrow edits it in place. "1234567" is refused at the seventh digit because
// only six integer places exist, and the field shows 0,00, what it held before. "12,345" loses
// only its third decimal.
const EditCase kNumberCases[] = {
    {"@E 999,999.99", Value(0.0), -1, -1, "1234,5", "  1.234,50", Value(1234.5), 0, 9},
    {"@E 999,999.99", Value(987.65), -1, -1, "1234,5", "  1.234,50", Value(1234.5)},
    {"@E 999,999.99", Value(0.0), -1, -1, "1234.5", "  1.234,50", Value(1234.5)},
    {"@E 999,999.99", Value(0.0), -1, -1, "1234", "  1.234,00", Value(1234.0), 0, 7},
    {"@E 999,999.99", Value(0.0), -1, -1, "1234,", "  1.234,00", Value(1234.0), 0, 8},
    {"@E 999,999.99", Value(0.0), -1, -1, "12,34", "     12,34", Value(12.34), 0, 10},
    {"@E 999,999.99", Value(12.0), -1, -1, ",5", "      0,50", Value(0.5)},
    {"@E 999,999.99", Value(0.0), -1, -1, "-12,34", "    -12,34", Value(-12.34)},
    {"@E 999,999.99", Value(0.0), -1, -1, "12-", "    -12,00", Value(-12.0)},
    {"@E 999,999.99", Value(0.0), -1, -1, "1234567", "      0,00", Value(0.0), 1},
    {"@E 999,999.99", Value(0.0), -1, -1, "-123456", "      0,00", Value(0.0), 1},
    {"@E 999,999.99", Value(0.0), -1, -1, "12,345", "     12,34", Value(12.34), 1},
    {"@E 999,999.99", Value(0.0), -1, -1, "007", "      7,00", Value(7.0)},
    {"@E 999,999.99", Value(0.0), -1, -1, "1a2", "     12,00", Value(12.0), 1},
    {"@E 999,999.99", Value(1234.5), -1, -1, "{B}", "    123,50", Value(123.5)},
    {"@E 999,999.99", Value(1234.5), -1, -1, "{B}9", "  1.239,50", Value(1239.5)},
    {"@E 999,999.99", Value(12.34), -1, -1, "{R}9", "     12,94", Value(12.94)},
    {"@E 999,999.99", Value(0.0), -1, -1, "12,3{B}{B}4", "    124,00", Value(124.0)},
    {"@E 999,999.99", Value(-5.0), -1, -1, "{B}{B}", "      0,00", Value(0.0)},
    // Delete takes one digit: the one after the caret (the decimals move left).
    {"@E 999,999.99", Value(5.25), -1, -1, "{D}", "      5,50", Value(5.5)},
    {"@E 999,999.99", Value(1234.5), -1, -1, "{H}{D}", "    234,50", Value(234.5)},
    {"@E 999,999.99", Value(1234.5), -1, -1, "{H}{R}{D}", "    134,50", Value(134.5)},
    {"@E 999,999.99", Value(12.34), -1, -1, "{E}{L}{D}", "     12,30", Value(12.3)},
    // Home and the arrows move over the digits; typing overwrites the digit after the caret.
    {"@E 9999", Value(2026.0), -1, -1, "{H}2025", "2025", Value(2025.0), 0, 4},
    {"@E 9999", Value(2026.0), -1, -1, "{H}{R}{R}1", "2016", Value(2016.0), 0, 3},
    {"@E 9999", Value(2026.0), -1, -1, "{H}0", "0026", Value(26.0), 0, 1},
    {"@E 9999", Value(2026.0), -1, -1, "{H}{I}1", "2026", Value(2026.0), 1},
    {"@E 999,999.99", Value(12.34), -1, -1, "{E}5", "     12,34", Value(12.34), 1, 10},
    {"@E 999,999.99", Value(12.34), -1, -1, "{L}{L}{L}{R}{R}{R}8", "     12,84", Value(12.84)},
    {"@E 999,999.99", Value(12.5), -1, -1, "{L}3", "     13,50", Value(13.5), 0, 7},
    // The other separator: decimals, unless what follows makes it a thousands separator.
    {"@E 999,999,999.99", Value(0.0), -1, -1, "12.5", "         12,50", Value(12.5)},
    {"@E 999,999,999.99", Value(0.0), -1, -1, "12.500", "     12.500,00", Value(12500.0)},
    // One digit between the separators: the "." was the decimal point, the "," is one too many.
    {"@E 999,999,999.99", Value(0.0), -1, -1, "1.2,5", "          1,25", Value(1.25), 1},
    {"@E 999,999,999.99", Value(0.0), -1, -1, "1.234,56", "      1.234,56", Value(1234.56)},
    {"@E 999,999,999.99", Value(0.0), -1, -1, "1.234.567,891", "  1.234.567,89", Value(1234567.89),
     1},
    {"@E 999,999,999.99", Value(0.0), -1, -1, "12.5{B}75", "         12,75", Value(12.75)},
    {"@E 999,999,999.99", Value(0.0), -1, -1, "12.5{L}{R}00", "         12,50", Value(12.5), 1},
    {"@E 999.999", Value(0.0), -1, -1, "1.234.5", "  0,000", Value(0.0), 2},
    // A "." that cannot separate thousands is the decimal point: after a lone 0, after more
    // than three digits, without room for three more digits, or followed by other than three.
    {"@E 999,999.99", Value(0.0), -1, -1, "0.500", "      0,50", Value(0.5), 1},
    {"@E 999,999.99", Value(0.0), -1, -1, "0.125", "      0,12", Value(0.12), 1},
    {"@E 999,999.99", Value(0.0), -1, -1, "-0.5", "     -0,50", Value(-0.5)},
    {"@E 999,999.99", Value(0.0), -1, -1, "1234.5", "  1.234,50", Value(1234.5)},
    {"@E 999,999.99", Value(0.0), -1, -1, "2.5000", "      2,50", Value(2.5), 1, 10},
    {"@E 999,999.99", Value(0.0), -1, -1, "1.2345", "      1,23", Value(1.23), 1},
    {"@E 999,999.99", Value(0.0), -1, -1, "1.23456", "      1,23", Value(1.23), 2},
    {"@E 999,999.99", Value(0.0), -1, -1, "1.234", "  1.234,00", Value(1234.0), 0, 7},
    {"@E 999,999.99", Value(0.0), -1, -1, "1.234{B}", "      1,23", Value(1.23)},
    {"@E 999,999.99", Value(0.0), -1, -1, "1.23.4", "      1,23", Value(1.23), 2},
    {"@E 999,999,999.99", Value(0.0), -1, -1, "1.234.56", "      1.234,56", Value(1234.56)},
    {"@E 999,999,999.99", Value(0.0), -1, -1, "1.234.5678", "      1.234,56", Value(1234.56), 1},
    {"@E 999,999,999.99", Value(0.0), -1, -1, "12.500.000", " 12.500.000,00", Value(12500000.0)},
    {"@E 999.99", Value(0.0), -1, -1, "1.234", "  0,00", Value(0.0), 1},
    {"@E 99999.999", Value(0.0), -1, -1, "0.250", "    0,250", Value(0.25)},
    {"@E 99999.999", Value(0.0), -1, -1, "0.2505", "    0,250", Value(0.25), 1},
    {"@E 99999.999", Value(0.0), -1, -1, "1.234,5", " 1234,500", Value(1234.5)},
    {"@E 99999.9999", Value(0.0), -1, -1, "0.0625", "    0,0625", Value(0.0625)},
    {"@E 99999.9999", Value(0.0), -1, -1, "1.2345", "    1,2345", Value(1.2345)},
    // Whatever the decimals, exactly three digits and the end show a thousands point.
    {"@E 99999.9999", Value(0.0), -1, -1, "12.500", "12500,0000", Value(12500.0), 0, 5},
    {"@E 99999.9999", Value(0.0), -1, -1, "1.234,5", " 1234,5000", Value(1234.5)},
    {"@E 99999.9999", Value(0.0), -1, -1, "12.5", "   12,5000", Value(12.5)},
    {"@E 99999.9999", Value(0.0), -1, -1, "12.50", "   12,5000", Value(12.5), 0, 8},
    {"@E 99999.9999", Value(0.0), -1, -1, "12.500{B}", "   12,5000", Value(12.5)},
    {"@E 99999.9999", Value(0.0), -1, -1, "2.5000", "    2,5000", Value(2.5)},
    {"@E 99999.9999", Value(0.0), -1, -1, "12.5.", "   12,5000", Value(12.5), 1},
    {"@E 99999.999", Value(0.0), -1, -1, "1.250", " 1250,000", Value(1250.0)},
    {"@E 99999.999", Value(0.0), -1, -1, "1.2505", "    1,250", Value(1.25), 1},
    {"@E 999.9999", Value(0.0), -1, -1, "1.250", "  1,2500", Value(1.25)},
    // No decimals: a "." that separates no thousands takes none.
    {"@E 999,999", Value(0.0), -1, -1, "12.500", " 12.500", Value(12500.0)},
    {"@E 999,999", Value(0.0), -1, -1, "0.5", "      0", Value(0.0), 2},
    {"@E 999,999", Value(0.0), -1, -1, "1.2345", "      1", Value(1.0), 1},
    {"@E 99 %", Value(22.0), -1, -1, "2.5", " 2 %", Value(2.0)},
    {"@E 999,999", Value(0.0), -1, -1, "12,5", "     12", Value(12.0), 2},
    {"9,999.99", Value(0.0), -1, -1, "1,234.5", "1,234.50", Value(1234.5)},
    {"@E 999,999.99", Value(1e7), -1, -1, "", "**********", Value(1e7)},
    {"@E 999,999.99", Value(1e7), -1, -1, "3", "      3,00", Value(3.0)},
    {"@ZE 999,999.99", Value(0.0), -1, -1, "", "          ", Value(0.0)},
    {"@ZE 999,999.99", Value(0.0), -1, -1, "0", "      0,00", Value(0.0)},
    {"@ZE 999,999.99", Value(0.0), -1, -1, "25", "     25,00", Value(25.0)},
    {"@E 99999.9999", Value(0.0), -1, -1, "12,5", "   12,5000", Value(12.5)},
    {"@E 99999.9999", Value(0.0), -1, -1, "3,14159", "    3,1415", Value(3.1415), 1},
    {"@E 999", Value(5.0), -1, -1, ",", "  5", Value(5.0), 1},
    {"@KE 999", Value(22.0), -1, -1, "4", "  4", Value(4.0)},
    {"@K 99999", Value(12.0), -1, -1, "345", "  345", Value(345.0)},
    {"@E 99 %", Value(22.0), -1, -1, "5", " 5 %", Value(5.0), 0, 2},
    {"@E 99 %", Value(22.0), -1, -1, "100", "22 %", Value(22.0), 1},
    {"999.99", Value(0.0), -1, -1, "1,5", "  1.50", Value(1.5)},
    {"@E", Value(0.0), 8, 2, "1234,5", " 1234,50", Value(1234.5)},
    {"", Value(0.0), 3, 0, "1234", "  0", Value(0.0), 1},
    // A second decimal key is refused: it would write over the decimals typed.
    {"@E 999,999.99", Value(0.0), -1, -1, "1,2,5", "      1,25", Value(1.25), 1},
    {"@E 999.999", Value(0.0), -1, -1, "0.234,5", "  0,234", Value(0.234), 2},
};

// Each number row becomes its own instance of PictureEditing under the Numbers prefix, and PrintTo
// above names its picture, initial value and script on failure.
INSTANTIATE_TEST_SUITE_P(Numbers, PictureEditing, testing::ValuesIn(kNumberCases));

// A number whose integer part has no room is refused as a whole, whatever separates its
// thousands and however many decimals the field has: the field shows again what it held before
// the number was typed, and the rest of that number is refused with it. A point can separate
// thousands wherever the field lacks the room for them: three digits after it are thousands
// when they cannot be decimals or a separator follows them, and are decimals only when the
// field is too small for the thousands, has three decimals and nothing follows them.
const EditCase kPastTheField[] = {
    // "@E 99999.9999": a cost price.
    {"@E 99999.9999", Value(3.5), -1, -1, "1.234.567", "    3,5000", Value(3.5), 1},
    {"@E 99999.9999", Value(3.5), -1, -1, "1234567", "    3,5000", Value(3.5), 2},
    {"@E 99999.9999", Value(3.5), -1, -1, "1.234.56", " 1234,5600", Value(1234.56)},
    {"@E 99999.9999", Value(3.5), -1, -1, "99.999,9999", "99999,9999", Value(99999.9999)},
    {"@E 99999.9999", Value(3.5), -1, -1, "-12.345,6", "    3,5000", Value(3.5), 2},
    {"@E 99999.9999", Value(3.5), -1, -1, "-1.234,5", "-1234,5000", Value(-1234.5)},
    // "@E 999,999.99" and "@E 999,999,999.99": prices and amounts.
    {"@E 999,999.99", Value(3.5), -1, -1, "1.234.567", "      3,50", Value(3.5), 1},
    {"@E 999,999.99", Value(3.5), -1, -1, "1.234.567,5", "      3,50", Value(3.5), 3},
    {"@E 999,999.99", Value(3.5), -1, -1, "999.999,99", "999.999,99", Value(999999.99)},
    {"@E 999,999.99", Value(3.5), -1, -1, "123456-", "      3,50", Value(3.5), 1},
    {"@E 999,999.99", Value(12.34), -1, -1, "{H}{I}99999", "     12,34", Value(12.34), 1},
    // Inside the digits a point separates nothing: refused, the digits go on in place.
    {"@E 99999.9999", Value(1234.567), -1, -1, "{H}{R}{R}5.6", " 1256,5670", Value(1256.567), 1},
    {"@E 999,999.99", Value(1e7), -1, -1, "1234567", "**********", Value(1e7), 1},
    {"@E 999,999,999.99", Value(0.0), -1, -1, "12.345.678.901", "          0,00", Value(0.0), 1},
    {"@E 999,999,999.99", Value(0.0), -1, -1, "12.345.678,9", " 12.345.678,90", Value(12345678.9)},
    // "@E 999.999": a quantity per package, too small for thousands.
    {"@E 999.999", Value(1.0), -1, -1, "1.234,5", "  1,000", Value(1.0), 2},
    {"@E 999.999", Value(1.0), -1, -1, "12.345,5", "  1,000", Value(1.0), 2},
    {"@E 999.999", Value(1.0), -1, -1, "1.234.567", "  1,000", Value(1.0), 4},
    {"@E 999.999", Value(1.0), -1, -1, "-1.234,5", "  1,000", Value(1.0), 2},
    {"@E 999.999", Value(1.0), -1, -1, "12.500", " 12,500", Value(12.5)},
    {"@E 999.999", Value(1.0), -1, -1, "999,999", "999,999", Value(999.999)},
    // "@E 999.99": a rate, with neither room for thousands nor three decimals.
    {"@E 999.99", Value(20.0), -1, -1, "1.234", " 20,00", Value(20.0), 1},
    {"@E 999.99", Value(20.0), -1, -1, "1.23", "  1,23", Value(1.23)},
    // No decimals.
    {"@E 999,999", Value(5.0), -1, -1, "1.234.567", "      5", Value(5.0), 1},
    {"@E 99 %", Value(22.0), -1, -1, "2.500", "22 %", Value(22.0), 1},
    {"@E 999", Value(22.0), -1, -1, "123.5", "123", Value(123.0)},
    // A decimal point: the comma separates thousands.
    {"999.99", Value(0.0), -1, -1, "1,234", "  0.00", Value(0.0), 1},
    {"999.999", Value(0.0), -1, -1, "1,234.5", "  0.000", Value(0.0), 2},
    // No template: the field's width and decimals.
    {"", Value(0.0), 8, 2, "1,234,567", "    0.00", Value(0.0), 1},
    {"@E", Value(0.0), 8, 2, "12.345,67", "12345,67", Value(12345.67)},
    {"@E", Value(0.0), 8, 2, "123.456", "    0,00", Value(0.0), 1},
};

// Overflow rows share the same test body. In the cost price field "1234567" is refused twice: the
// sixth digit overflows five integer places and puts 3,5000 back, and the seventh goes with it.
// "1.234.56" fits as 1234,5600 because the second point, followed by two digits, is read as the
// decimal point.
INSTANTIATE_TEST_SUITE_P(PastTheField, PictureEditing, testing::ValuesIn(kPastTheField));

// Text rows: a field with no places in its picture takes its length from width, or from the
// initial text when width is -1, and is padded with blanks. So "via po" in a ten-place @! field
// shows six upper-case letters and four blanks with the caret at 6. A template gives one place per
// symbol, and the caret steps over literals such as the dash in "XX-XX". "AAA" refuses the digit,
// "NNN" the minus and "999999" the letter. With @K the first letter clears the old text, but End
// first keeps it, and a tab is refused.
const EditCase kTextCases[] = {
    {"@!", text(""), 10, 0, "via po", "VIA PO    ", text("VIA PO    "), 0, 6},
    {"@!", text("città"), -1, 0, "{E}x", "CITTÀ", text("CITTÀ"), 1},
    {"@K", text("Via Roma"), 10, 0, "Corso", "Corso     ", text("Corso     ")},
    {"@K", text("Via Roma"), 10, 0, "{E}1", "Via Roma1 ", text("Via Roma1 ")},
    {"@K", text("Via Roma"), 10, 0, "\t", "Via Roma  ", text("Via Roma  "), 1},
    {"@K!", text("MI"), 2, 0, "pv", "PV", text("PV"), 0, 2},
    {"@K!", text("MI"), 2, 0, "pvx", "PV", text("PV"), 1},
    {"@", text("abc"), 5, 0, "{E}de", "abcde", text("abcde")},
    {"@", text("abc"), 5, 0, "xyz", "xyz  ", text("xyz  ")},
    {"@", text("abc"), 5, 0, "{I}X", "Xabc ", text("Xabc "), 0, 1},
    {"@", text("abcde"), 5, 0, "{I}X", "abcde", text("abcde"), 1},
    {"@", text("abc"), 5, 0, "{R}{D}", "ac   ", text("ac   "), 0, 1},
    {"@", text("abc"), 5, 0, "{E}{B}", "ab   ", text("ab   "), 0, 2},
    {"@", text("abc"), 5, 0, "{H}{L}{B}z", "zbc  ", text("zbc  "), 0, 1},
    {"!!", text(""), -1, 0, "pv", "PV", text("PV")},
    {"XX-XX", text(""), -1, 0, "abcd", "ab-cd", text("ab-cd"), 0, 5},
    {"AAA", text(""), -1, 0, "a1b", "ab ", text("ab "), 1, 2},
    {"NNN", text(""), -1, 0, "a1-", "a1 ", text("a1 "), 1},
    {"999999", text(""), -1, 0, "12x3", "123   ", text("123   "), 1},
    {"@!", text("ROSSI"), 5, 0, "{E}x", "ROSSI", text("ROSSI"), 1},
};

// Text rows run under the Texts prefix with the same checks as the number rows.
INSTANTIATE_TEST_SUITE_P(Texts, PictureEditing, testing::ValuesIn(kTextCases));

// Date rows: an empty picture with a Date value gives a ten-place day-month-year mask whose dashes
// the caret steps over. Eight digits fill it with a four-digit year; six digits leave two blanks
// after a two-digit year. Three Right presses from 0 go to 1, then over the dash to 3, then to 4,
// so a 7 there changes the month's second digit. The value stays an empty Date while digits are
// missing or name a day the month lacks, and a letter or dash typed into "0a1-" is refused.
const EditCase kDateCases[] = {
    {"", Value(Date()), -1, 0, "", "  -  -    ", Value(Date()), 0, 0},
    {"", Value(Date()), -1, 0, "01032026", "01-03-2026", Value(Date::fromYmd(2026, 3, 1)), 0, 10},
    {"", Value(Date()), -1, 0, "010326", "01-03-26  ", Value(Date::fromYmd(2026, 3, 1)), 0, 8},
    {"@D", Value(Date::fromYmd(2026, 3, 5)), -1, 0, "150499", "15-04-99  ",
     Value(Date::fromYmd(2099, 4, 15))},
    {"", Value(Date::fromYmd(2026, 3, 5)), -1, 0, "", "05-03-2026",
     Value(Date::fromYmd(2026, 3, 5))},
    {"", Value(Date::fromYmd(2026, 3, 5)), -1, 0, "{R}{R}{R}7", "05-07-2026",
     Value(Date::fromYmd(2026, 7, 5))},
    {"", Value(Date::fromYmd(2026, 3, 5)), -1, 0, "3112", "31-12-    ", Value(Date())},
    {"", Value(Date()), -1, 0, "0a1-", "01-  -    ", Value(Date()), 2},
    {"", Value(Date()), -1, 0, "31022026", "31-02-2026", Value(Date())},
};

// Date rows run under the Dates prefix.
INSTANTIATE_TEST_SUITE_P(Dates, PictureEditing, testing::ValuesIn(kDateCases));

// In "  1.234,50" the grouping point at 3 is not editable, but the decimal slot at 7 is. Place 10
// is one past the last and is never editable.
TEST(PictureEditState, EditablePositionsOfANumber)
{
    const PictureEditState state(Picture(u"@E 999,999.99"), Value(0.0));
    const QString editable = QStringLiteral("yyynyyyyyy");
    for (int i = 0; i < editable.size(); ++i)
        EXPECT_EQ(state.isEditable(i), editable[i] == u'y') << i;
    EXPECT_FALSE(state.isEditable(10));
    // A digit place takes digits and the minus but not letters.
    EXPECT_TRUE(state.accepts(0, u'7'));
    EXPECT_TRUE(state.accepts(0, u'-'));
    EXPECT_FALSE(state.accepts(0, u'a'));
    // The decimal slot takes either separator key, while a decimal digit place such as 8 refuses
    // the comma.
    EXPECT_TRUE(state.accepts(7, u','));
    EXPECT_TRUE(state.accepts(7, u'.'));
    EXPECT_FALSE(state.accepts(8, u','));
}

TEST(PictureEditState, EditablePositionsOfADateAndAText)
{
    // With no picture a Date gets the dashed mask: place 2 is a dash, and accepts() checks the
    // place too, so a digit is refused on the dash at 5 and a letter on the digit place at 6.
    const PictureEditState date{Picture(), Value(Date())};
    EXPECT_TRUE(date.isEditable(0));
    EXPECT_FALSE(date.isEditable(2));
    EXPECT_FALSE(date.accepts(5, u'1'));
    EXPECT_TRUE(date.accepts(6, u'1'));
    EXPECT_FALSE(date.accepts(6, u'x'));

    // In "!X-A" the first two places take the shown characters, the dash at 2 is a literal, and
    // the A place takes a letter but not a digit.
    const PictureEditState text(Picture(u"!X-A"), Value(QString()));
    EXPECT_TRUE(text.accepts(0, u'x'));
    EXPECT_TRUE(text.accepts(1, u'%'));
    EXPECT_FALSE(text.isEditable(2));
    EXPECT_FALSE(text.accepts(3, u'1'));
    EXPECT_TRUE(text.accepts(3, u'q'));
}

TEST(PictureEditState, UpperCaseAsTyped)
{
    // Width 6 sets the field length; each accepted key upper-cases at once, including an accented
    // letter outside ASCII, and blanks fill the rest.
    PictureEditState state(Picture(u"@!"), Value(QString()), 6);
    EXPECT_TRUE(state.type(u'r'));
    EXPECT_EQ(state.text(), QStringLiteral("R     "));
    EXPECT_TRUE(state.type(u'è'));
    EXPECT_EQ(state.text(), QStringLiteral("RÈ    "));
}

TEST(PictureEditState, ClickPutsTheCaretOnAnEditablePosition)
{
    // setCursor moves a click on a literal to the next editable place: place 2 is a dash, so the
    // caret lands on 3, the month's first digit. Typing 1 there overwrites that digit in the text,
    // giving month 13.
    PictureEditState date(Picture(), Value(Date::fromYmd(2026, 3, 5)));
    date.setCursor(2);
    EXPECT_EQ(date.cursor(), 3);
    EXPECT_TRUE(date.type(u'1')); // a click counts as a first key: nothing is cleared
    EXPECT_EQ(date.text(), QStringLiteral("05-13-2026"));

    // A click on a digit place makes the next digit overwrite that place: caret 9 is the second
    // decimal, so 7 replaces the 4 and the integer part stays 12.
    PictureEditState number(Picture(u"@E 999,999.99"), Value(12.34));
    number.setCursor(9);
    EXPECT_TRUE(number.type(u'7'));
    EXPECT_EQ(number.text(), QStringLiteral("     12,37"));
    number.setCursor(0); // before the first digit: typing overwrites it
    EXPECT_TRUE(number.type(u'5'));
    EXPECT_EQ(number.value(), Value(52.37));
}

TEST(PictureEditState, ClickPastTheTextPutsTheCaretRightAfterIt)
{
    // In an empty 20-place text the caret cannot stand beyond the typed text: clicks at 17 and at
    // 20 both land on 0, and typing then fills from the start with blanks after.
    PictureEditState empty(Picture(u"@!"), Value(QString()), 20);
    empty.setCursor(17);
    EXPECT_EQ(empty.cursor(), 0);
    empty.setCursor(20);
    EXPECT_EQ(empty.cursor(), 0);
    EXPECT_EQ(play(empty, QStringLiteral("rossi")), 0);
    EXPECT_EQ(empty.value(), Value(QStringLiteral("ROSSI               ")));

    // Blanks in front are the user's: a click among them or inside the text stays there.
    PictureEditState padded(Picture(), Value(QStringLiteral("  ab    ")), 8);
    padded.setCursor(1);
    EXPECT_EQ(padded.cursor(), 1);
    padded.setCursor(3);
    EXPECT_EQ(padded.cursor(), 3);
    // Past the text the caret goes to 4, right after the last letter, and the next letter extends
    // the text there.
    padded.setCursor(7);
    EXPECT_EQ(padded.cursor(), 4);
    EXPECT_TRUE(padded.type(u'c'));
    EXPECT_EQ(padded.text(), QStringLiteral("  abc   "));

    // Clicking at 4 in "ab-  " lands on 3, the first free place after the literal dash.
    PictureEditState code(Picture(u"XX-XX"), Value(QStringLiteral("ab-  ")));
    code.setCursor(4);
    EXPECT_EQ(code.cursor(), 3) << "after the text, past the literal";

    // In a full field the caret may stand at 3, one past the last place, where any further
    // character is refused.
    PictureEditState full(Picture(u"@!"), Value(QStringLiteral("ABC")), 3);
    full.setCursor(3);
    EXPECT_EQ(full.cursor(), 3);
    EXPECT_FALSE(full.type(u'd')) << "a full field refuses more";
}

TEST(PictureEditState, EnteringAgainReplacesOnTheFirstKey)
{
    // enter() starts the field over as if just entered: after 5, typing 4 gives 4, and in the
    // two-place @K! field "c" leaves "C ", with the old letter gone.
    PictureEditState number(Picture(u"@E 99 %"), Value(0.0));
    EXPECT_TRUE(number.type(u'5'));
    number.enter();
    EXPECT_TRUE(number.type(u'4'));
    EXPECT_EQ(number.value(), Value(4.0));

    PictureEditState code(Picture(u"@K!"), Value(QStringLiteral("MI")));
    EXPECT_TRUE(code.type(u'p'));
    code.enter();
    EXPECT_TRUE(code.type(u'c'));
    EXPECT_EQ(code.text(), QStringLiteral("C "));

    // For this plain @! text, enter() only puts the caret back on 0 after End; the content stays.
    PictureEditState name(Picture(u"@!"), Value(QStringLiteral("ROSSI")));
    name.press(EditKey::End);
    name.enter();
    EXPECT_EQ(name.cursor(), 0);
    EXPECT_TRUE(name.type(u'b'));
    EXPECT_EQ(name.text(), QStringLiteral("BOSSI")) << "other texts are typed over in place";
}

TEST(PictureEditState, SelectAllMakesTheNextKeyReplaceAndDeletingClear)
{
    // selectAll marks the whole content wherever the caret stands; the next accepted key replaces
    // it and clears the mark, and Backspace on a marked number clears it to zero.
    PictureEditState number(Picture(u"@E 999,999.99"), Value(12.34));
    number.press(EditKey::Left);
    number.selectAll();
    EXPECT_TRUE(number.isAllSelected());
    EXPECT_TRUE(number.type(u'7'));
    EXPECT_FALSE(number.isAllSelected());
    EXPECT_EQ(number.value(), Value(7.0));
    number.selectAll();
    number.press(EditKey::Backspace);
    EXPECT_EQ(number.value(), Value(0.0));

    PictureEditState name(Picture(u"@!"), Value(QStringLiteral("ROSSI")));
    name.selectAll();
    EXPECT_TRUE(name.type(u'b'));
    EXPECT_EQ(name.text(), QStringLiteral("B    "));
    // After "B" the caret is on 1; Right moves it to 2 and clears the mark, so "i" lands after a
    // blank and the text becomes "B I  ".
    name.selectAll();
    name.press(EditKey::Right);
    EXPECT_FALSE(name.isAllSelected()) << "moving the caret drops the selection";
    EXPECT_TRUE(name.type(u'i'));
    EXPECT_EQ(name.text(), QStringLiteral("B I  "));
}

TEST(PictureEditState, RefusalSaysWhyTheDigitHasNoRoom)
{
    // Traced: "12,345" keeps 12,34 and refuses the 5 as a third decimal. Home with Insert on then
    // inserts 9, making 912,34. "8888" inserts three 8s up to six integer digits, 988812,34; the
    // fourth 8 would need seven, so it is refused and the field goes back to 12,34.
    // integerPlaces() and decimalPlaces() give the limits a refusal refers to.
    PictureEditState amount(Picture(u"@E 999,999.99"), Value(0.0));
    EXPECT_EQ(play(amount, QStringLiteral("12,345")), 1);
    EXPECT_EQ(amount.refusal(), xbase::Refusal::TooManyDecimals);
    EXPECT_EQ(amount.decimalPlaces(), 2);
    EXPECT_EQ(play(amount, QStringLiteral("{H}{I}9")), 0);
    EXPECT_EQ(play(amount, QStringLiteral("8888")), 1);
    EXPECT_EQ(amount.refusal(), xbase::Refusal::AboveLargest);
    EXPECT_EQ(amount.value(), Value(12.34)) << "back to the number before the digits inserted";
    EXPECT_EQ(amount.integerPlaces(), 6);
    // A letter is refused for what it is, so the reason becomes NotAccepted and replaces the
    // earlier AboveLargest.
    EXPECT_FALSE(amount.type(u'x'));
    EXPECT_EQ(amount.refusal(), xbase::Refusal::NotAccepted);
    // decimalKey() is the comma under @E and the point without it.
    EXPECT_EQ(amount.decimalKey(), u',');
    EXPECT_EQ(PictureEditState(Picture(u"999.99"), Value(0.0)).decimalKey(), u'.');
}

TEST(PictureEditState, RefusalSaysWhenATextOrADateIsFull)
{
    struct FullCase
    {
        const char *picture;
        Value initial;
        int width;
        const char *script;
        int places;
        bool digitsOnly;
    };
    // Each row overfills a text or a date, so refusal() is TextFull. textPlaces() counts the
    // places that take characters, eight for the date because the dashes are left out.
    // takesDigitsOnly() is true for the digit template and the date.
    const FullCase cases[] = {
        {"@!", text(""), 10, "rossi mario srl", 10, false},
        {"@!", text("VIA ROMA  "), 10, "{E}12x", 10, false},
        {"@", text("abcde"), 5, "{I}x", 5, false},
        {"99999999999", text(""), -1, "012345678901", 11, true},
        {"", Value(Date()), -1, "010320261", 8, true},
    };
    for (const FullCase &c : cases) {
        PictureEditState state(Picture(QString::fromUtf8(c.picture)), c.initial, c.width);
        SCOPED_TRACE(c.script);
        // At least one refusal is expected, since how many trailing characters get refused differs
        // per row.
        EXPECT_GE(play(state, QString::fromUtf8(c.script)), 1);
        EXPECT_EQ(state.refusal(), xbase::Refusal::TextFull);
        EXPECT_EQ(state.textPlaces(), c.places);
        EXPECT_EQ(state.takesDigitsOnly(), c.digitsOnly);
    }
    PictureEditState name(Picture(u"@!"), text(""), 10);
    EXPECT_FALSE(name.type(u'\t'));
    EXPECT_EQ(name.refusal(), xbase::Refusal::NotAccepted)
        << "refused for what it is, not for room";
    // The date refuses the digit typed after Insert; play() counts only that digit, because the
    // Insert press returns nothing.
    PictureEditState date(Picture(u""), Value(Date()));
    EXPECT_EQ(play(date, QStringLiteral("{I}1")), 1);
    EXPECT_EQ(date.refusal(), xbase::Refusal::NotAccepted) << "a date takes no insert";
}

TEST(PictureEditState, DigitsPastTheDecimalsAfterAPointAreRefusedAsAfterTheDecimalKey)
{
    // After a lone 0 the point can only be decimal, so "0.125" keeps two decimals and refuses the
    // 5 as a third.
    PictureEditState price(Picture(u"@E 999,999.99"), Value(0.0));
    EXPECT_EQ(play(price, QStringLiteral("0.125")), 1);
    EXPECT_EQ(price.refusal(), xbase::Refusal::TooManyDecimals);

    PictureEditState amount(Picture(u"@E 999,999.99"), Value(0.0));
    // "2.500" may still group thousands and reads 2500; a fourth digit proves the point decimal,
    // so the value turns to 2,5 and the digit is refused as a third decimal.
    EXPECT_EQ(play(amount, QStringLiteral("2.500")), 0);
    EXPECT_EQ(amount.value(), Value(2500.0)) << "three digits may still separate thousands";
    EXPECT_FALSE(amount.type(u'0'));
    EXPECT_EQ(amount.refusal(), xbase::Refusal::TooManyDecimals);
    EXPECT_EQ(amount.value(), Value(2.5)) << "a fourth digit shows the decimal point";
    EXPECT_FALSE(amount.type(u'7'));
    EXPECT_EQ(amount.value(), Value(2.5));

    // With only three integer places "1.23" reads as decimals, but a third digit makes 1.234
    // thousands, which need four integer places, so it is refused and the field returns to 0.
    PictureEditState small(Picture(u"@E 999.99"), Value(0.0));
    EXPECT_EQ(play(small, QStringLiteral("1.23")), 0);
    EXPECT_EQ(small.value(), Value(1.23)) << "no room for thousands: decimals while they fit";
    EXPECT_FALSE(small.type(u'4'));
    EXPECT_EQ(small.refusal(), xbase::Refusal::AboveLargest)
        << "three digits that cannot be decimals are thousands, and 1.234 has no room";
    EXPECT_EQ(small.value(), Value(0.0));

    // After a lone 0 the point is decimal, and a field with no decimals refuses it.
    PictureEditState whole(Picture(u"@E 999,999"), Value(0.0));
    EXPECT_EQ(play(whole, QStringLiteral("0.")), 1);
    EXPECT_EQ(whole.refusal(), xbase::Refusal::TooManyDecimals);
}

TEST(PictureEditState, ANumberPastTheFieldNamesItsLimitAndTakesTheRestOfItWithIt)
{
    // "1.234.56" fits as 1234,56, but the 7 turns the points into thousands, 1234567, which needs
    // seven integer places. The field falls back to 3,5000, and largestShown() gives the widest
    // number it can show.
    PictureEditState price(Picture(u"@E 99999.9999"), Value(3.5));
    EXPECT_EQ(play(price, QStringLiteral("1.234.56")), 0);
    EXPECT_EQ(price.value(), Value(1234.56));
    EXPECT_FALSE(price.type(u'7'));
    EXPECT_EQ(price.refusal(), xbase::Refusal::AboveLargest);
    EXPECT_EQ(price.text(), QStringLiteral("    3,5000"));
    EXPECT_EQ(price.value(), Value(3.5));
    EXPECT_EQ(price.largestShown(), QStringLiteral("99999,9999"));
    for (QChar rest : {u',', u'5', u'.'}) {
        EXPECT_FALSE(price.type(rest)) << "the rest of the number is refused with it";
        EXPECT_EQ(price.refusal(), xbase::Refusal::AboveLargest);
    }
    EXPECT_EQ(price.value(), Value(3.5));
    // settle() accepts the restored 3,5 when the field is left; a fresh number still needs
    // selectAll or a new entry to replace it.
    EXPECT_TRUE(price.settle());
    EXPECT_EQ(price.value(), Value(3.5));
    price.selectAll();
    EXPECT_EQ(play(price, QStringLiteral("12,5")), 0) << "a new number is typed";
    EXPECT_EQ(price.value(), Value(12.5));

    // Refused, the field is as just entered: after another key the next number replaces it.
    PictureEditState amount(Picture(u"@E 999,999.99"), Value(7.0));
    // The minus takes one of the ten places, so -123456 has no room; smallestShown() is
    // -99.999,99, one integer digit fewer than largestShown().
    EXPECT_EQ(play(amount, QStringLiteral("-123456")), 1);
    EXPECT_EQ(amount.refusal(), xbase::Refusal::BelowSmallest);
    EXPECT_EQ(amount.smallestShown(), QStringLiteral("-99.999,99"));
    EXPECT_EQ(amount.value(), Value(7.0));
    EXPECT_EQ(play(amount, QStringLiteral("-5")), 0);
    EXPECT_EQ(amount.value(), Value(-5.0));

    struct LimitCase
    {
        const char *picture;
        int width;
        int decimals;
        const char *largest;
        const char *smallest;
    };
    // Each limit fills every digit place for the largest and gives one leading place to the minus
    // for the smallest. For example "@E 99 %" goes from "99 %" down to "-9 %", and width 8 with
    // two decimals gives 99999.99 and -9999.99.
    const LimitCase limits[] = {
        {"@E 99999.9999", -1, -1, "99999,9999", "-9999,9999"},
        {"@E 999,999.99", -1, -1, "999.999,99", "-99.999,99"},
        {"@E 999,999,999.99", -1, -1, "999.999.999,99", "-99.999.999,99"},
        {"@E 999.999", -1, -1, "999,999", "-99,999"},
        {"@E 99 %", -1, -1, "99 %", "-9 %"},
        {"9,999.99", -1, -1, "9,999.99", "-999.99"},
        {"", 8, 2, "99999.99", "-9999.99"},
        {"@E", 6, 0, "999999", "-99999"},
    };
    for (const LimitCase &c : limits) {
        const PictureEditState state(Picture(QString::fromUtf8(c.picture)), Value(0.0), c.width,
                                     c.decimals);
        EXPECT_EQ(state.largestShown(), QString::fromUtf8(c.largest)) << c.picture;
        EXPECT_EQ(state.smallestShown(), QString::fromUtf8(c.smallest)) << c.picture;
    }
}

TEST(PictureEditState, LeavingSettlesAPointThatSeparatedNoThousands)
{
    // While typing, "1.5" in a field without decimals reads as 15, still able to become 1.500.
    // settle() then finds the point separated no thousands: it returns false with TooManyDecimals,
    // drops the decimal, and leaves 1.
    PictureEditState count(Picture(u"@E 999,999"), Value(0.0));
    EXPECT_EQ(play(count, QStringLiteral("1.5")), 0);
    EXPECT_EQ(count.value(), Value(15.0)) << "two more digits would make it 1.500";
    EXPECT_FALSE(count.settle());
    EXPECT_EQ(count.refusal(), xbase::Refusal::TooManyDecimals);
    EXPECT_EQ(count.text(), QStringLiteral("      1"));
    EXPECT_EQ(count.value(), Value(1.0));
    EXPECT_FALSE(count.type(u'7')) << "the decimals stay refused";

    PictureEditState grouped(Picture(u"@E 999,999"), Value(0.0));
    EXPECT_EQ(play(grouped, QStringLiteral("1.500")), 0);
    EXPECT_TRUE(grouped.settle());
    EXPECT_EQ(grouped.value(), Value(1500.0));

    // With two decimals settle() takes "1.5" as 1,5, yet the point is not fixed: two more zeros
    // turn it into the thousands of 1500 and a second settle() keeps that.
    PictureEditState amount(Picture(u"@E 999,999.99"), Value(0.0));
    EXPECT_EQ(play(amount, QStringLiteral("1.5")), 0);
    EXPECT_TRUE(amount.settle());
    EXPECT_EQ(amount.value(), Value(1.5));
    EXPECT_EQ(play(amount, QStringLiteral("00")), 0);
    EXPECT_TRUE(amount.settle());
    EXPECT_EQ(amount.value(), Value(1500.0));

    PictureEditState cost(Picture(u"@E 99999.9999"), Value(0.0));
    EXPECT_EQ(play(cost, QStringLiteral("12.500")), 0);
    EXPECT_TRUE(cost.settle());
    EXPECT_EQ(cost.value(), Value(12500.0)) << "the same in four decimals as in two";
}

TEST(PictureEditState, LoneMinusGivesAPlainZero)
{
    // A lone minus replaces the initial 5 and shows -0,00, but the value is a plain zero with its
    // sign bit clear until a digit makes it -3.
    PictureEditState state(Picture(u"@E 999,999.99"), Value(5.0));
    EXPECT_TRUE(state.type(u'-'));
    EXPECT_EQ(state.text(), QStringLiteral("     -0,00"));
    EXPECT_FALSE(std::signbit(state.value().number()));
    EXPECT_TRUE(state.type(u'3'));
    EXPECT_EQ(state.value(), Value(-3.0));
}

TEST(PictureEditState, InsertKeyTogglesTheMode)
{
    // In a three-place text "ac", Insert with the caret on 1 puts "b" between the letters and
    // pushes "c" into the trailing blank. Insert pressed again switches back to overwrite, so "z"
    // at Home replaces the "a".
    PictureEditState state(Picture(), Value(QStringLiteral("ac")), 3);
    EXPECT_FALSE(state.isInsertMode());
    state.press(EditKey::Insert);
    EXPECT_TRUE(state.isInsertMode());
    state.press(EditKey::Right);
    EXPECT_TRUE(state.type(u'b'));
    EXPECT_EQ(state.text(), QStringLiteral("abc"));
    state.press(EditKey::Insert);
    state.press(EditKey::Home);
    EXPECT_TRUE(state.type(u'z'));
    EXPECT_EQ(state.text(), QStringLiteral("zbc"));
}

} // namespace
