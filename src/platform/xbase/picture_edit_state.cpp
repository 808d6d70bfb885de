/*
 * Holds the state of one field while it is typed into through a picture. Texts and dates are
 * edited directly in m_text, position by position, with m_cursor on the layout. Numbers are kept
 * in m_number as digit strings and a caret. Each change is tried on a copy, kept by commitNumber
 * only while layoutNumber still fits it, then drawn by renderNumber into m_text and m_cursor. A
 * typed thousands separator stays on probation until later digits, a second separator, '-',
 * another key or settle decide whether it grouped thousands or was the decimal point.
 */
#include "platform/xbase/picture_edit_state.h"

#include "platform/xbase/dates.h"
#include "platform/xbase/picture_internal.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace xbase {

using namespace picture_internal;

// The number is split at the layout's decimals and the caret put after its integer digits.
// renderNumber sets the cursor, so the number case returns before the text cursor is placed. A
// text without a template or width gets a layout of its own length, as Picture::format does.
PictureEditState::PictureEditState(const Picture &picture, const Value &value, int width,
                                   int decimals)
    : m_picture(picture), m_type(value.type()), m_initial(value)
{
    assert(m_type == ValueType::Number || m_type == ValueType::Text || m_type == ValueType::Date);
    switch (m_type) {
    case ValueType::Number: {
        m_layout = picture.layoutFor(m_type, width, decimals);
        NumberDigits digits = splitNumber(value.number(), decimalCount(m_layout));
        m_number.negative = digits.negative;
        m_number.integerDigits = std::move(digits.integerDigits);
        m_number.decimalDigits = std::move(digits.decimalDigits);
        m_number.integerCaret = int(m_number.integerDigits.size());
        renderNumber();
        return;
    }
    case ValueType::Date:
        m_layout = picture.layoutFor(m_type);
        m_text = dtoc(value.date());
        break;
    default:
        m_layout = picture.hasTemplate() || width >= 0 ? picture.layoutFor(m_type, width)
                                                       : QString(value.text().size(), u'X');
        m_text = picture.format(value, int(m_layout.size()));
        break;
    }
    m_cursor = nextEditable(0);
}

// Numbers and dates are replaced by the first typed key; a text is replaced only under "@K".
bool PictureEditState::clearsOnEntry() const
{
    return m_type != ValueType::Text || m_picture.clearsOnFirstKey();
}

int PictureEditState::integerPlaces() const
{
    return integerSlotCount(m_layout);
}

// The layout with nines in every slot, without the padding blanks.
QString PictureEditState::largestShown() const
{
    return layoutNumber(m_layout, m_picture.isEuropean(), false, QString(integerPlaces(), u'9'),
                        QString(decimalCount(m_layout), u'9'))
        .trimmed();
}

// Negative nines in as many integer places as still leave a slot for the sign. "999.99" gives
// "-99.99", because three digits leave no slot. The result is empty when no count fits.
QString PictureEditState::smallestShown() const
{
    // The sign takes a digit's place, when there is one left of the digits.
    for (int digits = integerPlaces(); digits >= 0; --digits) {
        const QString shown =
            layoutNumber(m_layout, m_picture.isEuropean(), true, QString(digits, u'9'),
                         QString(decimalCount(m_layout), u'9'));
        if (!shown.isEmpty())
            return shown.trimmed();
    }
    return {};
}

// An unedited number or date returns its initial value exactly, not rounded to the layout. A
// number is rebuilt as text, and the appended '0' puts a digit after the point even without
// decimals: integer "12" reads "12.0".
Value PictureEditState::value() const
{
    if (m_untouched && m_type != ValueType::Text)
        return m_initial;
    if (isNumber()) {
        const NumberEdit &number = m_number;
        const QString digits =
            (number.negative ? QStringLiteral("-") : QString()) +
            (number.integerDigits.isEmpty() ? QStringLiteral("0") : number.integerDigits) + u'.' +
            number.decimalDigits + u'0';
        const double result = digits.toDouble();
        return Value(result == 0.0 ? 0.0 : result); // no negative zero from a lone '-'
    }
    return m_picture.parse(m_text, m_type);
}

