#include "framework/fiscal_checks.h"

#include <gtest/gtest.h>

using framework::CheckResult;

TEST(VatNumber, CheckDigitCases)
{
    struct Case
    {
        const char *text;
        CheckResult expected;
    };
    const Case cases[] = {
        {"00000000000", CheckResult::Valid},   // check digit 0
        {"12345678901", CheckResult::Invalid}, // its check digit is 3
        {"12345678903", CheckResult::Valid},
        {"  12345678903  ", CheckResult::Valid},   // trimmed first
        {"1234567890", CheckResult::NotChecked},   // 10 digits
        {"123456789012", CheckResult::NotChecked}, // 12 digits
        {"", CheckResult::NotChecked},
        {"A0000000000", CheckResult::Valid},   // a letter counts as 0
        {"0000000000A", CheckResult::Invalid}, // but the check digit must be a digit
        {"07643520567", CheckResult::Valid},   // a real-looking number
    };
    for (const Case &c : cases)
        EXPECT_EQ(framework::checkVatNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_EQ(framework::vatCheckDigit(QStringLiteral("1234567890")), 3);
}

TEST(FiscalCode, CheckLetterCases)
{
    struct Case
    {
        const char *text;
        CheckResult expected;
    };
    const Case cases[] = {
        {"RSSMRA85T10A562S", CheckResult::Valid},      {"RSSMRA85T10A562T", CheckResult::Invalid},
        {"RSSMRA85T10A562s", CheckResult::Invalid},    // lower case is not the letter
        {"RSS MRA85T10A562", CheckResult::NotChecked}, // a blank inside
        {"07643520567", CheckResult::NotChecked},      // a company's fiscal code
        {"RSSMRA85T10A56#S", CheckResult::Invalid},    // a character outside the set
        {"***************A", CheckResult::Valid},      // asterisks are worth 0
    };
    for (const Case &c : cases)
        EXPECT_EQ(framework::checkFiscalCode(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(FiscalChecks, QuestionsNameTheValue)
{
    EXPECT_EQ(
        framework::vatNumberQuestion(QStringLiteral("12345678901")),
        QStringLiteral("Attenzione: Partita IVA 12345678901 Errata !\nConfermi ugualmente ?"));
    EXPECT_EQ(framework::fiscalCodeQuestion(QStringLiteral("X")),
              QStringLiteral("Attenzione: Codice Fiscale X Errato !\nConfermi ugualmente ?"));
}
