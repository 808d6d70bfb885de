// A field that must name something when saved (a movement's party, a heading) is asked again by
// every save while it is empty, however leaving it passed, and its check is told it is required.

#include "platform/gui/dialog.h"

#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "support/modal_answerer.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using gui::Dialog;
using gui::EditField;
using gui::EndKey;
using gui::ValueRef;
using xbase::Value;

namespace {

// How the code field was passed before the save: never entered, left empty with the Down key,
// typed into and left with Tab, or never entered while the dialog shows a stored record.
enum class Before { Untouched, LeftEmptyDownwards, Typed, Stored };

// required marks the code field with Dialog::setRequired; saved and askedAtSave are the expected
// outcomes of the save.
struct RequiredCase
{
    bool required;
    Before before;
    bool saved;
    bool askedAtSave;
};

void PrintTo(const RequiredCase &c, std::ostream *out)
{
    // Indexed by int(before), so the order of these texts must follow the enum's.
    static const char *const befores[] = {"never entered", "left empty downwards",
                                          "typed and left", "stored empty"};
    *out << (c.required ? "required, " : "optional, ") << befores[int(c.before)];
}

class RequiredField : public testing::TestWithParam<RequiredCase>
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<Dialog>(nullptr, gui::FontRegistry::font("Arial", 20));
        code = dialog->add(new EditField(ValueRef::of(codeText), "@!"), 1, 5, 60, 12);
        other = dialog->add(new EditField(ValueRef::of(description), "@!"), 2, 5, 120, 12);
        // The rule of a lookup with a key's exception: an empty code passes only when the field
        // is left downwards.
        code->setValid([this](EditField &f) {
            // checks counts every call of the validator, so a rise across the save proves the save
            // ran it again; checkedAsRequired keeps what checkingRequiredField() said at the
            // latest call.
            ++checks;
            checkedAsRequired = Dialog::checkingRequiredField();
            // Leaving with Down passes even when the code is empty; any other way needs a
            // non-blank value, and the six blanks the field starts with trim to empty.
            return f.endKey() == EndKey::Down || !f.value().text().trimmed().isEmpty();
        });
        dialog->addButton(
            "&SALVA", 3.2, 7, 37, 14,
            [this] {
                // saves counts only saves whose field checks all passed.
                if (dialog->checkFieldsBeforeSave())
                    ++saves;
            },
            true);
        dialog->setExtent(0, 0, 10, 45);
    }

    // The dialog is built in SetUp but shown here, after each test has set required and
    // stored-record state.
    void show()
    {
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        code->setFocus();
        // Processing events lets the show, activation and focus take effect before keys are sent.
        QApplication::processEvents();
    }

    // The values start as blanks the width of their fields, not as empty strings.
    Value codeText{"      "};
    Value description{"          "};
    std::unique_ptr<Dialog> dialog;
    EditField *code = nullptr;
    EditField *other = nullptr;
    int checks = 0;
    bool checkedAsRequired = false;
    int saves = 0;
};

TEST_P(RequiredField, IsAskedAgainWhileEmptyAndRefusedWithASign)
{
    const RequiredCase c = GetParam();
    if (c.required)
        Dialog::setRequired(*code);
    if (c.before == Before::Stored)
        dialog->setShowsStoredRecord(true);
    // Every message box is answered OK so a refusal cannot block the test; seen keeps the boxes
    // shown, for the checks below.
    modals().answerEveryBox("OK");
    show();
    switch (c.before) {
    case Before::Untouched:
    case Before::Stored:
        // In these cases the code field is never edited or left by a key: the focus moves straight
        // to the other field.
        other->setFocus();
        QTest::keyClicks(other, "affitto");
        break;
    case Before::LeftEmptyDownwards:
        QTest::keyClick(code, Qt::Key_Down);
        ASSERT_EQ(QApplication::focusWidget(), other) << "the key's rule let it pass";
        break;
    case Before::Typed:
        QTest::keyClicks(code, "7");
        QTest::keyClick(code, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), other);
        break;
    }
    const int checksBefore = checks;
    // Alt+S is the accelerator of the "&SALVA" button, sent to whichever widget has the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    // Waits up to two seconds for either a counted save or a fresh check, then processes events so
    // the refusal box and the return of focus complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return saves > 0 || checks > checksBefore; }, 2000));
    QApplication::processEvents();

    EXPECT_EQ(saves, c.saved ? 1 : 0);
    EXPECT_EQ(checks > checksBefore, c.askedAtSave);
    if (c.askedAtSave) {
        EXPECT_EQ(checkedAsRequired, c.required) << "the check is told whether it is required";
    }
    // The flag must be back to false once the save's check is over.
    EXPECT_FALSE(Dialog::checkingRequiredField()) << "only while the save asks";
    if (!c.saved) {
        // A refused save is expected to put the focus back on the code field and show exactly one
        // box captioned "Controllo Campo".
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == code; }, 2000));
        ASSERT_EQ(modals().seen.size(), 1u) << "the refusal is told";
        EXPECT_EQ(modals().seen[0].caption, "Controllo Campo");
        EXPECT_TRUE(modals().seen[0].text.endsWith(" va compilato."))
            << modals().seen[0].text.toStdString();
    } else {
        EXPECT_TRUE(modals().seen.empty());
    }
}

// A required empty field is refused every way it was passed, even after Down let it go; a typed
// one is saved without being asked again; an optional one is saved unchecked even when empty.
INSTANTIATE_TEST_SUITE_P(
    EveryWayTheFieldWasPassed, RequiredField,
    testing::Values(RequiredCase{true, Before::Untouched, false, true},
                    RequiredCase{true, Before::LeftEmptyDownwards, false, true},
                    RequiredCase{true, Before::Stored, false, true},
                    RequiredCase{true, Before::Typed, true, false},
                    RequiredCase{false, Before::LeftEmptyDownwards, true, false},
                    RequiredCase{false, Before::Stored, true, false}));

} // namespace