bool PictureEditState::isEditable(int position) const
{
    if (position < 0 || position >= m_layout.size())
        return false;
    // In a number the decimal point position is editable as well; it takes the decimal key.
    if (isNumber())
        return isNumberSlot(m_layout[position]) || position == decimalPointIndex(m_layout);
    return m_type == ValueType::Date ? isNumberSlot(m_layout[position])
                                     : isTextSlot(m_layout[position]);
}

bool PictureEditState::accepts(int position, QChar ch) const
{
    if (!isEditable(position))
        return false;
    if (isNumber() && position == decimalPointIndex(m_layout))
        return ch == u'.' || ch == u',';
    return m_picture.acceptedChar(m_layout[position], ch, m_type).has_value();
}

// Typing replaces the whole value after selectAll, or on the first key after entering when
// clearsOnEntry holds.
bool PictureEditState::replacing() const
{
    return m_selected || (m_fresh && clearsOnEntry());
}

// Returns false, so a caller can record the reason and return in one step.
bool PictureEditState::refuse(Refusal why)
{
    m_refusal = why;
    return false;
}

// A number that stops fitting takes back the whole run of typing since the last key, selection,
// cursor move or entry, not only the last character. enter() ends the run and so clears
// m_refusedNumber; setting it afterwards keeps the rest of the refused number's characters
// refused. enter() also leaves the field fresh, so the next accepted key replaces the value.
bool PictureEditState::refuseNumber(bool negative)
{
    if (m_beforeTyping) {
        m_number = m_beforeTyping->number;
        m_untouched = m_beforeTyping->untouched;
    }
    enter();
    m_refusedNumber = negative ? Refusal::BelowSmallest : Refusal::AboveLargest;
    return refuse(m_refusedNumber);
}

void PictureEditState::endTypedRun()
{
    m_beforeTyping.reset();
    m_refusedNumber = Refusal::None;
}

// The state before the first character of a run is saved only once, so refuseNumber can return to
// it. m_fresh and m_selected are cleared only when the character is taken, so after a refused key
// the next one still replaces.
bool PictureEditState::type(QChar ch)
{
    m_refusal = Refusal::None;
    if (isNumber() && !m_beforeTyping)
        m_beforeTyping = BeforeTyping{m_number, m_untouched};
    const bool typed = isNumber() ? typeInNumber(ch) : typeInText(ch);
    if (typed) {
        m_fresh = false;
        m_selected = false;
    }
    return typed;
}

// Insert only toggles the mode and keeps the selection and the fresh state. Backspace or Delete on
// a selection clears the value; any other key drops the selection first.
void PictureEditState::press(EditKey key)
{
    endTypedRun();
    if (key == EditKey::Insert) {
        m_insert = !m_insert;
        return;
    }
    const bool selected = std::exchange(m_selected, false);
    m_fresh = false;
    if (selected && (key == EditKey::Backspace || key == EditKey::Delete)) {
        clearValue();
        return;
    }
    if (isNumber())
        pressInNumber(key);
    else
        pressInText(key);
}

void PictureEditState::selectAll()
{
    m_selected = true;
    endTypedRun();
}

