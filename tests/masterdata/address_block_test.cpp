/*
 * Checks how the customer and supplier address routines turn a party's buffered fields into the
 * five printable lines NCL1 to NCL5, and how changing the customer code rebuilds those lines. fill
 * loads each party field into its edit buffer, padded to twelve characters. Each parameter case
 * pairs a party with the five lines it should yield, varying the second name, VAT number, fiscal
 * code and phone. The fixture test scripts the search modal: typing code 12 and pressing search
 * fills the buffers and the five fields, while cancelling returns false and leaves them as they
 * were.
 */
#include "party_fixture.h"

using masterdata::customers;

namespace {

struct AddressCase
{
    const char *title;
    Party party;
    std::array<const char *, 5> lines;
};

void fill(framework::EditBuffers &buffers, const Party &p, const QString &nameBuffer)
{
    // Only the name buffer differs between a customer (ADESCLI) and a supplier (ADESFOR). The
    // other buffer names are shared, so one party can feed both routines.
    const std::pair<QString, const char *> values[] = {
        {nameBuffer, p.name}, {"ADESAGG", p.second},  {"AVIA", p.street},
        {"ACITTA", p.town},   {"APROV", p.province},  {"ACAP", p.postcode},
        {"APIVA", p.vat},     {"ACODFISC", p.fiscal}, {"ATELEFONO", p.phone}};
    // leftJustified pads short text to twelve characters and never cuts longer text, so the
    // routines under test must cope with trailing blanks.
    for (const auto &[name, text] : values)
        buffers.set(name, xbase::Value(QString::fromUtf8(text).leftJustified(12)));
}

} // namespace

class AddressBlock : public testing::TestWithParam<AddressCase>
{
};

TEST_P(AddressBlock, LinesFromTheBuffers)
{
    framework::EditBuffers buffers;
    fill(buffers, GetParam().party, "ADESCLI");
    EXPECT_TRUE(masterdata::CLI_DATI(buffers));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(buffers.value(QStringLiteral("NCL%1").arg(i + 1)).text(),
                  QString::fromUtf8(GetParam().lines[std::size_t(i)]))
            << "NCL" << i + 1;

    // The supplier routine is checked only on its first line, against the same expected name as
    // the customer.
    framework::EditBuffers supplier;
    fill(supplier, GetParam().party, "ADESFOR");
    EXPECT_TRUE(masterdata::FOR_DATI(supplier));
    EXPECT_EQ(supplier.value("NCL1").text(), QString::fromUtf8(GetParam().lines[0]));
}

// The cases show the choices the routines make. A VAT number is preferred to a fiscal code. A
// second name takes its own line and pushes the phone out. Postcode, town and province are joined
// by two blanks each, as in "10100  TORINO  TO", so all-blank parts still leave four blanks.
INSTANTIATE_TEST_SUITE_P(
    Forms, AddressBlock,
    testing::Values(
        AddressCase{
            "NoSecondName",
            {1, "ROSSI", "", "VIA ROMA 1", "TORINO", "TO", "10100", "01234567890", "", "011 555"},
            {"ROSSI", "VIA ROMA 1", "10100  TORINO  TO", "Partita IVA: 01234567890",
             "Tel. 011 555"}},
        AddressCase{
            "NoSecondNameNoPhone",
            {1, "ROSSI", "", "VIA ROMA 1", "TORINO", "TO", "10100", "", "RSSMRA80A01H501U"},
            {"ROSSI", "VIA ROMA 1", "10100  TORINO  TO", "Codice Fiscale: RSSMRA80A01H501U", ""}},
        AddressCase{"SecondNameNoTaxNumbers",
                    {1, "VERDI", "E FIGLI", "CORSO PO 3", "ASTI", "AT", "14100", "", "", "0141 1"},
                    {"VERDI", "E FIGLI", "CORSO PO 3", "14100  ASTI  AT", ""}},
        AddressCase{
            "SecondNameWithVat",
            {1, "VERDI", "E FIGLI", "CORSO PO 3", "ASTI", "AT", "14100", "01234567890",
             "RSSMRA80A01H501U"},
            {"VERDI", "E FIGLI", "CORSO PO 3", "14100  ASTI  AT", "Partita IVA: 01234567890"}},
        AddressCase{"EmptyPartsKeepTheirBlanks",
                    {1, "NERI", "", "", "", "", "", "", "", ""},
                    {"NERI", "", "    ", "", ""}}),
    [](const testing::TestParamInfo<AddressCase> &info) { return info.param.title; });

TEST_F(PartyTest, PartyChangeRebuildsTheAddressBox)
{
    addParty(customers(), {12, "ROSSI", "", "VIA ROMA 1", "TORINO", "TO", "10100", "", "",
                           "011 555", "", "rossi@example.it"});
    framework::EditBuffers buffers;
    // Every edited customer field gets an empty buffer, so CLI_CHG has a buffer to write each one
    // into, AEMAIL included.
    for (const QString &field : masterdata::editedFields(customers()))
        buffers.set(framework::EditBuffers::nameFor(field), xbase::Value(QString()));
    buffers.set("ACODCLI", xbase::Value(0));
    // owned keeps the edit fields alive, while lines holds only raw pointers to them, so owned
    // must outlive every CLI_CHG call below.
    std::array<std::unique_ptr<gui::EditField>, 5> owned;
    masterdata::AddressFields lines;
    for (int i = 0; i < 5; ++i) {
        buffers.set(QStringLiteral("NCL%1").arg(i + 1), xbase::Value(QString()));
        owned[std::size_t(i)] = std::make_unique<gui::EditField>(
            buffers.ref(QStringLiteral("NCL%1").arg(i + 1)), "", nullptr, 60);
        lines[std::size_t(i)] = owned[std::size_t(i)].get();
    }
    script->then([this](QWidget &modal) {
        auto *field = modal.findChild<gui::EditField *>();
        ASSERT_TRUE(field);
        QTest::keyClicks(field, "12");
        button(modal, "&CERCA")->click();
    });
    // The scripted answer above runs inside this call, when the search modal opens.
    EXPECT_TRUE(masterdata::CLI_CHG(buffers, nullptr, lines));
    EXPECT_EQ(buffers.value("ACODCLI").number(), 12);
    EXPECT_EQ(lines[0]->text().trimmed(), "ROSSI");
    EXPECT_EQ(lines[2]->text().trimmed(), "10100  TORINO  TO");
    EXPECT_EQ(lines[4]->text().trimmed(), "Tel. 011 555");
    EXPECT_EQ(buffers.value("AEMAIL").text().trimmed(), "rossi@example.it");

    // Cancelling the search makes CLI_CHG return false, and the NCL1 value set just before must
    // survive untouched.
    script->then([this](QWidget &modal) { button(modal, "&ANNULLA")->click(); });
    buffers.set("NCL1", xbase::Value(QStringLiteral("INVARIATO")));
    EXPECT_FALSE(masterdata::CLI_CHG(buffers, nullptr, lines));
    EXPECT_EQ(buffers.value("NCL1").text(), "INVARIATO") << "nothing changes";
}
