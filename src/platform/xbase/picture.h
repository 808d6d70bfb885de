#pragma once

#include "platform/xbase/value.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace xbase {

// A display and edit picture, parsed once from its text: an optional function part ("@E",
// "@ZE", "@K!", "@" ...) and an optional template ("999,999.99", "9999 %", "XXXX").
//
// Template characters: '9' and '#' take a digit (for text also a sign), 'X' any character,
// '!' any character upper-cased, 'A' a letter, 'N' a letter or digit; in a number '.' marks the
// decimal point and ',' a thousands separator. Every other character is a literal shown as is.
// Functions: 'E' swaps the separators (full stop for thousands, comma for decimals), 'Z' shows
// blanks for zero, '!' upper-cases all letters, 'K' lets the first typed key replace the content,
// 'D' dates in the program's format (which every date uses anyway).
class Picture
{
public:
    Picture() = default; // no function, no template
    explicit Picture(QStringView text);

    const QString &text() const { return m_text; }
    const QString &templateText() const { return m_template; }
    bool hasTemplate() const { return !m_template.isEmpty(); }
    bool isEuropean() const { return m_european; }
    bool isBlankWhenZero() const { return m_blankWhenZero; }
    bool isUpperCase() const { return m_upperCase; }
    bool clearsOnFirstKey() const { return m_clearOnFirstKey; }

    // The layout a value of this type is shown and edited in: the picture's template, or one
    // made from the field's width and decimals: numbers "9999999.99" (default width 10, no
    // decimals), texts width × 'X' (empty without a width: the caller uses the text's own
    // length), dates "99-99-9999".
    QString layoutFor(ValueType type, int width = -1, int decimals = -1) const;

    // The display text of value: numbers right-aligned in the layout and rounded to its
    // decimals, a minus sign left of the first digit, asterisks across the width when the
    // number does not fit; texts character by character through the layout; dates
    // "dd-mm-yyyy"; logicals "T" or "F"; nil as an empty text.
    // width and decimals are the field's, used only when the picture has no template.
    QString format(const Value &value, int width = -1, int decimals = -1) const;

    // Text shown or typed back to a value of type. Numbers drop the thousands separators and
    // read the picture's decimal separator ('.' or, under "@E", ','); asterisks and blanks
    // give 0. Dates read two-digit years as 2000-2099; blanks give the empty date.
    Value parse(QStringView text, ValueType type) const;

    // What an editable layout position stores when ch is typed into it: ch itself, ch
    // upper-cased ('!' or "@!"), or nullopt when the position refuses ch or is a literal.
    // layoutChar is the layout's character at that position.
    std::optional<QChar> acceptedChar(QChar layoutChar, QChar ch, ValueType type) const;

    friend bool operator==(const Picture &a, const Picture &b) { return a.m_text == b.m_text; }

private:
    QString formatNumber(double number, const QString &layout) const;
    QString formatText(const QString &text, const QString &layout) const;

    QString m_text;
    QString m_template;
    bool m_european = false;
    bool m_blankWhenZero = false;
    bool m_upperCase = false;
    bool m_clearOnFirstKey = false;
};

} // namespace xbase