// For a text, a position past the last filled character moves to just after it. For a number, a
// pending separator ends as shown, and the position becomes a caret. Past the point, the caret is
// the count of decimal slots before the position. Otherwise it is the first digit whose slot lies
// at or after the position, or the end of the integer digits when none does.
void PictureEditState::setCursor(int position)
{
    m_fresh = false;
    m_selected = false;
    endTypedRun();
    if (!isNumber()) {
        // The blanks after the text are no place to type: a click there goes after the text.
        m_cursor = nextEditable(std::min(std::clamp(position, 0, int(m_text.size())), textEnd()));
        return;
    }
    NumberEdit &number = m_number;
    number.separatorPending = false;
    number.thousandsSeen = false;
    number.decimalsRefused = false;
    const int point = decimalPointIndex(m_layout);
    number.inDecimals = point >= 0 && position > point;
    if (number.inDecimals) {
        number.decimalIndex = 0;
        for (int i = point + 1; i < position && i < m_layout.size(); ++i)
            number.decimalIndex += isNumberSlot(m_layout[i]) ? 1 : 0;
    } else {
        // Before the first digit shown at or after the position.
        const int count = int(number.integerDigits.size());
        number.integerCaret = count;
        for (int digit = 0; digit < count; ++digit) {
            // integerSlot counts from the right, so digit d (0-based from the left) of count
            // digits sits at integerSlot(count - 1 - d).
            if (integerSlot(count - 1 - digit) >= position) {
                number.integerCaret = digit;
                break;
            }
        }
    }
    renderNumber();
}

// Puts the caret after the integer digits and leaves the field fresh, so the next typed key
// replaces a number or date.
void PictureEditState::enter()
{
    m_fresh = true;
    m_selected = false;
    endTypedRun();
    if (!isNumber()) {
        m_cursor = nextEditable(0);
        return;
    }
    NumberEdit &number = m_number;
    number.integerCaret = int(number.integerDigits.size());
    number.inDecimals = false;
    number.decimalIndex = 0;
    number.separatorPending = false;
    number.thousandsSeen = false;
    number.decimalsRefused = false;
    renderNumber();
}

// Ends a pending separator before the value is taken. Three digits after it stay thousands, and no
// more digits than the field has decimals stay decimals; anything else is read again as the
// decimal point. Example: in "9999", typing "1,5" shows 15 while pending; settle reads it again as
// 1 with a refused decimal, keeps 1 and reports TooManyDecimals.
bool PictureEditState::settle()
{
    m_refusal = Refusal::None;
    if (!isNumber() || !m_number.separatorPending)
        return true;
    const int count = int(m_number.digitsAfterSeparator.size());
    if (count == 3 || count <= m_number.decimalDigits.size())
        return true; // shown as read: thousands, or decimals
    NumberEdit number = m_number;
    number.separatorPending = false;
    const bool allFit = readAfterSeparator(number, false);
    commitNumber(number);
    return allFit || refuse(Refusal::TooManyDecimals);
}

// A number becomes zero with as many decimal places as before. A text blanks only its editable
// positions and keeps its literals.
void PictureEditState::clearValue()
{
    m_untouched = false;
    if (isNumber()) {
        NumberEdit cleared;
        cleared.decimalDigits = QString(m_number.decimalDigits.size(), u'0');
        m_number = cleared;
        renderNumber();
        return;
    }
    for (int i = 0; i < m_text.size(); ++i) {
        if (isEditable(i))
            m_text[i] = u' ';
    }
    m_cursor = nextEditable(0);
}

