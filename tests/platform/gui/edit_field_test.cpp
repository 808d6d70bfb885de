/*
 * Drives an EditField with simulated keys, drops and a validation callback, and checks both its
 * shown text and the Value it is bound to through ValueRef. Each test builds a throwaway parent
 * window, binds a local Value, shows and focuses the field, then types with QTest. The bound
 * buffer is checked directly, since the field is expected to write it on every key and not only
 * when it is left. Two parameterised suites cover pictures and leaving keys, and modals().answer
 * pre-answers the message a refused validation raises, so the test does not block.
 */
#include "platform/gui/edit_field.h"
#include "support/modal_answerer.h"

#include "platform/xbase/date.h"

#include <QAccessible>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using gui::EditField;
using gui::EndKey;
using gui::ValueRef;
using xbase::Date;
using xbase::Value;

namespace {

// One row of the typing table: picture and start go to the constructor, keys are typed in order,
// and shown and value are the text and bound value expected afterwards.
struct TypingCase
{
    const char *picture;
    Value start;
    const char *keys; // typed as they are
    // Expected text padded to the picture's or buffer's width, so trailing and leading blanks are
    // part of the check.
    const char *shown;
    Value value;
};

class EditFieldTyping : public testing::TestWithParam<TypingCase>
{
};

TEST_P(EditFieldTyping, TypedTextAndBoundValue)
{
    const TypingCase &c = GetParam();
    QWidget window;
    Value buffer = c.start;
    // The field is parented to window, so Qt deletes it with the window at the end of the test and
    // no delete is needed.
    auto *field = new EditField(ValueRef::of(buffer), QString::fromUtf8(c.picture), &window);
    window.show();
    field->setFocus();
    QTest::keyClicks(field, QString::fromUtf8(c.keys));
    EXPECT_EQ(field->text().toStdString(), std::string(c.shown));
    EXPECT_EQ(field->value(), c.value);
    EXPECT_EQ(buffer, c.value) << "the buffer follows every key";
}

// In "@E" pictures the comma is the decimal separator and the dot groups thousands: typing 1234,5
// in 999,999.99 shows "  1.234,50" right-aligned in ten characters, and a typed dot also acts as
// the decimal key. With an empty picture and a Date value the field shows a dd-mm-yy mask,
// four-digit years included.
const TypingCase kTyping[] = {
    // Numbers: the first digit replaces the value, the decimal key moves to the decimals.
    {"@E 999,999.99", Value(0.0), "1234,5", "  1.234,50", Value(1234.5)},
    {"@E 999,999.99", Value(77.0), "12,35", "     12,35", Value(12.35)},
    {"@E 999,999.99", Value(0.0), "2.5", "      2,50", Value(2.5)},
    {"@E 999", Value(22.0), "4", "  4", Value(4.0)},
    // "@!": upper case as typed, the rest of the buffer kept.
    {"@!", Value("          "), "rossi", "ROSSI     ", Value("ROSSI     ")},
    // "@K": the first printable key clears the whole content.
    {"@K", Value("VIA ROMA  "), "x", "x         ", Value("x         ")},
    {"@K!", Value("AB12      "), "c3", "C3        ", Value("C3        ")},
    // Without K the typing overwrites from the caret.
    {"@!", Value("VIA ROMA  "), "x", "XIA ROMA  ", Value("XIA ROMA  ")},
    // Dates: two-digit years are 2000-2099; a blank date stays empty.
    {"", Value(Date()), "010326", "01-03-26  ", Value(Date::fromYmd(2026, 3, 1))},
    {"", Value(Date()), "15041999", "15-04-1999", Value(Date::fromYmd(1999, 4, 15))},
    {"", Value(Date()), "", "  -  -    ", Value(Date())},
};

INSTANTIATE_TEST_SUITE_P(Pictures, EditFieldTyping, testing::ValuesIn(kTyping));

// End then Left puts the caret on the last character, so the typed x overwrites D instead of being
// appended, and @! makes it X.
TEST(EditField, BackspaceAndArrowsEditInPlace)
{
    QWidget window;
    Value buffer("ABCD");
    auto *field = new EditField(ValueRef::of(buffer), "@!", &window);
    window.show();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClicks(field, "x");
    EXPECT_EQ(buffer, Value("ABCX"));
}

TEST(EditField, PasswordHidesTheTextButKeepsTheValue)
{
    QWidget window;
    Value buffer("          ");
    auto *field = new EditField(ValueRef::of(buffer), "@!", &window);
    // Set before showing; the echo mode hides the text on screen while text() and the buffer keep
    // the real characters.
    field->setPassword(true);
    window.show();
    field->setFocus();
    QTest::keyClicks(field, "segreto");
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(buffer, Value("SEGRETO   "));
    // displayText is the masked string on screen and text the real content, so they differ once
    // anything is typed.
    EXPECT_NE(field->displayText(), field->text());
}

TEST(EditField, DisplayOnlyRefusesTyping)
{
    QWidget window;
    Value buffer("FISSO");
    auto *field = new EditField(ValueRef::of(buffer), "@!", &window);
    // Display-only also takes the field out of the focus chain; keys sent straight to it still
    // leave the buffer untouched.
    field->setDisplayOnly(true);
    window.show();
    QTest::keyClicks(field, "abc");
    EXPECT_EQ(buffer, Value("FISSO"));
    EXPECT_EQ(field->focusPolicy(), Qt::NoFocus);
}

TEST(EditField, DisplayOnlyLooksAndReadsReadOnlyButKeepsABackgroundOfItsOwn)
{
    QWidget window;
    Value buffer("FISSO");
    auto *plain = new EditField(ValueRef::of(buffer), "@!", &window);
    auto *coloured = new EditField(ValueRef::of(buffer), "@!", &window);
    // Colours set before display-only: an own background is expected to survive the switch to
    // display-only.
    coloured->setColours(QColor(0, 0, 128), Qt::white);
    auto *textOnly = new EditField(ValueRef::of(buffer), "@!", &window);
    textOnly->setDisplayOnly(true);
    // The reverse order, with an invalid QColor as background: the text colour applies while the
    // background falls back to the display-only default.
    textOnly->setColours(QColor(128, 0, 0), QColor());
    for (EditField *field : {plain, coloured})
        field->setDisplayOnly(true);
    // A display-only field with no background of its own takes the window colour of the standard
    // palette as its base, so it looks read-only.
    const QPalette standard = QApplication::palette(plain);
    EXPECT_EQ(plain->palette().color(QPalette::Base), standard.color(QPalette::Window));
    EXPECT_EQ(textOnly->palette().color(QPalette::Base), standard.color(QPalette::Window));
    EXPECT_EQ(textOnly->palette().color(QPalette::Text), QColor(128, 0, 0));
    EXPECT_EQ(coloured->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(coloured->palette().color(QPalette::Text), QColor(0, 0, 128));
    for (EditField *field : {plain, coloured, textOnly}) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
        ASSERT_TRUE(accessible);
        EXPECT_TRUE(accessible->state().readOnly);
    }
    // Turning display-only off puts back the standard base colour and clears the accessible
    // read-only state.
    plain->setDisplayOnly(false);
    EXPECT_EQ(plain->palette().color(QPalette::Base), standard.color(QPalette::Base));
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(plain)->state().readOnly);
}

