#pragma once

#include <QString>
#include <QStringView>

namespace xbase {

// xBase ROUND, exact on decimal values: half away from zero once the binary representation
// error is removed, so round(1.005, 2) == 1.01 and round(-2.675, 2) == -2.68.
double round(double value, int decimals);

// a / b, or 0 when b is 0: division by zero is not an error anywhere in the program.
double divide(double a, double b);

// STR(n, width, decimals): right-aligned in width characters, rounded half away from zero;
// asterisks when the number does not fit.
QString str(double number, int width = 10, int decimals = 0);

// The default number-to-text rule where no picture is given: no decimals, no padding.
QString numberToText(double number);

// VAL: leading blanks skipped, reading stops at the first character that cannot belong to a
// number, no number gives 0. The decimal point is '.'.
double val(QStringView text);

// EUR: an amount as shown ("123.456,78") back to a number: full stops dropped, the comma read as
// the decimal point, then VAL.
double eur(QStringView text);

} // namespace xbase
