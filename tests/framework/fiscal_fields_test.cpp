/*
 * Checks the two field validations, PIVA_CHK and CF_CHK, as they run on an EditField bound to a
 * text buffer. A number that checks, or one that cannot be checked, passes silently. A wrong one
 * shows a question whose answer decides the result: No gives false and Sì gives true. Each case
 * queues its answer with modals().answer before the call, and a SeenBox records whether the box
 * appeared, with its caption, text and default button. The last test puts the check on a field of
 * a live dialog: No keeps the focus in the field, and Sì lets it move on with the typed value
 * kept.
 */
#include "framework/fiscal_fields.h"

#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "register_fixture.h"

#include <QTest>

#include <algorithm>
#include <cstring>

using xbase::Value;

namespace {

// One row of the parametrised table; name gives the case its test name.
struct FieldCase
{
    const char *name;
    bool vat; // PIVA_CHK, else CF_CHK
    const char *text;
    bool asks;          // the question is asked
    const char *answer; // "Sì" or "No" when asked
    // The value the check function is expected to return, whether or not it asked.
    bool result;
};

// Makes gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const FieldCase &c, std::ostream *os)
{
    *os << c.name;
}

class FiscalField : public testing::TestWithParam<FieldCase>
{
};

TEST_P(FiscalField, QuestionAndResult)
{
    const FieldCase &c = GetParam();
    Value buffer(QString::fromUtf8(c.text));
    // The field is as wide as the code it checks (11 or 16), or wider when the text is longer. For
    // example, " 12345678903 " has 13 characters and gives width 13, so the field never cuts the
    // text short.
    const int width = std::max(int(std::strlen(c.text)), c.vat ? 11 : 16);
    gui::EditField field(gui::ValueRef::of(buffer), "@!", nullptr, width);
    SeenBox box;
    // The answer is queued before the check runs, because the question is modal and would
    // otherwise wait for a user.
    modals().answer(QString::fromUtf8(c.answer), &box);
    const bool result = c.vat ? framework::PIVA_CHK(field) : framework::CF_CHK(field);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(box.shown, c.asks);
    if (!c.asks)
        return;
    // The question quotes the value trimmed, so blanks around the typed text do not show in the
    // message.
    const QString trimmed = QString::fromUtf8(c.text).trimmed();
    if (c.vat) {
        EXPECT_EQ(box.caption, "Controllo Partita IVA");
        EXPECT_EQ(box.text,
                  "Attenzione: Partita IVA " + trimmed + " Errata !\nConfermi ugualmente ?");
    } else {
        EXPECT_EQ(box.caption, "Controllo Codice Fiscale");
        EXPECT_EQ(box.text,
                  "Attenzione: Codice Fiscale " + trimmed + " Errato !\nConfermi ugualmente ?");
    }
    // No is the default button, so an Enter on the question refuses the value.
    EXPECT_EQ(box.defaultButton, "No");
}

// Sì is kept as UTF-8 and always read with fromUtf8, so the accented letter matches the button
// text.
const char *kYes = "S\u00ec";

// The lambda names each instantiated test after its case, instead of after its index.
INSTANTIATE_TEST_SUITE_P(
    Checks, FiscalField,
    testing::Values(FieldCase{"VatElevenZeros", true, "00000000000", false, "", true},
                    FieldCase{"VatValidWithBlanksAround", true, " 12345678903 ", false, "", true},
                    FieldCase{"VatWrongAnsweredNo", true, "12345678901", true, "No", false},
                    FieldCase{"VatWrongAnsweredYes", true, "12345678901", true, kYes, true},
                    FieldCase{"VatTenDigits", true, "1234567890", false, "", true},
                    FieldCase{"VatTwelveDigits", true, "123456789012", false, "", true},
                    FieldCase{"VatEmpty", true, "", false, "", true},
                    FieldCase{"VatLettersReadAsZero", true, "ABCDEFGHIJ0", false, "", true},
                    FieldCase{"VatLettersWrongDigit", true, "ABCDEFGHIJ5", true, "No", false},
                    FieldCase{"FiscalValid", false, "RSSMRA80A01H501U", false, "", true},
                    FieldCase{"FiscalWrongLetterNo", false, "RSSMRA80A01H501X", true, "No", false},
                    FieldCase{"FiscalWrongLetterYes", false, "RSSMRA80A01H501X", true, kYes, true},
                    FieldCase{"FiscalBlankInside", false, "RSSMRA80 01H501U", false, "", true},
                    FieldCase{"FiscalCompanyElevenDigits", false, "12345678901", false, "", true},
                    FieldCase{"FiscalOutsideTheSet", false, "RSSMRA80A01H50#U", true, "No", false},
                    FieldCase{"FiscalEmpty", false, "", false, "", true}),
    [](const testing::TestParamInfo<FieldCase> &info) { return std::string(info.param.name); });

// The check is wired in as the field's valid hook, so Return runs it the way a user's keystroke
// would.
TEST(FiscalFieldFocus, AnsweringNoKeepsTheFocusInTheField)
{
    Value vat(QString(11, ' '));
    Value next(QString(5, ' '));
    gui::Dialog dialog;
    auto *field =
        dialog.add(new gui::EditField(gui::ValueRef::of(vat), "@!", nullptr, 11), 1, 5, 65, 12);
    auto *other = dialog.add(new gui::EditField(gui::ValueRef::of(next), "@!"), 2, 5, 65, 12);
    field->setValid([](gui::EditField &f) { return framework::PIVA_CHK(f); });
    dialog.setExtent(0, 0, 10, 40);
    dialog.show();
    // The dialog must be the active window with the field focused, and events processed, before
    // key clicks reach the field.
    QApplication::setActiveWindow(&dialog);
    field->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(field, "12345678901");
    SeenBox box;
    modals().answer("No", &box);
    // The wrong number makes the question appear, and No leaves the focus on the field.
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(dialog.focusWidget(), field);
    modals().answer(QString::fromUtf8(kYes), &box);
    // The same value confirmed with Sì passes, and the focus moves to the next field.
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(dialog.focusWidget(), other);
    EXPECT_EQ(vat.text(), "12345678901") << "Yes keeps the typed value";
}

} // namespace