TEST(EditField, RefreshShowsWhatAPickerWroteIntoTheBuffer)
{
    QWidget window;
    Value buffer("     ");
    auto *field = new EditField(ValueRef::of(buffer), "@!", &window);
    buffer = Value("ROSSI");
    // The buffer was written from outside the field; refresh is the call that brings the shown
    // text in line with it.
    field->refresh();
    EXPECT_EQ(field->text(), QString("ROSSI"));
}

TEST(EditField, CaretGoesAfterTheFirstCharacterOfAPrefilledPrompt)
{
    QWidget window;
    Value buffer("R    ");
    auto *field = new EditField(ValueRef::of(buffer), "@!", &window);
    field->setCaretAfterFirst(true);
    window.show();
    // Activating the window and processing events lets the focus-in take effect before typing, so
    // the caret placement has happened.
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QApplication::processEvents();
    // With the caret after R the four keys overwrite the four blanks, giving ROSSI in the
    // five-character buffer.
    QTest::keyClicks(field, "ossi");
    EXPECT_EQ(buffer, Value("ROSSI"));
}

struct LeaveCase
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    EndKey expected;
};

class EditFieldLeaving : public testing::TestWithParam<LeaveCase>
{
};

TEST_P(EditFieldLeaving, ReportsTheKeyThatLeftIt)
{
    const LeaveCase &c = GetParam();
    QWidget window;
    Value buffer("      ");
    auto *field = new EditField(ValueRef::of(buffer), "@!", &window);
    EndKey seenByValid = EndKey::None;
    // The callback reads endKey while it runs, so the field must record the leaving key before
    // calling validation.
    field->setValid([&](EditField &f) {
        seenByValid = f.endKey();
        return true;
    });
    EndKey left = EndKey::None;
    QObject::connect(field, &EditField::left, [&](EndKey key) { left = key; });
    window.show();
    field->setFocus();
    QTest::keyClick(field, c.key, c.modifiers);
    EXPECT_EQ(seenByValid, c.expected) << "the validation knows the key while it runs";
    EXPECT_EQ(left, c.expected);
    EXPECT_EQ(field->endKey(), c.expected);
}

