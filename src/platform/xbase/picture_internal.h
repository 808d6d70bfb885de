#pragma once

// Shared by the picture formatter and the edit state: both lay numbers out the same way.

#include <QString>
#include <QStringView>

namespace xbase::picture_internal {

// Whether a layout character takes a character of a number or a text.
inline bool isNumberSlot(QChar c)
{
    return c == u'9' || c == u'#';
}

inline bool isTextSlot(QChar c)
{
    return c == u'9' || c == u'#' || c == u'X' || c == u'!' || c == u'A' || c == u'N';
}

// Index of the decimal point in a number layout, or -1.
inline int decimalPointIndex(QStringView layout)
{
    return int(layout.indexOf(u'.'));
}

// Digit positions after the decimal point.
int decimalCount(QStringView layout);

// Digit positions before the decimal point.
int integerSlotCount(QStringView layout);

// A number rounded half away from zero to decimals, as the digits a layout shows.
// Requires: number is finite.
struct NumberDigits
{
    bool negative = false; // false for a number that rounds to zero
    QString integerDigits; // without leading zeros: "" for a zero integer part
    QString decimalDigits; // exactly decimals of them
};
NumberDigits splitNumber(double number, int decimals);

// Lays a number out: integerDigits without leading zeros ("" for a zero integer part, shown as
// "0"), decimalDigits as many as the layout has. Empty when the number does not fit (the caller
// shows asterisks).
QString layoutNumber(QStringView layout, bool european, bool negative, QStringView integerDigits,
                     QStringView decimalDigits);

} // namespace xbase::picture_internal
