#pragma once

#include "platform/xbase/picture.h"
#include "platform/xbase/value.h"

#include <QString>

#include <optional>

namespace xbase {

// The keys an edit field hands over besides typed characters.
enum class EditKey { Left, Right, Home, End, Backspace, Delete, Insert };

// Why the last typed character was refused.
enum class Refusal {
    None,
    NotAccepted,     // the position takes no such character (a letter in a number)
    AboveLargest,    // the number typed is larger than the field holds: refused as a whole
    BelowSmallest,   // the same for a negative number
    TooManyDecimals, // no decimal left for the digit (none at all in some fields)
    TextFull,        // a text or a date has no position left for the character
};

// Editing one value under a picture, as typed, without widgets: the text shown, the caret
// (0 = before the first character) and the value the text stands for.
//
// A new state is a field just entered (enter() enters it again): the first printable key typed
// replaces a number, a date or an "@K" text; moving the caret or deleting first keeps the content
// and edits it in place. selectAll() makes the next printable key replace the value in any field,
// and Backspace or Delete clear it.
//
// Texts and dates are edited in place: the caret skips literal positions, a typed character
// goes where the caret is (overwriting, or inserting after Insert) and the caret moves to the
// next editable position; a full field refuses further characters (no skip to the next field).
//
// Numbers: the caret stands between the digits of the integer part or of the decimals. A digit
// typed at the end of the integer part joins it (the digits fill it from the right); inside it
// the digit overwrites the one after the caret (after Insert it goes in before it); in the
// decimals it overwrites the next decimal. '-' makes the value negative. The decimal key
// (',' under "@E", else '.') moves to the decimals, once. The other separator is refused inside
// the integer digits and in the decimals; after the integer part it is the decimal point too,
// unless it can separate thousands and what follows shows that it did. It can where that part
// is one to three digits other than a lone 0 (or ends at a thousands separator), whatever room
// the field has. It did when exactly three digits follow it before the decimal key or that
// separator again; before the end too, unless the field has no room for them as thousands but
// three decimals to take them (and no thousands separator came before). So while up to three
// digits follow it, one or two show as decimals while they fit there (else as thousands where
// those fit; else they wait unseen) and three as thousands (as decimals in that field); a
// fourth digit, a separator after fewer than three or leaving the field after fewer than three
// (settle()) shows it was the decimal point: the digits past the decimals are refused then, as
// after the decimal key, and a second separator is refused. A decimal with no room is refused.
// A number whose integer part has no room (a digit, three digits read as thousands, the sign)
// is refused as a whole: the state goes back to the number it held before the characters typed
// since the last other key, as just entered, and the digits and separators typed next are
// refused with it until another key (refusal() says why, largestShown() and smallestShown()
// what the field holds).
// Home goes before the first digit, End after the last decimal, Left and Right one digit (from
// the integer part into the decimals and back). Backspace removes the digit before the caret
// (at the first decimal it goes back to the integer part, before the first digit it removes the
// sign); Delete removes the digit after it (the decimals after it move left, a 0 comes in last).
class PictureEditState
{
public:
    // Requires: value is a number, text or date. width and decimals are the field's, used when
    // the picture has no template (a text then keeps the field width, or its own length).
    PictureEditState(const Picture &picture, const Value &value, int width = -1, int decimals = -1);

    const QString &text() const { return m_text; }
    int cursor() const { return m_cursor; }
    bool isInsertMode() const { return m_insert; }
    bool isNumber() const { return m_type == ValueType::Number; }
    // The first printable key after entering replaces the value (numbers, dates, "@K").
    bool clearsOnEntry() const;
    bool isAllSelected() const { return m_selected; }
    // The value the text stands for; an untouched field gives back the value it started with.
    Value value() const;

    // Whether the layout position takes typed characters, and whether it takes ch.
    bool isEditable(int position) const;
    bool accepts(int position, QChar ch) const;

