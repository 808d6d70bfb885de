/*
 * Turns values into display text through a picture and reads typed text back. The constructor
 * splits the picture text into function flags and a template once. layoutFor picks the layout a
 * value is shown in, and format sends numbers through formatNumber and texts through formatText.
 * parse and acceptedChar serve editing. The picture_internal helpers split a rounded number into
 * digit strings and lay them into a layout, and PictureEditState uses the same helpers, so a
 * number being edited looks like one that is displayed.
 */
#include "platform/xbase/picture.h"

#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture_internal.h"
#include "platform/xbase/text.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace xbase {

namespace picture_internal {

// Number slots right of the decimal point, or 0 without a point: "999,999.99" gives 2.
int decimalCount(QStringView layout)
{
    const int point = decimalPointIndex(layout);
    if (point < 0)
        return 0;
    int count = 0;
    for (int i = point + 1; i < layout.size(); ++i)
        count += isNumberSlot(layout[i]) ? 1 : 0;
    return count;
}

// Number slots left of the point, or in the whole layout when there is no point.
int integerSlotCount(QStringView layout)
{
    const int point = decimalPointIndex(layout);
    const int end = point < 0 ? int(layout.size()) : point;
    int count = 0;
    for (int i = 0; i < end; ++i)
        count += isNumberSlot(layout[i]) ? 1 : 0;
    return count;
}

// Rounds first, so the digits are the ones shown: 1234.567 at 2 decimals gives "1234" and "57".
// Leading zeros are dropped, so 0.5 at 1 decimal gives an empty integer part, which layoutNumber
// shows as "0". negative is taken from the rounded value, so -0.004 at 2 decimals rounds to zero
// and is not negative.
NumberDigits splitNumber(double number, int decimals)
{
    assert(std::isfinite(number));
    const double rounded = xbase::round(number, decimals);
    const QString digits = QString::number(std::fabs(rounded), 'f', decimals);
    const qsizetype point = digits.indexOf(u'.');
    NumberDigits split;
    split.negative = rounded < 0.0;
    split.integerDigits = point < 0 ? digits : digits.left(point);
    while (split.integerDigits.startsWith(u'0'))
        split.integerDigits.remove(0, 1);
    split.decimalDigits = point < 0 ? QString() : digits.mid(point + 1);
    return split;
}

// Returns the layout with digits and separators put in, or an empty text when the number does not
// fit. That happens with too many integer digits, with integer digits but no integer slot, or with
// no place left of the digits for the minus sign. Example: "999,999.99" with -1234.5 ("1234",
// "50") fills the slots from the right to give " -1,234.50". The comma has a digit to its left, so
// it shows, and the minus takes the blank slot next to the digits. Literals stay as they are in
// the layout.
QString layoutNumber(QStringView layout, bool european, bool negative, QStringView integerDigits,
                     QStringView decimalDigits)
{
    const int point = decimalPointIndex(layout);
    const int integerEnd = point < 0 ? int(layout.size()) : point;
    const QChar thousands = european ? u'.' : u',';
    QString out = layout.toString();

    int next = 0;
    // Decimal slots take the digits from left to right; slots without a digit show '0', and extra
    // digits are dropped.
    for (int i = point + 1; point >= 0 && i < layout.size(); ++i) {
        if (isNumberSlot(layout[i]))
            out[i] = next < decimalDigits.size() ? decimalDigits[next++] : u'0';
    }
    if (point >= 0)
        out[point] = european ? u',' : u'.';

    // Integer digits fill the digit positions from the right; a zero integer part shows "0"
    // when there is room for it.
    const QStringView digits = integerDigits.isEmpty() ? QStringView(u"0") : integerDigits;
    const bool hasIntegerSlot = integerSlotCount(layout) > 0;
    int remaining = hasIntegerSlot ? int(digits.size()) : 0;
    // Without integer slots only a zero integer part fits, and then no "0" is shown.
    if (!hasIntegerSlot && !integerDigits.isEmpty())
        return {};
    int firstDigit = integerEnd;
    for (int i = integerEnd - 1; i >= 0; --i) {
        if (!isNumberSlot(layout[i]))
            continue;
        if (remaining > 0) {
            out[i] = digits[--remaining];
            firstDigit = i;
        } else {
            out[i] = u' ';
        }
    }
    if (remaining > 0)
        return {};

    // A separator shows only with a digit to its left.
    for (int i = 0; i < integerEnd; ++i) {
        if (layout[i] == u',')
            out[i] = i > firstDigit ? thousands : u' ';
    }

    // The sign takes the nearest slot or separator left of the first digit; when there is none,
    // the number does not fit.
    if (negative) {
        int sign = -1;
        for (int i = firstDigit - 1; i >= 0; --i) {
            if (isNumberSlot(layout[i]) || layout[i] == u',') {
                sign = i;
                break;
            }
        }
        if (sign < 0)
            return {};
        out[sign] = u'-';
    }
    return out;
}

} // namespace picture_internal

using namespace picture_internal;

// Everything from '@' to the first blank is function letters, read in either case; the rest is the
// template. "@E" alone leaves no template, and a text without '@' is all template.
Picture::Picture(QStringView text) : m_text(text.toString())
{
    QStringView rest = text;
    if (rest.startsWith(u'@')) {
        qsizetype end = rest.indexOf(u' ');
        const QStringView functions = rest.mid(1, end < 0 ? -1 : end - 1);
        rest = end < 0 ? QStringView() : rest.mid(end + 1);
        for (const QChar f : functions) {
            switch (f.toUpper().unicode()) {
            case u'E':
                m_european = true;
                break;
            case u'Z':
                m_blankWhenZero = true;
                break;
            case u'!':
                m_upperCase = true;
                break;
            case u'K':
                m_clearOnFirstKey = true;
                break;
            case u'D': // dates always take the program's format
                break;
            default:
                assert(!"picture function not supported");
            }
        }
    }
    m_template = rest.toString();
}