// The thousands separator is '.' under "@E" and ',' otherwise, and it counts as part of a number
// like the digits and the decimal key.
bool PictureEditState::typeInNumber(QChar ch)
{
    const bool decimalSeparator = ch == decimalKey();
    const bool otherSeparator = ch == (m_picture.isEuropean() ? u'.' : u',');
    const bool partOfANumber = decimalSeparator || otherSeparator || ch.isDigit();
    // What is still typed of a number refused as a whole goes with it.
    if (m_refusedNumber != Refusal::None) {
        // After refuseNumber, further digits and separators are refused for the same reason until
        // some other character comes.
        if (partOfANumber)
            return refuse(m_refusedNumber);
        m_refusedNumber = Refusal::None;
    }
    if (!partOfANumber && ch != u'-')
        return refuse(Refusal::NotAccepted);
    NumberEdit number = m_number;
    // Replacing starts from zero and keeps the number of decimal places.
    if (replacing()) {
        number.negative = false;
        number.integerDigits.clear();
        number.decimalDigits.fill(u'0');
        number.integerCaret = 0;
        number.inDecimals = false;
        number.decimalIndex = 0;
        number.separatorPending = false;
        number.thousandsSeen = false;
    }
    const int decimals = int(number.decimalDigits.size());
    if (ch.isDigit())
        return typeDigit(number, ch) && commitNumber(number);
    number.decimalsRefused = false;
    // '-' makes the number negative wherever it is typed. With a separator pending, the digits
    // after it are read again, because the sign may leave too little room for thousands.
    if (ch == u'-') {
        number.negative = true;
        if (number.separatorPending) {
            const Reading reading = readingAfterSeparator(number);
            if (reading == Reading::PastTheField)
                return refuseNumber(true);
            readAfterSeparator(number, reading == Reading::Thousands);
        }
        return fits(number) ? commitNumber(number) : refuseNumber(true);
    }
    // A separator after a separator on probation: three digits between show it separated
    // thousands; fewer show it was the decimal point, and a number has only one.
    bool grouped = false;
    // Example: in "1,23," the second separator is refused and ",23" is read as decimals; in
    // "1,234," both separators are accepted and typing continues with integer 1234.
    if (std::exchange(number.separatorPending, false)) {
        if (number.digitsAfterSeparator.size() != 3) {
            const bool allFit = readAfterSeparator(number, false);
            commitNumber(number);
            return refuse(allFit ? Refusal::NotAccepted : Refusal::TooManyDecimals);
        }
        if (!groupFits(number))
            return refuseNumber(number.negative);
        readAfterSeparator(number, true);
        number.thousandsSeen = true;
        grouped = true;
    }
    // A thousands separator after at most three integer digits starts probation. The number at
    // that moment is saved, and with nothing typed after the separator yet, the cursor moves into
    // the decimals if the field has any. A separator that cannot start probation, as after "1234",
    // falls through and is read as the decimal point.
    if (otherSeparator && !number.inDecimals && canSeparateThousands(number)) {
        number.separatorPending = true;
        number.integerAtSeparator = number.integerDigits;
        number.decimalsAtSeparator = number.decimalDigits;
        number.digitsAfterSeparator.clear();
        readAfterSeparator(number, false);
        return commitNumber(number);
    }
    // A number has one decimal point, and no thousands among its decimals or inside the digits
    // being typed over (the digits after them would turn into decimals).
    if (number.inDecimals || (otherSeparator && number.integerCaret < number.integerDigits.size()))
        return refuse(Refusal::NotAccepted);
    // The decimal point.
    if (decimals == 0) {
        // In a field without decimals, a group already accepted is kept. decimalsRefused is set on
        // m_number after that commit, so the next digits are refused instead of being taken as
        // integers.
        if (grouped)
            commitNumber(number);
        m_number.decimalsRefused = true;
        return refuse(Refusal::TooManyDecimals);
    }
    number.inDecimals = true;
    number.decimalIndex = 0;
    return commitNumber(number);
}

// Digits after a refused decimal point are refused too. At the end of the integer digits, leading
// zeros are dropped and a lone zero is not kept, so typing "0" then "5" gives "5". Inside the
// digits, insert mode pushes digits to the right and overwrite mode replaces one.
bool PictureEditState::typeDigit(NumberEdit &number, QChar digit)
{
    if (number.decimalsRefused)
        return refuse(Refusal::TooManyDecimals);
    if (number.separatorPending)
        return typeAfterSeparator(number, digit);
    if (number.inDecimals)
        return placeDecimal(number, digit) || refuse(Refusal::TooManyDecimals);
    QString &digits = number.integerDigits;
    int &caret = number.integerCaret;
    if (caret >= digits.size()) {
        while (digits.startsWith(u'0'))
            digits.remove(0, 1);
        if (!(digits.isEmpty() && digit == u'0'))
            digits += digit;
        caret = int(digits.size());
    } else if (m_insert) {
        digits.insert(caret++, digit);
    } else {
        digits[caret++] = digit;
    }
    // Zeros left in front by overwriting take no room.
    while (!fits(number) && digits.startsWith(u'0') && caret > 0) {
        // Example: in layout "999", inserting '0' before "999" gives "0999", which is trimmed back
        // to "999" with the caret at 0.
        digits.remove(0, 1);
        --caret;
    }
    // A digit that leaves no room takes back the whole run of typing.
    if (!fits(number))
        return refuseNumber(number.negative);
    return true;
}