    // Types one character; false when it is refused (the caller signals it, see refusal()):
    // nothing shown changed, unless it showed that a separator on probation was the decimal
    // point (the digits read as thousands go back to the decimals) or it refused the number as a
    // whole (the number before it is shown again).
    bool type(QChar ch);
    void press(EditKey key);
    // Puts the caret at the nearest editable position at or after position (a mouse click); in
    // a text or a date no further than right after the last character that is not blank.
    void setCursor(int position);
    // The field is entered again: as a new state, with the content kept and the caret at the
    // start (a number: after its integer part).
    void enter();
    // The field is being left: a separator on probation followed by one or two digits more than
    // the field's decimals (shown as thousands, or held unseen) was the decimal point after all.
    // False when that refuses digits past the decimals (refusal() says why; the text shows the
    // rest).
    bool settle();
    // Selects the whole value (Ctrl+A).
    void selectAll();

    // Why the last character typed was refused, and the room the number has.
    Refusal refusal() const { return m_refusal; }
    // The refusal is of the whole number, not of one character.
    bool refusedTheNumber() const
    {
        return m_refusal == Refusal::AboveLargest || m_refusal == Refusal::BelowSmallest;
    }
    // The largest and the smallest number the field holds, as it shows them (without the blanks
    // in front); the smallest is empty when the field has no room for a sign.
    QString largestShown() const;
    QString smallestShown() const;
    QChar decimalKey() const { return m_picture.isEuropean() ? u',' : u'.'; }
    int integerPlaces() const;
    int decimalPlaces() const { return int(m_number.decimalDigits.size()); }
    // The positions a text or a date takes characters at, and whether they all take digits only.
    int textPlaces() const;
    bool takesDigitsOnly() const;

private:
    // A number being typed.
    struct NumberEdit
    {
        bool negative = false;
        QString integerDigits; // leading zeros only while overwritten in place
        QString decimalDigits; // as many as the layout has
        int integerCaret = 0;  // before that integer digit; its size: after the integer part
        bool inDecimals = false;
        int decimalIndex = 0; // next decimal to overwrite
        // The decimals were entered by the other separator, and only digits followed: it may
        // still turn out to separate thousands. The number as it was at that separator, and the
        // digits typed since.
        bool separatorPending = false;
        QString integerAtSeparator;
        QString decimalsAtSeparator;
        QString digitsAfterSeparator;
        bool thousandsSeen = false; // the integer part ends at a thousands separator
        // The decimal key was refused (no decimals): the digits after it are refused too.
        bool decimalsRefused = false;
    };

    // What the digits typed after a separator on probation make of it, as far as they go.
    enum class Reading { Decimals, Thousands, PastTheField };

    bool replacing() const;
    bool refuse(Refusal why);
    bool refuseNumber(bool negative);
    // A key other than a typed character: the characters typed next start a new number.
    void endTypedRun();
    bool typeInNumber(QChar ch);
    bool typeDigit(NumberEdit &number, QChar digit);
    bool typeAfterSeparator(NumberEdit &number, QChar digit);
    bool canSeparateThousands(const NumberEdit &number) const;
    bool groupFits(const NumberEdit &number) const;
    Reading readingAfterSeparator(const NumberEdit &number) const;
    bool readAfterSeparator(NumberEdit &number, bool asThousands) const;
    bool placeDecimal(NumberEdit &number, QChar digit) const;
    bool fits(const NumberEdit &number) const;
    bool commitNumber(const NumberEdit &number);
    void pressInNumber(EditKey key);
    void clearValue();
    bool typeInText(QChar ch);
    void pressInText(EditKey key);
    void renderNumber();
    int integerSlot(int fromRight) const;   // layout index of an integer digit position, or -1
    int nextEditable(int from) const;       // at or after from; m_text.size() when none
    int previousEditable(int before) const; // -1 when none
    int textEnd() const; // the editable position after the last character that is not blank
    void shiftLeftFrom(int position);
    bool hasLiteral() const;

    Picture m_picture;
    ValueType m_type;
    Value m_initial;
    QString m_layout;
    QString m_text;
    int m_cursor = 0;
    bool m_insert = false;
    bool m_untouched = true; // the content is the starting value
    bool m_fresh = true;     // no key handled since the field was entered
    bool m_selected = false; // the whole value is selected: the next key replaces it
    Refusal m_refusal = Refusal::None;
    NumberEdit m_number; // numbers only
    // The number before the characters typed since the last other key, given back when they
    // make a number past the field.
    struct BeforeTyping
    {
        NumberEdit number;
        bool untouched = true;
    };
    std::optional<BeforeTyping> m_beforeTyping;
    Refusal m_refusedNumber = Refusal::None; // the digits still typed for a refused number
};

} // namespace xbase
