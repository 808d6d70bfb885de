/*
 * Tests the duplicate checks on a party's VAT number and fiscal code, first by calling them
 * directly over an edit field and then by saving through the customer dialog. The fixture
 * registers customer 12, which holds a VAT number and a fiscal code with correct check characters,
 * and customer 15, which holds neither. A scripted answerer supplies the replies to each question
 * box and records what it shows in script->seen. A check returns true when nothing matches, when
 * the match is the party itself, or when the question is answered "Sì". It returns false on "No".
 */
#include "party_fixture.h"

#include "framework/fiscal_checks.h"

using masterdata::customers;
using masterdata::suppliers;

namespace {

// A VAT number with a right check digit, and one with a wrong one.
QString validVat(const QString &firstTen)
{
    // Appends the computed check digit to the ten given digits, which gives the eleven characters
    // the VAT field holds.
    return firstTen + QString::number(framework::vatCheckDigit(firstTen));
}

// Adding one modulo 10 always yields a different digit, so the result always fails the check: a
// check digit of 7 becomes 8, and 9 becomes 0.
QString wrongVat(const QString &firstTen)
{
    return firstTen + QString::number((framework::vatCheckDigit(firstTen) + 1) % 10);
}

// Appends the check letter to fifteen characters, which gives the sixteen the fiscal code field
// holds.
QString validFiscal(const QString &firstFifteen)
{
    return firstFifteen + framework::fiscalCheckLetter(firstFifteen);
}

} // namespace

// Registers customers 12 and 15 in the customer register; the tests ask about them as the party
// with code 15, or as supplier 9.
class Duplicates : public PartyTest
{
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        vat = validVat("0123456789");
        fiscal = validFiscal("RSSMRA80A01H501");
        // Stops the fixture early if the built numbers are not judged valid, since every duplicate
        // test assumes the check-character question is never asked for them.
        ASSERT_EQ(framework::checkVatNumber(vat), framework::CheckResult::Valid);
        ASSERT_EQ(framework::checkFiscalCode(fiscal), framework::CheckResult::Valid);
        // The Latin-1 copies live in members so that the char pointers handed to addParty, here
        // and in later tests, point at storage that lasts as long as the fixture.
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
        // The field width follows the kind of number: 11 characters for a VAT number and 16 for a
        // fiscal code.
        gui::EditField field(gui::ValueRef::of(buffer), "@!", nullptr, isVat ? 11 : 16);
        return isVat ? masterdata::checkVatNumber(reg, field, code)
                     : masterdata::checkFiscalCode(reg, field, code);
    }

    // The valid VAT number and fiscal code held by customer 12.
    QString vat, fiscal;
    QByteArray vatBytes, fiscalBytes;
};

TEST_F(Duplicates, VatNumberHeldByAnotherCustomerAsksWithItsCodeAndAddress)
{
    // The first answer refuses the duplicate; the second, queued further down, confirms it.
    script->answer("No");
    xbase::Value buffer(vat);
    gui::EditField field(gui::ValueRef::of(buffer), "@!", nullptr, 11);
    // CLI_PIVA is called with code 15, so customer 12's matching number counts as someone else's.
    EXPECT_FALSE(masterdata::CLI_PIVA(field, 15));
    ASSERT_EQ(script->seen.size(), 1u);
    EXPECT_EQ(script->seen[0].caption, "Controllo Partita IVA");
    // The VAT message puts two spaces after "Codice:" and then lists the name parts, street, and
    // postcode, town and province on separate lines.
    EXPECT_EQ(script->seen[0].text, "Attenzione: Partita IVA " + vat +
                                        " già presente in archivio !\nCodice:  12\n"
                                        "ROSSI MARIO E FIGLI\nVIA ROMA 1\n10100  TORINO  TO\n"
                                        "Confermi ugualmente ?");
    EXPECT_EQ(script->seen[0].defaultButton, "No");

    script->answer("Sì");
    // The same duplicate through the register-based check, with "Sì" queued, is accepted.
    EXPECT_TRUE(check(true, vat, 15));
}