// For up to three digits, the reading follows readingAfterSeparator and the caller commits it. The
// fourth digit settles the separator as the decimal point. In "9999.99", "1,234" shows 1234;
// typing "1,2345" then shows 1.23 and refuses the rest.
bool PictureEditState::typeAfterSeparator(NumberEdit &number, QChar digit)
{
    number.digitsAfterSeparator += digit;
    if (number.digitsAfterSeparator.size() <= 3) {
        const Reading reading = readingAfterSeparator(number);
        if (reading == Reading::PastTheField)
            return refuseNumber(number.negative);
        // Decimals past the field's are held unseen: two more digits may make them thousands
        // past the field, and leaving refuses them.
        readAfterSeparator(number, reading == Reading::Thousands);
        return true;
    }
    // A fourth digit: the separator was the decimal point after all.
    number.separatorPending = false;
    if (readAfterSeparator(number, false))
        return true;
    commitNumber(number); // the digits read as thousands go back to the decimals they fit
    return refuse(Refusal::TooManyDecimals);
}

// Separating is allowed only with the caret at the end of the digits, and then only after a group
// already taken or after one to three integer digits that are not all zeros. After four or more
// digits, the separator is read as the decimal point.
bool PictureEditState::canSeparateThousands(const NumberEdit &number) const
{
    // Whether the field has room for them is no matter: thousands past the field are refused
    // as such, never taken for decimals of another number.
    if (number.integerCaret < number.integerDigits.size())
        return false;
    if (number.thousandsSeen)
        return true;
    QString digits = number.integerDigits;
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    return !digits.isEmpty() && digits.size() <= 3;
}

// Whether the integer part before the separator, with three more digits appended and the current
// sign, would still fit.
bool PictureEditState::groupFits(const NumberEdit &number) const
{
    NumberEdit grouped = number;
    grouped.integerDigits = number.integerAtSeparator + QStringLiteral("000");
    while (grouped.integerDigits.startsWith(u'0'))
        grouped.integerDigits.remove(0, 1);
    return fits(grouped);
}

PictureEditState::Reading PictureEditState::readingAfterSeparator(const NumberEdit &number) const
{
    // Three digits read as thousands, as the end of the field confirms them whatever its
    // decimals; in a field too small for them, as the three decimals it takes, unless a
    // thousands separator came before. Fewer show as decimals while they fit there.
    const qsizetype count = number.digitsAfterSeparator.size();
    const qsizetype decimals = number.decimalDigits.size();
    const bool thousandsFit = groupFits(number);
    // Examples: in "999,999.99", "12,3" reads as decimals (12.30) and "12,345" as thousands
    // (12345). In "99.99", "1,234" is past the field; in "9.999" it reads as 1.234.
    if (count == 3) {
        if (thousandsFit)
            return Reading::Thousands;
        return !number.thousandsSeen && count <= decimals ? Reading::Decimals
                                                          : Reading::PastTheField;
    }
    return count <= decimals || !thousandsFit ? Reading::Decimals : Reading::Thousands;
}