// Return and keypad Enter map to the same EndKey; Backtab arrives with Shift as a real keyboard
// sends it.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditFieldLeaving,
    testing::Values(LeaveCase{Qt::Key_Return, {}, EndKey::Enter},
                    LeaveCase{Qt::Key_Enter, Qt::KeypadModifier, EndKey::Enter},
                    LeaveCase{Qt::Key_Tab, {}, EndKey::Tab},
                    LeaveCase{Qt::Key_Backtab, Qt::ShiftModifier, EndKey::BackTab},
                    LeaveCase{Qt::Key_Up, {}, EndKey::Up},
                    LeaveCase{Qt::Key_Down, {}, EndKey::Down}));

TEST(EditField, FailedValidationKeepsTheFieldFromBeingLeft)
{
    QWidget window;
    Value buffer("   ");
    auto *field = new EditField(ValueRef::of(buffer), "@!", &window);
    // Refuses a value that is blank after trimming, returning only a bool with no message of its
    // own.
    field->setValid([](EditField &f) { return !f.value().text().trimmed().isEmpty(); });
    int leftCount = 0;
    QObject::connect(field, &EditField::left, [&] { ++leftCount; });
    window.show();
    field->setFocus();
    SeenBox told;
    // Answers the next modal with OK and records its text in told, so the refusal does not block
    // the test.
    modals().answer("OK", &told);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(leftCount, 0);
    EXPECT_EQ(told.text, "Il campo va compilato.") << "a refusal with no word of its own is told";
    // A typed over the blanks makes the value non-empty, so the second Return passes validation
    // and left fires once.
    QTest::keyClicks(field, "A");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(leftCount, 1);
}

TEST(EditField, ANumberRefusedByItsCheckIsReplacedByTheNextTyping)
{
    // A rate of 150 refused: typing 15 gives 15, not digits refused after the old ones.
    QWidget window;
    Value rate(0.0);
    auto *field = new EditField(ValueRef::of(rate), "999.99", &window);
    field->setValid([](EditField &f) { return f.value().number() <= 100; });
    window.show();
    field->setFocus();
    SeenBox told;
    modals().answer("OK", &told);
    QTest::keyClicks(field, "150");
    QTest::keyClick(field, Qt::Key_Tab);
    // The refused value stays in the buffer; the check only keeps the field from being left.
    ASSERT_EQ(rate, Value(150.0));
    EXPECT_EQ(told.text, QString::fromUtf8("Il valore del campo non è ammesso."));
    // The next digits replace the whole number, as the first digit of any typing does, giving 15.
    QTest::keyClicks(field, "15");
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(rate, Value(15.0));
}

TEST(EditField, TextDroppedOnItIsRefusedNotShownWithoutBeingStored)
{
    // Text dragged from another program would bypass the picture and the length check, and
    // would show in the field while the record kept what was there before.
    QWidget window;
    Value name("          ");
    auto *field = new EditField(ValueRef::of(name), "@!", &window);
    window.show();
    field->setFocus();
    QTest::keyClicks(field, "bianchi");
    const QString shownBefore = field->text();
    QMimeData dragged;
    dragged.setText(QStringLiteral("rossi mario srl, via roma 1"));
    const QPointF at = field->rect().center();
    // Qt delivers move and drop events only after an accepted enter, so refusing here is what
    // keeps the text out.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QApplication::sendEvent(field, &enter);
    EXPECT_FALSE(enter.isAccepted()) << "the drag is refused as it enters";
    // The drop is still sent straight to the field, to check the field ignores it even without an
    // accepted enter.
    QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QApplication::sendEvent(field, &drop);
    EXPECT_EQ(field->text(), shownBefore);
    // Upper-cased by @! and padded to the buffer's ten characters.
    EXPECT_EQ(name, Value("BIANCHI   "));
}

} // namespace