TEST_F(Duplicates, TheCustomerItselfIsNoDuplicate)
{
    // Code 12 is the holder of both numbers, so neither search reports it, and no question is
    // shown.
    EXPECT_TRUE(check(true, vat, 12));
    EXPECT_TRUE(check(false, fiscal, 12));
    EXPECT_TRUE(script->seen.empty());
}

TEST_F(Duplicates, EmptyTextSearchesNothing)
{
    // Empty or all-blank text passes without a lookup or a question.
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
    // Unlike the VAT message, the fiscal code message has a single space after "Codice:".
    EXPECT_TRUE(script->seen[0].text.startsWith("Attenzione: Codice Fiscale " + fiscal +
                                                " già presente in archivio !\nCodice: 12\n"));
}

TEST_F(Duplicates, WrongCheckDigitConfirmedThenDuplicateRefused)
{
    const QString wrong = wrongVat("0123456789");
    // Customer 20 holds the same wrong VAT number, so the check first asks about the check digit
    // and then about the duplicate.
    addParty(customers(), {20, "NERI", "", "", "", "", "", wrong.toLatin1().constData()});
    script->answer("Sì"); // the check digit
    script->answer("No"); // the duplicate
    // Accepting the wrong digit does not skip the duplicate search, and the "No" to the duplicate
    // makes the whole check fail.
    EXPECT_FALSE(check(true, wrong, 15));
    ASSERT_EQ(script->seen.size(), 2u);
    EXPECT_TRUE(script->seen[0].text.contains("Errata"));
    EXPECT_TRUE(script->seen[1].text.contains("Codice:  20"));
}

TEST_F(Duplicates, AddressLinesLeftOutWhenEmpty)
{
    const QString other = validVat("0987654321");
    // The empty second name part still leaves a trailing blank after the name, but the empty
    // street, town, province and postcode lines are dropped.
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
    // No question appears, so the customer holding the number was never matched.
    EXPECT_TRUE(script->seen.empty());
}

namespace {

// The customer dialog's save pressed without leaving the field typed into: by its Alt+S, or by
// Enter on "&SALVA" when the focus reached it without the field's check (a press on the button
// dragged away from it).
enum class SavePress { AltS, EnterOnSave };

// One way of saving the dialog while still in a field: which field it is, what is typed, and the
// expected question caption and text fragment.
struct SaveCase
{
    const char *buffer; // the field typed into
    const char *text;   // what is typed (a placeholder "DUP" takes the held value)
    const char *caption;
    const char *says;
    SavePress press;
};

// Lets googletest print a case by its field, typed text and key in failure output.
void PrintTo(const SaveCase &c, std::ostream *out)
{
    *out << c.buffer << " \"" << c.text << "\" by " << (c.press == SavePress::AltS ? "Alt+S" : "Enter");
}

// Counts the records in the CLIENTI table, or returns 0 when it cannot be opened; the test
// compares counts to tell whether a save wrote.
std::uint32_t customerCount()
{
    table::WorkArea area;
    if (area.open(QStringLiteral("CLIENTI"), false) != table::OpenResult::Opened)
        return 0;
    return area.recordCount();
}

} // namespace

// Reuses the Duplicates fixture, so customer 12's numbers are already there for the "DUP" cases.
class SaveWithoutLeaving : public Duplicates, public testing::WithParamInterface<SaveCase>
{
};

