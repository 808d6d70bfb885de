/*
 * Computes the check digit of an Italian VAT number and the check letter of a fiscal code, and
 * turns each into a three-way CheckResult. Text of the wrong length is not checked; otherwise the
 * last character is compared with the value computed from the characters before it. The question
 * texts for a failed check are built here too.
 */
#include "framework/fiscal_checks.h"

namespace framework {

namespace {

// Values of a fiscal-code character in odd and even positions (the standard's tables, with the
// asterisk worth 0).
struct CharValues
{
    int odd;
    int even;
};

// Indexed by the digit; the even-position value of a digit is the digit itself.
constexpr int kOddDigitValues[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
// Indexed by the letter's distance from A; the even-position value of a letter is that distance, 0
// to 25.
constexpr int kOddLetterValues[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                      20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// Fails for anything but 0-9, upper-case A-Z and the asterisk, so a lower-case letter turns the
// whole check letter null.
bool fiscalValues(QChar c, CharValues &values)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') {
        values = {kOddDigitValues[u - '0'], int(u - '0')};
        return true;
    }
    if (u >= 'A' && u <= 'Z') {
        values = {kOddLetterValues[u - 'A'], int(u - 'A')};
        return true;
    }
    if (u == '*') {
        values = {0, 0};
        return true;
    }
    return false;
}

int digitValue(QChar c)
{
    // Anything but an ASCII digit counts as 0.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

} // namespace

int vatCheckDigit(const QString &firstTen)
{
    int sum = 0;
    // Positions count from 1: odd ones add the digit, even ones add its double, less 9 when that
    // is 10 or more. For "1234567890" the odd positions give 25 and the even ones 4+8+3+7+0=22, so
    // the sum is 47 and the check digit is 10-7=3.
    for (int position = 1; position <= 10 && position <= firstTen.size(); ++position) {
        const int digit = digitValue(firstTen.at(position - 1));
        if (position % 2 == 1) {
            sum += digit;
        } else {
            const int doubled = digit * 2;
            sum += doubled < 10 ? doubled : doubled - 9;
        }
    }
    // A sum ending in 0 gives 10, which becomes 0.
    const int check = 10 - sum % 10;
    return check == 10 ? 0 : check;
}

QChar fiscalCheckLetter(const QString &firstFifteen)
{
    int sum = 0;
    // Each character adds its odd- or even-position value, and the remainder by 26 counts letters
    // from A, so a sum of 27 gives 'B'.
    for (int position = 1; position <= 15 && position <= firstFifteen.size(); ++position) {
        CharValues values;
        if (!fiscalValues(firstFifteen.at(position - 1), values))
            return QChar();
        sum += position % 2 == 1 ? values.odd : values.even;
    }
    return QChar(u'A' + sum % 26);
}

CheckResult checkVatNumber(const QString &text)
{
    const QString vat = text.trimmed();
    if (vat.size() != 11)
        return CheckResult::NotChecked;
    // The last character must also be a digit, since digitValue reads a letter as 0 and that would
    // match a check digit of 0.
    return vatCheckDigit(vat.left(10)) == digitValue(vat.at(10)) && vat.at(10).isDigit()
               ? CheckResult::Valid
               : CheckResult::Invalid;
}

CheckResult checkFiscalCode(const QString &text)
{
    const QString code = text.trimmed();
    // After trimming, a blank can only be inside the code, and such a code is not checked.
    if (code.size() != 16 || code.contains(QLatin1Char(' ')))
        return CheckResult::NotChecked;
    const QChar letter = fiscalCheckLetter(code.left(15));
    return !letter.isNull() && letter == code.at(15) ? CheckResult::Valid : CheckResult::Invalid;
}

QString vatNumberQuestion(const QString &trimmedText)
{
    return QStringLiteral("Attenzione: Partita IVA ") + trimmedText +
           QStringLiteral(" Errata !\nConfermi ugualmente ?");
}

QString fiscalCodeQuestion(const QString &trimmedText)
{
    return QStringLiteral("Attenzione: Codice Fiscale ") + trimmedText +
           QStringLiteral(" Errato !\nConfermi ugualmente ?");
}

} // namespace framework