// Always starts again from the number as it was at the separator, so it can be repeated as digits
// are typed or removed. Read as thousands, the decimals are zeroed and the result says whether the
// number fits. Read as decimals, each digit is placed in turn, and the result is false when some
// digit found no place.
bool PictureEditState::readAfterSeparator(NumberEdit &number, bool asThousands) const
{
    number.integerDigits = number.integerAtSeparator;
    number.decimalDigits = number.decimalsAtSeparator;
    number.decimalIndex = 0;
    if (asThousands) {
        number.integerDigits += number.digitsAfterSeparator;
        while (number.integerDigits.startsWith(u'0'))
            number.integerDigits.remove(0, 1);
        number.decimalDigits.fill(u'0');
        number.integerCaret = int(number.integerDigits.size());
        number.inDecimals = false;
        return fits(number);
    }
    number.integerCaret = int(number.integerDigits.size());
    number.inDecimals = !number.decimalDigits.isEmpty();
    bool allFit = true;
    for (QChar digit : std::as_const(number.digitsAfterSeparator))
        allFit = placeDecimal(number, digit) && allFit;
    // Without decimals the digits after the decimal point stay refused (once it is one).
    number.decimalsRefused = !number.separatorPending && !allFit && number.decimalDigits.isEmpty();
    return allFit;
}

// Returns false outside the decimals, past the last decimal, and in insert mode when the last
// decimal is not zero and would be pushed out. Inserting shifts the decimals right and drops the
// last one, so their count stays the same.
bool PictureEditState::placeDecimal(NumberEdit &number, QChar digit) const
{
    const int decimals = int(number.decimalDigits.size());
    int &index = number.decimalIndex;
    const bool pushesOne = m_insert && decimals > 0 && number.decimalDigits.back() != u'0';
    if (!number.inDecimals || index >= decimals || pushesOne)
        return false;
    if (m_insert) {
        number.decimalDigits.insert(index, digit);
        number.decimalDigits.chop(1);
    } else {
        number.decimalDigits[index] = digit;
    }
    ++index;
    return true;
}

// A number fits when layoutNumber finds a place for every digit and the sign.
bool PictureEditState::fits(const NumberEdit &number) const
{
    return !layoutNumber(m_layout, m_picture.isEuropean(), number.negative, number.integerDigits,
                         number.decimalDigits)
                .isEmpty();
}

// Always true, so a commit can end a chain such as typeDigit(...) && commitNumber(...).
bool PictureEditState::commitNumber(const NumberEdit &number)
{
    m_number = number;
    m_untouched = false;
    renderNumber();
    return true;
}

// Works on a copy and stores it at the end. Every other key ends probation with the number as
// shown.
void PictureEditState::pressInNumber(EditKey key)
{
    NumberEdit number = m_number;
    const int decimals = int(number.decimalDigits.size());
    const int count = int(number.integerDigits.size());
    QString &decimalDigits = number.decimalDigits;
    int &caret = number.integerCaret;
    int &index = number.decimalIndex;
    bool changed = false;
    number.decimalsRefused = false;
    // Only Backspace over digits just typed keeps a separator on probation.
    if (key == EditKey::Backspace && number.separatorPending &&
        !number.digitsAfterSeparator.isEmpty()) {
        number.digitsAfterSeparator.chop(1);
        readAfterSeparator(number, readingAfterSeparator(number) == Reading::Thousands);
        commitNumber(number);
        return;
    }
    number.separatorPending = false;
    number.thousandsSeen = false;
    switch (key) {
    // Left from the first decimal goes back to after the integer digits. Right from after the last
    // integer digit goes into the decimals when there are any.
    case EditKey::Left:
        if (!number.inDecimals) {
            caret = std::max(caret - 1, 0);
        } else if (index > 0) {
            --index;
        } else {
            number.inDecimals = false;
            caret = count;
        }
        break;
    case EditKey::Right:
        if (number.inDecimals) {
            index = std::min(index + 1, decimals);
        } else if (caret < count) {
            ++caret;
        } else if (decimals > 0) {
            number.inDecimals = true;
            index = 0;
        }
        break;
    case EditKey::Home:
        number.inDecimals = false;
        caret = 0;
        break;
    case EditKey::End:
        number.inDecimals = decimals > 0;
        index = decimals;
        caret = count;
        break;
    case EditKey::Backspace:
        // In the decimals, Backspace removes the digit before the index, shifts the rest left and
        // pads with '0'. With the caret before the first integer digit, it drops the minus sign.
        if (number.inDecimals && index > 0) {
            decimalDigits.remove(--index, 1);
            decimalDigits += u'0';
            changed = true;
        } else if (number.inDecimals) {
            number.inDecimals = false; // only undoes the decimal key
            caret = count;
        } else if (caret > 0) {
            number.integerDigits.remove(--caret, 1);
            changed = true;
        } else if (number.negative) {
            number.negative = false;
            changed = true;
        }
        break;
    case EditKey::Delete:
        // Delete at the end of the integer digits removes the first decimal.
        if (number.inDecimals || caret >= count) {
            const int from = number.inDecimals ? index : 0;
            if (from < decimals) {
                decimalDigits.remove(from, 1);
                decimalDigits += u'0';
                changed = true;
            }
        } else {
            number.integerDigits.remove(caret, 1);
            changed = true;
        }
        break;
    case EditKey::Insert:
        break;
    }
    // Removing the first digit can leave leading zeros: "105" without its '1' becomes "5".
    if (changed && !number.inDecimals && caret == 0) {
        while (number.integerDigits.startsWith(u'0'))
            number.integerDigits.remove(0, 1);
    }
    m_number = number;
    if (changed)
        m_untouched = false;
    renderNumber();
}