// Dates always take "99-99-9999", even under a template. For numbers the width is raised to
// decimals + 2, so one integer slot and the point remain: width 3 with 2 decimals gives "9.99",
// and width 7 with 2 gives "9999.99".
QString Picture::layoutFor(ValueType type, int width, int decimals) const
{
    if (type == ValueType::Date)
        return QStringLiteral("99-99-9999");
    if (hasTemplate())
        return m_template;
    if (type == ValueType::Number) {
        if (width <= 0)
            width = 10;
        decimals = std::max(decimals, 0);
        if (decimals > 0 && width < decimals + 2)
            width = decimals + 2;
        const int integers = decimals > 0 ? width - decimals - 1 : width;
        QString layout(integers, u'9');
        if (decimals > 0)
            layout += u'.' + QString(decimals, u'9');
        return layout;
    }
    return QString(std::max(width, 0), u'X');
}

// A text with neither a template nor a width is laid out at its own length, so nothing is cut.
// Dates and logicals ignore the picture.
QString Picture::format(const Value &value, int width, int decimals) const
{
    switch (value.type()) {
    case ValueType::Number:
        return formatNumber(value.number(), layoutFor(ValueType::Number, width, decimals));
    case ValueType::Text: {
        const QString layout = hasTemplate() || width >= 0 ? layoutFor(ValueType::Text, width)
                                                           : QString(value.text().size(), u'X');
        return formatText(value.text(), layout);
    }
    case ValueType::Date:
        return dtoc(value.date());
    case ValueType::Logical:
        return value.logical() ? QStringLiteral("T") : QStringLiteral("F");
    case ValueType::Nil:
        break;
    }
    return {};
}

// The decimals come from the layout, so a template's decimals decide the rounding. "@Z" tests the
// rounded value: 0.004 shown with 2 decimals is blank.
QString Picture::formatNumber(double number, const QString &layout) const
{
    const int decimals = decimalCount(layout);
    if (!std::isfinite(number))
        return QString(layout.size(), u'*');
    if (m_blankWhenZero && xbase::round(number, decimals) == 0.0)
        return QString(layout.size(), u' ');
    const NumberDigits digits = splitNumber(number, decimals);
    const QString out = layoutNumber(layout, m_european, digits.negative, digits.integerDigits,
                                     digits.decimalDigits);
    return out.isEmpty() ? QString(layout.size(), u'*') : out;
}

// The result always has the layout's length: a shorter text is padded with blanks and a longer one
// is cut. A literal replaces the character at its position rather than pushing it along. "@!"
// upper-cases the whole result, literals included.
QString Picture::formatText(const QString &text, const QString &layout) const
{
    QString out(layout.size(), u' ');
    for (int i = 0; i < layout.size(); ++i) {
        const QChar c = i < text.size() ? text[i] : QChar(u' ');
        if (!hasTemplate())
            out[i] = c;
        else if (layout[i] == u'!')
            out[i] = upper(QStringView(&c, 1)).at(0);
        else if (isTextSlot(layout[i]))
            out[i] = c;
        else
            out[i] = layout[i]; // a literal takes the place of the character under it
    }
    return m_upperCase ? upper(out) : out;
}

// Without "@E", commas are dropped and val reads the rest, so "1,234.5" gives 1234.5; text with no
// digits, such as asterisks or blanks, gives 0. A template rounds the result to its decimals.
Value Picture::parse(QStringView text, ValueType type) const
{
    switch (type) {
    case ValueType::Number: {
        double number = 0.0;
        if (m_european) {
            number = eur(text);
        } else {
            QString plain = text.toString();
            plain.remove(u',');
            number = val(plain);
        }
        if (hasTemplate())
            number = xbase::round(number, decimalCount(m_template));
        return Value(number);
    }
    case ValueType::Text:
        return Value(m_upperCase ? upper(text) : text.toString());
    case ValueType::Date:
        return Value(ctod(text.trimmed()));
    // Only a first character of T or Y, in either case, gives true; an empty text gives false.
    case ValueType::Logical: {
        const QStringView trimmed = text.trimmed();
        const QChar first = trimmed.isEmpty() ? QChar() : trimmed.front().toUpper();
        return Value(first == u'T' || first == u'Y');
    }
    case ValueType::Nil:
        break;
    }
    return Value();
}

// Numbers and dates are checked against number slots, texts against text slots. '9' and '#' take
// digits, plus '-' for a Number and '-' or '+' for a Text; a Date takes digits only. 'A' and 'N'
// restrict the character, and every other slot takes any printable character.
std::optional<QChar> Picture::acceptedChar(QChar layoutChar, QChar ch, ValueType type) const
{
    if (!ch.isPrint())
        return std::nullopt;
    const bool number = type == ValueType::Number || type == ValueType::Date;
    if (number ? !isNumberSlot(layoutChar) : !isTextSlot(layoutChar))
        return std::nullopt;
    bool accepted = true;
    switch (layoutChar.unicode()) {
    case u'9':
    case u'#':
        // A number takes its sign; a text digit position takes either sign too.
        accepted = ch.isDigit() || (type == ValueType::Number && ch == u'-') ||
                   (type == ValueType::Text && (ch == u'-' || ch == u'+'));
        break;
    case u'A':
        accepted = ch.isLetter();
        break;
    case u'N':
        accepted = ch.isLetterOrNumber();
        break;
    default:
        break;
    }
    if (!accepted)
        return std::nullopt;
    if (layoutChar == u'!' || m_upperCase)
        return upper(QStringView(&ch, 1)).at(0);
    return ch;
}

} // namespace xbase
