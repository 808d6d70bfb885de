#pragma once

#include <QString>

namespace framework {

// What the checks of an Italian VAT number and fiscal code conclude about a field's text.
enum class CheckResult {
    NotChecked, // wrong length (or a blank inside a fiscal code): passes without a question
    Valid,
    Invalid, // the user is asked whether to keep it
};

// The VAT number ("Partita IVA"): 11 characters after trimming; a non-digit counts as 0.
CheckResult checkVatNumber(const QString &text);
// The fiscal code ("Codice Fiscale"): 16 characters without blanks after trimming.
CheckResult checkFiscalCode(const QString &text);

// The check digit of the first ten digits of a VAT number, and the check letter of the first
// fifteen characters of a fiscal code ('\0' when a character is outside the standard's set).
int vatCheckDigit(const QString &firstTen);
QChar fiscalCheckLetter(const QString &firstFifteen);

// The question asked when a check fails.
QString vatNumberQuestion(const QString &trimmedText);
QString fiscalCodeQuestion(const QString &trimmedText);

} // namespace framework
