#pragma once

#include "platform/xbase/picture.h"
#include "platform/xbase/value.h"

#include <QString>

namespace xbase {

// The keys an edit field hands over besides typed characters.
enum class EditKey { Left, Right, Home, End, Backspace, Delete, Insert };

// Editing one value under a picture, as typed, without widgets: the text shown, the caret
// (0 = before the first character) and the value the text stands for.
//
// Texts and dates are edited in place: the caret skips literal positions, a typed character
// goes where the caret is (overwriting, or inserting after Insert) and the caret moves to the
// next editable position; a full field refuses further characters (no skip to the next field).
// Numbers are edited the xBase way: the first digit or '-' typed replaces the value, digits fill
// the integer part from the right, the decimal key ('.' or ',') moves to the decimals, which
// are then overwritten from the left; '-' makes the value negative.
// "@K" (and every date): the first character typed clears the field; moving the caret or
// deleting first keeps the content.
class PictureEditState
{
public:
    // Requires: value is a number, text or date. width and decimals are the field's, used when
    // the picture has no template (a text then keeps the field width, or its own length).
    PictureEditState(const Picture &picture, const Value &value, int width = -1, int decimals = -1);

    const QString &text() const { return m_text; }
    int cursor() const { return m_cursor; }
    bool isInsertMode() const { return m_insert; }
    // The value the text stands for; an untouched field gives back the value it started with.
    Value value() const;

    // Whether the layout position takes typed characters, and whether it takes ch.
    bool isEditable(int position) const;
    bool accepts(int position, QChar ch) const;

    // Types one character; false when it is refused (the caller beeps) and nothing changed.
    bool type(QChar ch);
    void press(EditKey key);
    // Puts the caret at the nearest editable position at or after position (a mouse click).
    void setCursor(int position);

private:
    bool isNumber() const { return m_type == ValueType::Number; }
    bool typeInNumber(QChar ch);
    void pressInNumber(EditKey key);
    bool typeInText(QChar ch);
    void pressInText(EditKey key);
    void renderNumber();
    int nextEditable(int from) const;       // at or after from; m_text.size() when none
    int previousEditable(int before) const; // -1 when none
    void shiftLeftFrom(int position);
    bool hasLiteral() const;

    Picture m_picture;
    ValueType m_type;
    Value m_initial;
    QString m_layout;
    QString m_text;
    int m_cursor = 0;
    bool m_insert = false;
    bool m_untouched = true; // no key handled yet: the first key may replace the content

    // Numbers only.
    bool m_negative = false;
    QString m_integerDigits; // without leading zeros
    QString m_decimalDigits; // as many as the layout has
    bool m_inDecimals = false;
    int m_decimalIndex = 0; // next decimal to overwrite
};

} // namespace xbase
