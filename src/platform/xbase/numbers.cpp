#include "platform/xbase/numbers.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace xbase {

namespace {

// Significant digits a double holds reliably. Reading a value back at this precision drops the
// binary representation error that arithmetic leaves behind (12.35 * 1.5 is 18.524999999999999
// in binary but 18.525 to the user).
constexpr int kReliableDigits = 15;

double fromDecimal(std::int64_t digits, int exponent, bool negative)
{
    // Text and from_chars give the double nearest to digits * 10^exponent, correctly rounded.
    std::string text = std::to_string(digits) + 'e' + std::to_string(exponent);
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    if (result == 0.0)
        return 0.0; // never a negative zero
    return negative ? -result : result;
}

// Reads the digits VAL collected: an optional '-', digits, an optional '.' and digits.
double parseDouble(const std::string &text)
{
    double result = 0.0;
    const auto outcome = std::from_chars(text.data(), text.data() + text.size(), result);
    if (outcome.ec == std::errc::result_out_of_range) {
        // Hundreds of digits: infinite when the integer part is not zero, else nothing.
        const std::string integerPart = text.substr(0, text.find('.'));
        if (integerPart.find_first_not_of("-0") == std::string::npos)
            return 0.0;
        return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return result == 0.0 ? 0.0 : result;
}

} // namespace

double round(double value, int decimals)
{
    if (value == 0.0)
        return 0.0;
    if (!std::isfinite(value))
        return value;

    // The value as kReliableDigits significant decimal digits: d.dddddddddddddde±x
    std::array<char, 64> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                      std::chars_format::scientific, kReliableDigits - 1);
    const std::string text(buffer.data(), written.ptr);
    const std::size_t ePos = text.find('e');
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i) {
        if (text[i] != '.')
            digits += text[i];
    }
    const int exponent = std::stoi(text.substr(ePos + 1));

    // Digit k (0-based) has the place value 10^(exponent - k); keep those down to 10^-decimals.
    const int keep = exponent + 1 + decimals;
    if (keep >= kReliableDigits)
        return value; // nothing left to round at that position
    const bool negative = value < 0;
    if (keep < 0)
        return 0.0;

    std::int64_t kept = 0;
    for (int k = 0; k < keep; ++k)
        kept = kept * 10 + (digits[k] - '0');
    if (digits[keep] >= '5')
        ++kept; // half away from zero: the sign is applied afterwards
    return fromDecimal(kept, -decimals, negative);
}

double divide(double a, double b)
{
    return b == 0.0 ? 0.0 : a / b;
}

namespace {

// The number rounded to decimals and written with exactly that many decimals.
std::string fixedText(double number, int decimals)
{
    const double rounded = round(number, decimals);
    std::array<char, 400> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded,
                                       std::chars_format::fixed, decimals);
    return std::string(buffer.data(), written.ptr);
}

} // namespace

QString str(double number, int width, int decimals)
{
    assert(width > 0 && decimals >= 0 && decimals <= 20);
    if (!std::isfinite(number))
        return QString(width, QLatin1Char('*'));
    const std::string text = fixedText(number, decimals);
    if (static_cast<int>(text.size()) > width)
        return QString(width, QLatin1Char('*'));
    return QString::fromLatin1(text).rightJustified(width, QLatin1Char(' '));
}

QString numberToText(double number)
{
    if (!std::isfinite(number))
        return QStringLiteral("*");
    return QString::fromLatin1(fixedText(number, 0));
}

double val(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        if (text[i] == QLatin1Char('-'))
            number += '-';
        ++i;
    }
    bool point = false;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number += static_cast<char>(c.unicode());
            anyDigit = true;
        } else if (c == QLatin1Char('.') && !point) {
            number += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;
    if (number.back() == '.')
        number.pop_back();
    if (number[number.front() == '-' ? 1 : 0] == '.')
        number.insert(number.front() == '-' ? 1 : 0, 1, '0'); // ".5" reads as 0.5
    return parseDouble(number);
}

double eur(QStringView text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            continue;
        plain += c == QLatin1Char(',') ? QLatin1Char('.') : c;
    }
    return val(plain);
}

} // namespace xbase
