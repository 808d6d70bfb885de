#include "party_fixture.h"

#include "framework/fiscal_checks.h"

using masterdata::customers;
using masterdata::suppliers;

namespace {

// A VAT number with a right check digit, and one with a wrong one.
QString validVat(const QString &firstTen)
{
    return firstTen + QString::number(framework::vatCheckDigit(firstTen));
}

QString wrongVat(const QString &firstTen)
{
    return firstTen + QString::number((framework::vatCheckDigit(firstTen) + 1) % 10);
}

QString validFiscal(const QString &firstFifteen)
{
    return firstFifteen + framework::fiscalCheckLetter(firstFifteen);
}

} // namespace

class Duplicates : public PartyTest
{
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        vat = validVat("0123456789");
        fiscal = validFiscal("RSSMRA80A01H501");
        ASSERT_EQ(framework::checkVatNumber(vat), framework::CheckResult::Valid);
        ASSERT_EQ(framework::checkFiscalCode(fiscal), framework::CheckResult::Valid);
        const QByteArray v = vat.toLatin1(), f = fiscal.toLatin1();
        vatBytes = v;
        fiscalBytes = f;
        addParty(customers(), {12, "ROSSI MARIO", "E FIGLI", "VIA ROMA 1", "TORINO", "TO", "10100",
                               vatBytes.constData(), fiscalBytes.constData()});
        addParty(customers(), {15, "BIANCHI"});
    }

    // The field as the dialog has it, over a buffer holding text.
    bool check(bool isVat, const QString &text, double code,
               const masterdata::PartyRegister &reg = customers())
    {
        xbase::Value buffer(text);
        gui::EditField field(gui::ValueRef::of(buffer), "@!", nullptr, isVat ? 11 : 16);
        return isVat ? masterdata::checkVatNumber(reg, field, code)
                     : masterdata::checkFiscalCode(reg, field, code);
    }

    QString vat, fiscal;
    QByteArray vatBytes, fiscalBytes;
};

TEST_F(Duplicates, VatNumberHeldByAnotherCustomerAsksWithItsCodeAndAddress)
{
    script->answer("No");
    xbase::Value buffer(vat);
    gui::EditField field(gui::ValueRef::of(buffer), "@!", nullptr, 11);
    EXPECT_FALSE(masterdata::CLI_PIVA(field, 15));
    ASSERT_EQ(script->seen.size(), 1u);
    EXPECT_EQ(script->seen[0].caption, "Controllo Partita IVA");
    EXPECT_EQ(script->seen[0].text, "Attenzione: Partita IVA " + vat +
                                        " già presente in archivio !\nCodice:  12\n"
                                        "ROSSI MARIO E FIGLI\nVIA ROMA 1\n10100  TORINO  TO\n"
                                        "Confermi ugualmente ?");
    EXPECT_EQ(script->seen[0].defaultButton, "No");

    script->answer("Sì");
    EXPECT_TRUE(check(true, vat, 15));
}

TEST_F(Duplicates, TheCustomerItselfIsNoDuplicate)
{
    EXPECT_TRUE(check(true, vat, 12));
    EXPECT_TRUE(check(false, fiscal, 12));
    EXPECT_TRUE(script->seen.empty());
}

TEST_F(Duplicates, EmptyTextSearchesNothing)
{
    EXPECT_TRUE(check(true, "", 15));
    EXPECT_TRUE(check(false, "   ", 15));
    EXPECT_TRUE(script->seen.empty());
}

TEST_F(Duplicates, FiscalCodeQuestionHasItsCaptionAndOneBlank)
{
    script->answer("No");
    EXPECT_FALSE(check(false, fiscal, 15));
    ASSERT_EQ(script->seen.size(), 1u);
    EXPECT_EQ(script->seen[0].caption, "Controllo Codice Fiscale");
    EXPECT_TRUE(script->seen[0].text.startsWith("Attenzione: Codice Fiscale " + fiscal +
                                                " già presente in archivio !\nCodice: 12\n"));
}

TEST_F(Duplicates, WrongCheckDigitConfirmedThenDuplicateRefused)
{
    const QString wrong = wrongVat("0123456789");
    addParty(customers(), {20, "NERI", "", "", "", "", "", wrong.toLatin1().constData()});
    script->answer("Sì"); // the check digit
    script->answer("No"); // the duplicate
    EXPECT_FALSE(check(true, wrong, 15));
    ASSERT_EQ(script->seen.size(), 2u);
    EXPECT_TRUE(script->seen[0].text.contains("Errata"));
    EXPECT_TRUE(script->seen[1].text.contains("Codice:  20"));
}

TEST_F(Duplicates, AddressLinesLeftOutWhenEmpty)
{
    const QString other = validVat("0987654321");
    addParty(customers(),
             {30, "SENZA INDIRIZZO", "", "", "", "", "", other.toLatin1().constData()});
    script->answer("No");
    EXPECT_FALSE(check(true, other, 15));
    ASSERT_EQ(script->seen.size(), 1u);
    EXPECT_EQ(script->seen[0].text, "Attenzione: Partita IVA " + other +
                                        " già presente in archivio !\nCodice:  30\n"
                                        "SENZA INDIRIZZO \nConfermi ugualmente ?");
}

TEST_F(Duplicates, SupplierQuestionNamesTheSupplierCode)
{
    addParty(suppliers(),
             {4, "ALFA", "", "", "", "", "", vatBytes.constData(), fiscalBytes.constData()});
    script->answer("No");
    EXPECT_FALSE(check(true, vat, 9, suppliers()));
    script->answer("No");
    EXPECT_FALSE(check(false, fiscal, 9, suppliers()));
    ASSERT_EQ(script->seen.size(), 2u);
    EXPECT_TRUE(script->seen[0].text.contains("\nCodice Fornitore: 4\n"));
    EXPECT_TRUE(script->seen[1].text.contains("\nCodice Fornitore: 4\n"));
}

TEST_F(Duplicates, CustomerAndSupplierMayShareAVatNumber)
{
    // Customer 12 holds it; the supplier register searches only its own table.
    EXPECT_TRUE(check(true, vat, 9, suppliers()));
    EXPECT_TRUE(script->seen.empty());
}