// The layout index of the integer slot fromRight places from the right of the integer part, where
// 0 is the units; -1 when there are fewer slots.
int PictureEditState::integerSlot(int fromRight) const
{
    const int point = decimalPointIndex(m_layout);
    const int integerEnd = point < 0 ? int(m_layout.size()) : point;
    for (int i = integerEnd - 1; i >= 0; --i) {
        if (isNumberSlot(m_layout[i]) && fromRight-- == 0)
            return i;
    }
    return -1;
}

void PictureEditState::renderNumber()
{
    const NumberEdit &number = m_number;
    const bool zero = !number.negative && number.integerDigits.isEmpty() &&
                      number.decimalDigits.count(u'0') == number.decimalDigits.size();
    // "@Z" blanks only an untouched zero; a zero typed in shows its digits. A number that does not
    // fit, such as an initial value too large for the layout, shows asterisks.
    if (m_untouched && zero && m_picture.isBlankWhenZero()) {
        m_text = QString(m_layout.size(), u' ');
    } else {
        m_text = layoutNumber(m_layout, m_picture.isEuropean(), number.negative,
                              number.integerDigits, number.decimalDigits);
        if (m_text.isEmpty())
            m_text = QString(m_layout.size(), u'*');
    }
    const int point = decimalPointIndex(m_layout);
    // With the caret after the last digit, the cursor goes just past the last integer slot, which
    // in "999.99" is the point.
    if (!number.inDecimals) {
        // Before the digit the caret stands before, or after the last integer position.
        const int count = int(number.integerDigits.size());
        const int digitSlot =
            number.integerCaret < count ? integerSlot(count - 1 - number.integerCaret) : -1;
        const int lastSlot = integerSlot(0);
        m_cursor = digitSlot >= 0  ? digitSlot
                   : lastSlot >= 0 ? lastSlot + 1
                                   : (point < 0 ? int(m_layout.size()) : point);
        return;
    }
    // The cursor goes on the decimal slot at decimalIndex, or just after the last one when the
    // index is past them.
    int seen = 0;
    m_cursor = int(m_layout.size());
    for (int i = point + 1; i < m_layout.size(); ++i) {
        if (!isNumberSlot(m_layout[i]))
            continue;
        if (seen++ == number.decimalIndex) {
            m_cursor = i;
            return;
        }
        m_cursor = i + 1;
    }
}