TEST_P(SaveWithoutLeaving, AsksBeforeAnyWriteAndNoKeepsTheFocus)
{
    const SaveCase c = GetParam();
    // Any field other than APIVA is treated as the fiscal code field.
    const bool isVat = QByteArray(c.buffer) == "APIVA";
    QString typed = QString::fromLatin1(c.text);
    if (typed == "DUP")
        typed = isVat ? vat : fiscal;
    // The list window opens the customer dialog on F1, and each handler queued by then runs on the
    // next modal window that appears.
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    const std::uint32_t before = customerCount();

    // Nothing keeps the test waiting: the modal answerer fails and closes what nobody answers.
    bool active = false;
    // The first modal is the edit dialog: fill it and save without leaving the field.
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        // A shortcut reaches only the active window.
        QApplication::setActiveWindow(dialog);
        // Waits up to 2000 ms for the dialog to become active and records whether it did, rather
        // than failing inside the handler.
        active = QTest::qWaitForWindowActive(dialog, 2000);
        QTest::keyClicks(dialog->field("ADESCLI"), "NUOVO CLIENTE");
        gui::EditField *field = dialog->field(c.buffer);
        field->setFocus();
        QTest::keyClicks(field, typed);
        if (c.press == SavePress::AltS) {
            QTest::keyClick(field, Qt::Key_S, Qt::AltModifier);
        } else {
            // Focus moves with MouseFocusReason, then Enter is pressed on the button.
            dialog->actionButton()->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(dialog->actionButton(), Qt::Key_Return);
        }
    });
    std::uint32_t whileAsking = 0;
    // The second modal must be the question; counting here shows whether anything was written
    // before asking.
    script->then([&](QWidget &modal) {
        whileAsking = customerCount();
        // This handler replaces a scripted answer, so it records the caption and message text
        // itself.
        script->seen.push_back({true, modal.windowTitle(),
                                qobject_cast<QMessageBox *>(&modal)
                                    ? qobject_cast<QMessageBox *>(&modal)->text()
                                    : QString(),
                                {}});
        // The '&' mnemonic markers are stripped before matching the "No" label.
        for (QAbstractButton *b : modal.findChildren<QAbstractButton *>())
            if (b->text().remove(QLatin1Char('&')) == "No")
                b->click();
    });
    bool focusKept = false, textKept = false;
    // The third modal is the dialog again after the refusal; it should still be editing the same
    // field with the typed text.
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        focusKept = dialog->focusWidget() == dialog->field(c.buffer);
        textKept = dialog->field(c.buffer)->text().trimmed() == typed;
        button(*dialog, "&ESCI")->click();
    });
    // Every handler above runs while this key press is being handled.
    press(window, Qt::Key_F1);

    EXPECT_TRUE(active);
    // done() confirms that all three queued handlers were used.
    EXPECT_TRUE(script->done());
    ASSERT_EQ(script->seen.size(), 1u);
    EXPECT_EQ(script->seen[0].caption, c.caption);
    EXPECT_TRUE(script->seen[0].text.contains(QString::fromUtf8(c.says)))
        << script->seen[0].text.toStdString();
    EXPECT_EQ(whileAsking, before) << "asked before any write";
    EXPECT_TRUE(focusKept);
    EXPECT_TRUE(textKept);
    // The record count is unchanged both during the question and after the refusal.
    EXPECT_EQ(customerCount(), before) << "No writes nothing";
}

// Each of the two fields, once with a wrong check character and once with the held value, saved by
// each of the two presses: eight cases.
INSTANTIATE_TEST_SUITE_P(
    WrongAndHeldNumbers, SaveWithoutLeaving,
    testing::Values(
        SaveCase{"APIVA", "12345678901", "Controllo Partita IVA", "Errata", SavePress::AltS},
        SaveCase{"APIVA", "DUP", "Controllo Partita IVA", "già presente", SavePress::AltS},
        SaveCase{"ACODFISC", "RSSMRA80A01H501A", "Controllo Codice Fiscale", "Errato",
                 SavePress::AltS},
        SaveCase{"ACODFISC", "DUP", "Controllo Codice Fiscale", "già presente", SavePress::AltS},
        SaveCase{"APIVA", "12345678901", "Controllo Partita IVA", "Errata",
                 SavePress::EnterOnSave},
        SaveCase{"APIVA", "DUP", "Controllo Partita IVA", "già presente", SavePress::EnterOnSave},
        SaveCase{"ACODFISC", "RSSMRA80A01H501A", "Controllo Codice Fiscale", "Errato",
                 SavePress::EnterOnSave},
        SaveCase{"ACODFISC", "DUP", "Controllo Codice Fiscale", "già presente",
                 SavePress::EnterOnSave}));
