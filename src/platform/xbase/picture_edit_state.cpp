#include "platform/xbase/picture_edit_state.h"

#include "platform/xbase/dates.h"
#include "platform/xbase/picture_internal.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace xbase {

using namespace picture_internal;

PictureEditState::PictureEditState(const Picture &picture, const Value &value, int width,
                                   int decimals)
    : m_picture(picture), m_type(value.type()), m_initial(value)
{
    assert(m_type == ValueType::Number || m_type == ValueType::Text || m_type == ValueType::Date);
    switch (m_type) {
    case ValueType::Number: {
        m_layout = picture.layoutFor(m_type, width, decimals);
        NumberDigits digits = splitNumber(value.number(), decimalCount(m_layout));
        m_negative = digits.negative;
        m_integerDigits = std::move(digits.integerDigits);
        m_decimalDigits = std::move(digits.decimalDigits);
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

Value PictureEditState::value() const
{
    if (m_untouched && m_type != ValueType::Text)
        return m_initial;
    if (isNumber()) {
        const QString digits = (m_negative ? QStringLiteral("-") : QString()) +
                               (m_integerDigits.isEmpty() ? QStringLiteral("0") : m_integerDigits) +
                               u'.' + m_decimalDigits + u'0';
        const double number = digits.toDouble();
        return Value(number == 0.0 ? 0.0 : number); // no negative zero from a lone '-'
    }
    return m_picture.parse(m_text, m_type);
}

bool PictureEditState::isEditable(int position) const
{
    if (position < 0 || position >= m_layout.size())
        return false;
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

bool PictureEditState::type(QChar ch)
{
    return isNumber() ? typeInNumber(ch) : typeInText(ch);
}

void PictureEditState::press(EditKey key)
{
    if (key == EditKey::Insert) {
        m_insert = !m_insert;
        return;
    }
    if (isNumber())
        pressInNumber(key);
    else
        pressInText(key);
    m_untouched = false;
}

void PictureEditState::setCursor(int position)
{
    m_untouched = false;
    if (isNumber()) {
        const int point = decimalPointIndex(m_layout);
        m_inDecimals = point >= 0 && position > point;
        m_decimalIndex = 0;
        for (int i = point + 1; m_inDecimals && i < position && i < m_layout.size(); ++i)
            m_decimalIndex += isNumberSlot(m_layout[i]) ? 1 : 0;
        renderNumber();
        return;
    }
    m_cursor = nextEditable(std::clamp(position, 0, int(m_text.size())));
}

bool PictureEditState::typeInNumber(QChar ch)
{
    const int count = int(m_decimalDigits.size());
    if (ch == u'.' || ch == u',') {
        if (count == 0)
            return false;
        m_inDecimals = true;
        m_decimalIndex = 0;
    } else if (ch.isDigit() || ch == u'-') {
        const bool negative = m_negative;
        const QString integerDigits = m_integerDigits;
        const QString decimalDigits = m_decimalDigits;
        const bool inDecimals = m_inDecimals;
        const int decimalIndex = m_decimalIndex;
        if (m_untouched) {
            m_negative = false;
            m_integerDigits.clear();
            m_decimalDigits.fill(u'0');
            m_inDecimals = false;
            m_decimalIndex = 0;
        }
        bool accepted = true;
        if (ch == u'-') {
            m_negative = true;
        } else if (m_inDecimals) {
            accepted = m_decimalIndex < count;
            if (accepted)
                m_decimalDigits[m_decimalIndex++] = ch;
        } else if (!(m_integerDigits.isEmpty() && ch == u'0')) {
            m_integerDigits += ch;
        }
        if (!accepted || layoutNumber(m_layout, m_picture.isEuropean(), m_negative, m_integerDigits,
                                      m_decimalDigits)
                             .isEmpty()) {
            m_negative = negative;
            m_integerDigits = integerDigits;
            m_decimalDigits = decimalDigits;
            m_inDecimals = inDecimals;
            m_decimalIndex = decimalIndex;
            return false;
        }
    } else {
        return false;
    }
    m_untouched = false;
    renderNumber();
    return true;
}

void PictureEditState::pressInNumber(EditKey key)
{
    const bool hasDecimals = !m_decimalDigits.isEmpty();
    switch (key) {
    case EditKey::Left:
    case EditKey::Home:
        m_inDecimals = false;
        break;
    case EditKey::Right:
    case EditKey::End:
        if (hasDecimals && !m_inDecimals) {
            m_inDecimals = true;
            m_decimalIndex = 0;
        }
        break;
    case EditKey::Backspace:
        if (m_inDecimals && m_decimalIndex > 0)
            m_decimalDigits[--m_decimalIndex] = u'0';
        else if (m_inDecimals)
            m_inDecimals = false;
        else if (!m_integerDigits.isEmpty())
            m_integerDigits.chop(1);
        else
            m_negative = false;
        break;
    case EditKey::Delete:
        m_negative = false;
        m_integerDigits.clear();
        m_decimalDigits.fill(u'0');
        m_inDecimals = false;
        m_decimalIndex = 0;
        break;
    case EditKey::Insert:
        break;
    }
    m_untouched = false;
    renderNumber();
}

void PictureEditState::renderNumber()
{
    const bool zero = !m_negative && m_integerDigits.isEmpty() &&
                      m_decimalDigits.count(u'0') == m_decimalDigits.size();
    if (m_untouched && zero && m_picture.isBlankWhenZero()) {
        m_text = QString(m_layout.size(), u' ');
    } else {
        m_text = layoutNumber(m_layout, m_picture.isEuropean(), m_negative, m_integerDigits,
                              m_decimalDigits);
        if (m_text.isEmpty())
            m_text = QString(m_layout.size(), u'*');
    }
    // The caret stands after the integer part, or before the next decimal to overwrite.
    const int point = decimalPointIndex(m_layout);
    if (!m_inDecimals) {
        const int integerEnd = point < 0 ? int(m_layout.size()) : point;
        m_cursor = integerEnd;
        for (int i = integerEnd - 1; i >= 0; --i) {
            if (isNumberSlot(m_layout[i])) {
                m_cursor = i + 1;
                break;
            }
        }
        return;
    }
    int seen = 0;
    m_cursor = int(m_layout.size());
    for (int i = point + 1; i < m_layout.size(); ++i) {
        if (!isNumberSlot(m_layout[i]))
            continue;
        if (seen++ == m_decimalIndex) {
            m_cursor = i;
            return;
        }
        m_cursor = i + 1;
    }
}

bool PictureEditState::typeInText(QChar ch)
{
    QString text = m_text;
    int cursor = m_cursor;
    // A date typed over another starts afresh, so a two-digit year leaves no old digits behind.
    if (m_untouched && (m_picture.clearsOnFirstKey() || m_type == ValueType::Date)) {
        for (int i = 0; i < text.size(); ++i) {
            if (isEditable(i))
                text[i] = u' ';
        }
        cursor = nextEditable(0);
    }
    if (cursor >= text.size())
        return false;
    const std::optional<QChar> stored = m_picture.acceptedChar(m_layout[cursor], ch, m_type);
    if (!stored)
        return false;
    if (m_insert) {
        // Inserting shifts the rest right; a character pushed off the end would be lost.
        if (hasLiteral() || !text.endsWith(u' '))
            return false;
        text.insert(cursor, u' ');
        text.chop(1);
    }
    text[cursor] = *stored;
    m_text = text;
    m_cursor = nextEditable(cursor + 1);
    m_untouched = false;
    return true;
}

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
    case EditKey::End: {
        int lastFilled = -1;
        for (int i = 0; i < m_text.size(); ++i) {
            if (isEditable(i) && m_text[i] != u' ')
                lastFilled = i;
        }
        m_cursor = nextEditable(lastFilled + 1);
        break;
    }
    case EditKey::Backspace: {
        const int previous = previousEditable(m_cursor);
        if (previous >= 0) {
            shiftLeftFrom(previous);
            m_cursor = previous;
        }
        break;
    }
    case EditKey::Delete:
        if (m_cursor < m_text.size())
            shiftLeftFrom(m_cursor);
        break;
    case EditKey::Insert:
        break;
    }
}

void PictureEditState::shiftLeftFrom(int position)
{
    // With literals in the layout (dates) a character is blanked in place: shifting would move
    // digits across the separators.
    if (hasLiteral()) {
        m_text[position] = u' ';
        return;
    }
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

int PictureEditState::nextEditable(int from) const
{
    for (int i = std::max(from, 0); i < m_text.size(); ++i) {
        if (isEditable(i))
            return i;
    }
    return int(m_text.size());
}

int PictureEditState::previousEditable(int before) const
{
    for (int i = std::min(before, int(m_text.size())) - 1; i >= 0; --i) {
        if (isEditable(i))
            return i;
    }
    return -1;
}

} // namespace xbase