// Works on copies, so a refused key changes nothing, even when it would have replaced the value.
bool PictureEditState::typeInText(QChar ch)
{
    QString text = m_text;
    int cursor = m_cursor;
    // Replacing blanks the whole field, so a two-digit year leaves no old digits behind.
    if (replacing()) {
        for (int i = 0; i < text.size(); ++i) {
            if (isEditable(i))
                text[i] = u' ';
        }
        cursor = nextEditable(0);
    }
    if (cursor >= text.size())
        return refuse(Refusal::TextFull);
    const std::optional<QChar> stored = m_picture.acceptedChar(m_layout[cursor], ch, m_type);
    if (!stored)
        return refuse(Refusal::NotAccepted);
    // In insert mode, a layout with literals, such as a date's, takes no character, and the text's
    // last position must be blank.
    if (m_insert) {
        // Inserting shifts the rest right; a character pushed off the end would be lost.
        if (hasLiteral())
            return refuse(Refusal::NotAccepted);
        if (!text.endsWith(u' '))
            return refuse(Refusal::TextFull);
        text.insert(cursor, u' ');
        text.chop(1);
    }
    text[cursor] = *stored;
    m_text = text;
    // The cursor then skips literals to the next editable position.
    m_cursor = nextEditable(cursor + 1);
    m_untouched = false;
    return true;
}

// Left and Backspace stop at the first editable position. End goes after the last filled
// character, not to the end of the layout.
void PictureEditState::pressInText(EditKey key)
{
    switch (key) {
    case EditKey::Left: {
        const int previous = previousEditable(m_cursor);
        if (previous >= 0)
            m_cursor = previous;
        break;
    }
    case EditKey::Right:
        if (m_cursor < m_text.size())
            m_cursor = nextEditable(m_cursor + 1);
        break;
    case EditKey::Home:
        m_cursor = nextEditable(0);
        break;
    case EditKey::End:
        m_cursor = textEnd();
        break;
    case EditKey::Backspace: {
        const int previous = previousEditable(m_cursor);
        if (previous >= 0) {
            shiftLeftFrom(previous);
            m_cursor = previous;
            m_untouched = false;
        }
        break;
    }
    case EditKey::Delete:
        if (m_cursor < m_text.size()) {
            shiftLeftFrom(m_cursor);
            m_untouched = false;
        }
        break;
    case EditKey::Insert:
        break;
    }
}

int PictureEditState::textPlaces() const
{
    int places = 0;
    for (int i = 0; i < m_layout.size(); ++i)
        places += isEditable(i) ? 1 : 0;
    return places;
}

// Also true for a date layout, and for a layout with no editable position at all.
bool PictureEditState::takesDigitsOnly() const
{
    for (int i = 0; i < m_layout.size(); ++i) {
        if (isEditable(i) && !isNumberSlot(m_layout[i]))
            return false;
    }
    return true;
}

// The first editable position after the last non-blank editable character, or the first editable
// position when all are blank.
int PictureEditState::textEnd() const
{
    int lastFilled = -1;
    for (int i = 0; i < m_text.size(); ++i) {
        if (isEditable(i) && m_text[i] != u' ')
            lastFilled = i;
    }
    return nextEditable(lastFilled + 1);
}

void PictureEditState::shiftLeftFrom(int position)
{
    // With literals in the layout (dates) a character is blanked in place: shifting would move
    // digits across the separators.
    if (hasLiteral()) {
        m_text[position] = u' ';
        return;
    }
    // A blank is appended so the text keeps its length.
    m_text.remove(position, 1);
    m_text += u' ';
}

bool PictureEditState::hasLiteral() const
{
    for (int i = 0; i < m_layout.size(); ++i) {
        if (!isEditable(i))
            return true;
    }
    return false;
}

// Returns the text's size when no editable position follows; typeInText and pressInText treat that
// as the end.
int PictureEditState::nextEditable(int from) const
{
    for (int i = std::max(from, 0); i < m_text.size(); ++i) {
        if (isEditable(i))
            return i;
    }
    return int(m_text.size());
}

// Returns -1 when no editable position comes before.
int PictureEditState::previousEditable(int before) const
{
    for (int i = std::min(before, int(m_text.size())) - 1; i >= 0; --i) {
        if (isEditable(i))
            return i;
    }
    return -1;
}

} // namespace xbase
