/*
 * Exercises gui::Dialog's keyboard, focus and validation rules through QTest key and mouse events:
 * Enter, Tab and arrows, field checks that keep the focus on refusal and report it in a message
 * box, buttons that check pending fields first, date entry, when-conditions, the busy state during
 * a button's action, layout units, and the focus coming back after a modal window. Each fixture
 * builds a dialog in SetUp or open(), shows and activates it and gives a field the focus before a
 * test types. Tests then read the focus widget, counters bumped by button actions and validation
 * lambdas, and the message boxes recorded by modals(). modals() is shared across tests, so a test
 * that lets a box appear registers an answer first, and tests that count boxes either expect an
 * exact size or compare against a baseline. Parameterised suites give each case a PrintTo so
 * failures read as sentences.
 */
#include "platform/gui/dialog.h"

#include "platform/gui/array_source.h"
#include "platform/gui/check_box.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/folder.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/grid.h"
#include "platform/gui/layout.h"
#include "platform/gui/list_dialog.h"
#include "platform/gui/message_box.h"
#include "platform/gui/radio_menu.h"
#include "platform/xbase/date.h"
#include "support/date_entry.h"
#include "support/focus_walk.h"
#include "support/modal_answerer.h"

#include "counting_source.h"

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <optional>

#include <gtest/gtest.h>

using gui::Dialog;
using gui::EditField;
using gui::EndKey;
using gui::ValueRef;
using xbase::Value;

namespace {

// A small prompt: two edit fields and a default "&CONFERMA" button, run modelessly so the
// test can type into it.
class PromptFixture : public testing::Test
{
protected:
    // Controls are added in tab order, name before town, and the focus ring test below shows that
    // Tab follows the order of add.
    void SetUp() override
    {
        // Every geometry given to add and addButton is in dialog units derived from this font, so
        // a different font moves every control.
        dialog = std::make_unique<Dialog>(nullptr, gui::FontRegistry::font("Arial", 20));
        first = dialog->add(new EditField(ValueRef::of(name), "@!"), 1, 5, 120, 12);
        second = dialog->add(new EditField(ValueRef::of(town), "@!"), 2, 5, 120, 12);
        // The trailing true makes this the default button, the one that Enter on the last field
        // presses.
        confirm = dialog->addButton(
            "&CONFERMA", 3.2, 7, 37, 14,
            [this] {
                ++confirmed;
                // closeAccepted makes result() report QDialog::Accepted, which the Enter test
                // checks.
                dialog->closeAccepted();
            },
            true);
        // The extra true marks the exit button: AnExitButtonChecksNothing shows that its Alt+A
        // shortcut closes the dialog without running any field check.
        dialog->addButton(
            "&ANNULLA", 3.2, 16, 37, 14, [this] { dialog->reject(); }, false, true);
        dialog->setExtent(0, 0, 10, 45);
        dialog->show();
        // Activating the window and settling events here means the first key a test sends already
        // lands in the first field.
        QApplication::setActiveWindow(dialog.get());
        first->setFocus();
        QApplication::processEvents();
    }

    // A ten-space buffer fixes the field width: typing "rossi" under the "@!" picture leaves
    // "ROSSI     ", upper-cased and padded to ten, as the Enter test expects.
    Value name{"          "};
    Value town{"          "};
    std::unique_ptr<Dialog> dialog;
    EditField *first = nullptr;
    EditField *second = nullptr;
    QPushButton *confirm = nullptr;
    // Incremented only by the "&CONFERMA" action, so it counts real presses of the default button.
    int confirmed = 0;
};

// Enter on a field that is not the last only moves on; only Enter on the last field presses the
// default button, once.
TEST_F(PromptFixture, EnterMovesToTheNextFieldThenPressesTheDefaultButton)
{
    QTest::keyClicks(first, "rossi");
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(confirmed, 0);
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(name, Value("ROSSI     "));
}

// The check refuses a blank value. Return, Tab and Down are each refused and each shows one box,
// three in all; once "x" is typed, Down passes and is recorded as the key that left the field.
TEST_F(PromptFixture, FalseValidationKeepsTheFocus)
{
    // Every box is answered "OK" so none of the three refusals stops the test.
    modals().answerEveryBox("OK");
    first->setValid([](EditField &f) { return !f.value().text().trimmed().isEmpty(); });
    // Polls with QTest::qWaitFor instead of reading the focus once, so the check also holds when
    // the focus comes back later in the event loop.
    auto keyboardIn = [](QWidget *control) {
        return QTest::qWaitFor([control] { return QApplication::focusWidget() == control; });
    };
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(keyboardIn(first));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(keyboardIn(first));
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_TRUE(keyboardIn(first));
    EXPECT_EQ(modals().seen.size(), 3u) << "each refusal is told";
    QTest::keyClicks(first, "x");
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_TRUE(keyboardIn(second));
    EXPECT_EQ(dialog->lastEndKey(), EndKey::Down);
}

// A click on the second field still runs the first field's check, once, with EndKey::Click as the
// way out, and a refusal brings the focus back to the first field.
TEST_F(PromptFixture, ClickElsewhereRunsTheValidationAndKeepsTheFocusOnFalse)
{
    modals().answerEveryBox("OK");
    int checks = 0;
    first->setValid([&](EditField &f) {
        ++checks;
        EXPECT_EQ(f.endKey(), EndKey::Click);
        return false;
    });
    QTest::mouseClick(second, Qt::LeftButton);
    // Waits up to two seconds, since the focus returns to the first field only after the box is
    // answered.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == first; }, 2000));
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(modals().seen.size(), 1u);
}

// A check that refuses without a word of its own keeps the keyboard in its field: the user is
// told so in a message that names the field and stays until answered, whichever way the field
// was left (a click on another field or a button that stayed without effect, keys), so that
// what is typed next never lands in the field unawares.
enum class Leave { Tab, Enter, ClickOnAnotherField, ButtonShortcut };

// One way of leaving a refused field: the text typed, how the field is left, and the message text
// expected to name it.
struct SilentRefusalCase
{
    const char *typed;
    Leave leave;
    const char *told;
};

// The names are indexed by int(c.leave), so their order must match the enumerators of Leave.
void PrintTo(const SilentRefusalCase &c, std::ostream *out)
{
    static const char *const names[] = {"Tab", "Enter", "a click on another field",
                                        "the button's shortcut"};
    *out << '"' << c.typed << "\" left by " << names[int(c.leave)];
}

class SilentRefusal : public PromptFixture, public testing::WithParamInterface<SilentRefusalCase>
{
};

// The check passes only text that starts with "OK", so both the empty field and "x" are refused,
// and the test reads the box that appeared.
TEST_P(SilentRefusal, IsToldInAMessageNamingTheField)
{
    const SilentRefusalCase c = GetParam();
    // The expected messages quote this accessible name, so changing it changes every expected text
    // in the instantiation below.
    first->setAccessibleName("NOMINATIVO");
    int checks = 0;
    first->setValid([&](EditField &f) {
        ++checks;
        return f.value().text().startsWith(u"OK");
    });
    SeenBox told;
    // Answers the next box "OK" and records its caption, text and whether it was shown in told.
    modals().answer("OK", &told);
    QTest::keyClicks(first, c.typed);
    switch (c.leave) {
    case Leave::Tab:
        QTest::keyClick(first, Qt::Key_Tab);
        break;
    case Leave::Enter:
        QTest::keyClick(first, Qt::Key_Return);
        break;
    case Leave::ClickOnAnotherField:
        QTest::mouseClick(second, Qt::LeftButton);
        break;
    case Leave::ButtonShortcut:
        // Alt+C is the shortcut of "&CONFERMA"; the refused field must stop that press, so
        // confirmed stays 0.
        QTest::keyClick(first, Qt::Key_C, Qt::AltModifier);
        break;
    }
    // ASSERT stops the test here, since every later expectation depends on a box having appeared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.shown; }, 3000)) << "a refusal is never silent";
    EXPECT_EQ(told.caption, "Controllo Campo");
    EXPECT_EQ(told.text, QString::fromUtf8(c.told));
    // Exactly one check per way of leaving: no second check before or after the box.
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == first; }, 2000));
    EXPECT_EQ(confirmed, 0);
    // Answered, the keys go where the user is now told they go: the field refused.
    QTest::keyClicks(QApplication::focusWidget(), "K");
    EXPECT_TRUE(first->value().text().contains(u'K'));
    // The second field is still blank, so nothing typed after the refusal reached it.
    EXPECT_EQ(town.text().trimmed(), "");
}

// An empty field gets the "va compilato" text and a refused non-empty value gets the "non è
// ammesso" text; Enter and the button shortcut are tried only with "x".
INSTANTIATE_TEST_SUITE_P(
    EveryWayOfLeaving, SilentRefusal,
    testing::Values(
        SilentRefusalCase{"", Leave::Tab, "Il campo \"NOMINATIVO\" va compilato."},
        SilentRefusalCase{"", Leave::ClickOnAnotherField, "Il campo \"NOMINATIVO\" va compilato."},
        SilentRefusalCase{"x", Leave::Enter, "Il valore del campo \"NOMINATIVO\" non è ammesso."},
        SilentRefusalCase{"x", Leave::ClickOnAnotherField,
                          "Il valore del campo \"NOMINATIVO\" non è ammesso."},
        SilentRefusalCase{"x", Leave::ButtonShortcut,
                          "Il valore del campo \"NOMINATIVO\" non è ammesso."}));

// A check that shows its own msgStop and returns false is still a refusal, but the dialog adds no
// message of its own.
TEST_F(PromptFixture, ACheckThatToldItsOwnReasonGetsNoSecondMessage)
{
    SeenBox told;
    modals().answer("OK", &told);
    first->setValid([this](EditField &) {
        gui::msgStop(QStringLiteral("Codice inesistente."), QStringLiteral("Controllo"),
                     dialog.get());
        return false;
    });
    QTest::keyClicks(first, "x");
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.shown; }, 2000));
    // Lets any second box the dialog might queue appear before the box count is taken.
    QApplication::processEvents();
    // pending() stays true because the value was refused, so the next attempt checks it again.
    EXPECT_TRUE(first->pending()) << "still refused";
    EXPECT_EQ(modals().seen.size(), 1u) << "told once, by the check's own message";
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// However a button is pressed, the field typed into is checked first, as leaving it would.
enum class Press { Shortcut, Click, EnterOnTheLastField, EnterOnTheButton };

// One way of pressing "&CONFERMA" and whether the check on the typed field passes.
struct PressCase
{
    Press press;
    bool valid;
};

// The names are indexed by int(c.press), so their order must match the enumerators of Press.
void PrintTo(const PressCase &c, std::ostream *out)
{
    static const char *const names[] = {"shortcut", "click", "Enter on the last field",
                                        "Enter on the button"};
    *out << names[int(c.press)] << (c.valid ? ", valid" : ", refused");
}

class PendingCheck : public PromptFixture, public testing::WithParamInterface<PressCase>
{
protected:
    // Presses "&CONFERMA" and waits until it acted or the check ran.
    void pressConfirm(Press press, const int &checks)
    {
        // Shortcut sends Alt+C to the focused field; Click uses the mouse; EnterOnTheLastField
        // types Return in the second field; EnterOnTheButton moves the focus onto the button
        // without leaving the field through its check, then presses Return there.
        switch (press) {
        case Press::Shortcut:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
            break;
        case Press::Click:
            QTest::mouseClick(confirm, Qt::LeftButton);
            break;
        case Press::EnterOnTheLastField:
            QTest::keyClick(second, Qt::Key_Return);
            break;
        case Press::EnterOnTheButton:
            confirm->setFocus(Qt::ShortcutFocusReason); // as a shortcut would, unchecked
            QTest::keyClick(confirm, Qt::Key_Return);
            break;
        }
        // A shortcut presses its button after a short animation.
        (void)QTest::qWaitFor([&] { return confirmed > 0 || checks > 0; }, 2000);
    }
};

// However the button is pressed, the typed field's check runs exactly once before the action; on
// refusal the focus returns to that field, the dialog stays open, the field is still pending and
// one box reports it.
TEST_P(PendingCheck, RunsBeforeTheButtonActsAndKeepsTheFocusOnFalse)
{
    const PressCase c = GetParam();
    modals().answerEveryBox("OK");
    int checks = 0;
    // Enter in the first field would only move on to the second, so the EnterOnTheLastField case
    // types into the second field, where Enter presses the default button.
    EditField *typed = c.press == Press::EnterOnTheLastField ? second : first;
    typed->setValid([&](EditField &) {
        ++checks;
        return c.valid;
    });
    typed->setFocus();
    QTest::keyClicks(typed, "x");
    // Typing without leaving leaves the value unchecked, which is what each press must deal with.
    ASSERT_TRUE(typed->pending());
    pressConfirm(c.press, checks);
    EXPECT_EQ(checks, 1) << "asked once, before the button";
    // The action runs only when the check passes: 1 for valid cases, 0 for refused ones.
    EXPECT_EQ(confirmed, c.valid ? 1 : 0);
    if (!c.valid) {
        EXPECT_TRUE(QTest::qWaitFor([typed] { return QApplication::focusWidget() == typed; }));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(typed->pending());
        EXPECT_EQ(modals().seen.size(), 1u) << "the refusal is told";
    }
}

// Each of the four presses is tried with a check that passes and one that refuses, eight cases in
// all.
INSTANTIATE_TEST_SUITE_P(EveryWayOfPressing, PendingCheck,
                         testing::Values(PressCase{Press::Shortcut, false},
                                         PressCase{Press::Shortcut, true},
                                         PressCase{Press::Click, false},
                                         PressCase{Press::Click, true},
                                         PressCase{Press::EnterOnTheLastField, false},
                                         PressCase{Press::EnterOnTheLastField, true},
                                         PressCase{Press::EnterOnTheButton, false},
                                         PressCase{Press::EnterOnTheButton, true}));

// A value checked and passed on Tab is not checked again by Alt+C, so the count stays at 1 after
// the press.
TEST_F(PromptFixture, AValueCheckedOnLeavingIsNotAskedAgainByTheButton)
{
    int checks = 0;
    first->setValid([&](EditField &) {
        ++checks;
        return true;
    });
    QTest::keyClicks(first, "rossi");
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_EQ(checks, 1);
    QTest::keyClick(second, Qt::Key_C, Qt::AltModifier);
    // The shortcut presses its button after a short delay, so this waits up to a second before
    // counting.
    EXPECT_TRUE(QTest::qWaitFor([this] { return confirmed > 0; }, 1000));
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(checks, 1);
}

// Alt+A presses "&ANNULLA", the exit button: the dialog hides even though the typed value's check
// would refuse, and the check never runs.
TEST_F(PromptFixture, AnExitButtonChecksNothing)
{
    int checks = 0;
    first->setValid([&](EditField &) {
        ++checks;
        return false;
    });
    QTest::keyClicks(first, "x");
    QTest::keyClick(first, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !dialog->isVisible(); }, 1000));
    EXPECT_EQ(checks, 0);
}

// A record dialog: two fields, a grid that only moves, a check box and the buttons "&SALVA"
// and "&ESCI", none of them the default: Enter acts only on the button that has the keyboard.
class RecordFixture : public testing::Test
{
protected:
    // Object names are how the focus helpers and controlName identify controls in the expected
    // lists; the buttons show up there as "SALVA" and "ESCI".
    void SetUp() override
    {
        dialog = std::make_unique<Dialog>(nullptr, gui::FontRegistry::font("Arial", 20));
        name = dialog->add(new EditField(ValueRef::of(nameValue), "@!"), 1, 5, 120, 12);
        name->setObjectName("name");
        town = dialog->add(new EditField(ValueRef::of(townValue), "@!"), 2, 5, 120, 12);
        town->setObjectName("town");
        // A grid with one column, "Riga", whose cell text is the current row of rows as a number.
        grid = dialog->add(
            new gui::Grid(rows, {{"Riga", [this] { return QString::number(rows.row()); }}}), 3.5, 1,
            200, 60);
        grid->setObjectName("grid");
        flag = dialog->add(new gui::CheckBox("FATTO", ValueRef::of(done)), 9, 1, 80, 12);
        flag->setObjectName("flag");
        // No default flag here, so Enter presses "&SALVA" only when the button itself has the
        // keyboard.
        save = dialog->addButton("&SALVA", 11, 1, 52, 18, [this] { ++saves; });
        dialog->addButton(
            "&ESCI", 11, 10, 52, 18, [this] { dialog->closeAccepted(); }, false, true);
        dialog->setExtent(0, 0, 16, 50);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        name->setFocus();
        // An ASSERT in SetUp returns from SetUp and fails the test, so no test body runs without
        // the keyboard in the name field.
        ASSERT_TRUE(QTest::qWaitFor([this] { return name->hasFocus(); }));
    }

    Value nameValue{"          "};
    Value townValue{"          "};
    // A logical value bound to the check box; RecordEnter checks it is still false, so Enter never
    // toggles the box.
    Value done{false};
    gui::ArraySource rows{[] { return 5; }};
    std::unique_ptr<Dialog> dialog;
    EditField *name = nullptr;
    EditField *town = nullptr;
    gui::Grid *grid = nullptr;
    gui::CheckBox *flag = nullptr;
    QPushButton *save = nullptr;
    // Incremented by "&SALVA", which neither closes nor hides the dialog.
    int saves = 0;
};

// From the name field, Tab visits every control in the order added and wraps back to name;
// Shift+Tab gives the same ring reversed; a disabled control drops out of the ring; and no button
// is pressed along the way.
TEST_F(RecordFixture, TabAndShiftTabGoRoundEveryControlInTheDialogsOrder)
{
    const QStringList forwards = focusRing();
    EXPECT_EQ(forwards, (QStringList{"town", "grid", "flag", "SALVA", "ESCI", "name"}));
    EXPECT_EQ(focusRing(true), reversedRing(forwards));
    flag->setEnabled(false);
    EXPECT_EQ(focusRing(), (QStringList{"town", "grid", "SALVA", "ESCI", "name"}))
        << "a control that takes no input is passed by";
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(dialog->isVisible());
}

struct EnterCase
{
    const char *from;  // the control that has the keyboard
    int saves;         // SALVA pressed after the Enter
    const char *after; // the control that has it afterwards
};

// Only the starting control is printed; the expected outcome is read from the case itself.
void PrintTo(const EnterCase &c, std::ostream *out)
{
    *out << "Enter on " << c.from;
}

class RecordEnter : public RecordFixture, public testing::WithParamInterface<EnterCase>
{
};

// Enter in an edit field moves to the next control, Enter on the grid or the check box stays put
// and does nothing, and only Enter on "&SALVA" presses it; the dialog stays open every time.
TEST_P(RecordEnter, ActsOnlyOnWhatHasTheKeyboard)
{
    const EnterCase c = GetParam();
    const QString from = QString::fromLatin1(c.from);
    // The grid takes the keyboard through its view widget, so that is where Return is sent.
    QWidget *start = from == "name"   ? static_cast<QWidget *>(name)
                     : from == "town" ? town
                     : from == "grid" ? grid->view()
                     : from == "flag" ? flag
                                      : static_cast<QWidget *>(save);
    ASSERT_TRUE(keyboardTo(start));
    QTest::keyClick(start, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(saves, c.saves);
    EXPECT_EQ(controlName(QApplication::focusWidget()), QString::fromLatin1(c.after));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(done.logical());
}

// name goes on to town, town goes on to the grid, the grid and the flag keep the keyboard, and
// SALVA is pressed once.
INSTANTIATE_TEST_SUITE_P(Gui, RecordEnter,
                         testing::Values(EnterCase{"name", 0, "town"}, EnterCase{"town", 0, "grid"},
                                         EnterCase{"grid", 0, "grid"}, EnterCase{"flag", 0, "flag"},
                                         EnterCase{"SALVA", 1, "SALVA"}));

// With the grid and the check box hidden, Enter on town, now the last field, moves to "&SALVA"
// without pressing it; then Return and Space on the button each press it, two saves in all.
TEST_F(RecordFixture, EnterInTheLastFieldGoesToTheButtonsThenPressesTheOneWithTheKeyboard)
{
    grid->hide();
    flag->hide();
    QTest::keyClicks(name, "rossi");
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(town, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), save);
    EXPECT_EQ(saves, 0);
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    QTest::keyClick(save, Qt::Key_Space);
    EXPECT_EQ(saves, 2);
}

// A dialog with a name, a date (empty, or dated when it opens) as its last field and "&SALVA".
class DateEntry : public testing::Test
{
protected:
    // Builds a fresh dialog on each call, so a test can reopen it in a loop; assigning dialog
    // destroys the previous one once the new one is built.
    void open(const xbase::Date &start)
    {
        // The date field starts from this value: a real date, or a default xbase::Date for an
        // empty field.
        dated = Value(start);
        dialog = std::make_unique<Dialog>(nullptr, gui::FontRegistry::font("Arial", 20));
        dialog->add(new EditField(ValueRef::of(name), "@!"), 1, 5, 120, 12);
        // An empty picture, unlike the "@!" of the name field.
        date = dialog->add(new EditField(ValueRef::of(dated), {}), 2, 5, 60, 12);
        // The default "&SALVA" copies the date into saved before closing, so saved records both
        // that the button ran and the value it saw.
        save = dialog->addButton(
            "&SALVA", 3.2, 7, 37, 14,
            [this] {
                saved = dated;
                dialog->closeAccepted();
            },
            true);
        dialog->setExtent(0, 0, 10, 45);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
    }

    Value name{"          "};
    Value dated;
    // Empty until "&SALVA" acts; tests use has_value() to tell whether the button ran.
    std::optional<Value> saved;
    std::unique_ptr<Dialog> dialog;
    EditField *date = nullptr;
    QPushButton *save = nullptr;
};

struct DateCase
{
    bool startsDated; // the field opened on a date (its value changes), or empty (it does not)
    TypedDate date;
    DatePress press;
};

// The press is printed by the support header's PrintTo for DatePress.
void PrintTo(const DateCase &c, std::ostream *out)
{
    *out << c.date.shown << (c.startsDated ? " over a date, " : " in an empty field, ");
    PrintTo(c.press, out);
}

class ImpossibleDate : public DateEntry, public testing::WithParamInterface<DateCase>
{
};

// The date field opens on 2026-01-15 or empty; an impossible date typed in it is reported in a
// box, the button does nothing, the focus stays in the date, the text stays as typed and the field
// is still pending.
TEST_P(ImpossibleDate, IsRefusedWithAMessageAndKeptForCorrection)
{
    const DateCase c = GetParam();
    open(c.startsDated ? xbase::Date::fromYmd(2026, 1, 15) : xbase::Date());
    SeenBox told;
    modals().answer("OK", &told);
    typeDateThenPress(date, c.date.typed, c.press, save);
    EXPECT_TRUE(told.shown) << "told where it is typed";
    EXPECT_TRUE(toldImpossibleDate(told, c.date))
        << told.caption.toStdString() << ": " << told.text.toStdString();
    EXPECT_FALSE(saved.has_value()) << "the button did nothing";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), date) << "the focus stays in the date";
    // The expected text is the date as the field shows it, not the raw digits that were typed.
    EXPECT_EQ(date->text(), QString::fromLatin1(c.date.shown)) << "kept as typed";
    EXPECT_TRUE(date->pending()) << "still to be checked by the next press";
}

// Every impossible date is left by Tab in an empty field; then for each press the first impossible
// date is tried in an empty field and the fifth over a dated field, so impossibleDates() must hold
// at least five entries.
std::vector<DateCase> impossibleDateCases()
{
    std::vector<DateCase> cases;
    for (const TypedDate &typed : impossibleDates())
        cases.push_back({false, typed, DatePress::Tab});
    for (DatePress press : everyPress()) {
        cases.push_back({false, impossibleDates()[0], press});
        cases.push_back({true, impossibleDates()[4], press});
    }
    return cases;
}

// ValuesIn takes the vector once, when the suite is registered.
INSTANTIATE_TEST_SUITE_P(EveryWayOfLeaving, ImpossibleDate,
                         testing::ValuesIn(impossibleDateCases()));

// "3112" typed in an empty date is shown as "31-12-    ", day and month filled and the year blank,
// and is reported as incomplete with the caption "Controllo Data".
TEST_F(DateEntry, AHalfTypedDateIsRefusedAsIncomplete)
{
    open(xbase::Date());
    SeenBox told;
    modals().answer("OK", &told);
    typeDateThenPress(date, "3112", DatePress::Click, save);
    EXPECT_EQ(told.caption, "Controllo Data");
    EXPECT_TRUE(told.text.startsWith("La data \"31-12-    \" è incompleta."))
        << told.text.toStdString();
    EXPECT_FALSE(saved.has_value());
    EXPECT_EQ(dialog->focusWidget(), date);
}

// 29022028 is the leap day of 2028, "010326" becomes 2026-03-01, "311299" becomes 2099-12-31, and
// no digits at all give an empty date; each passes with Enter, a click or the shortcut and shows
// no box.
TEST_F(DateEntry, ARealDateATwoDigitYearAndNoDigitsAtAllPass)
{
    struct Case
    {
        const char *typed;
        xbase::Date expected;
    };
    const Case cases[] = {{"29022028", xbase::Date::fromYmd(2028, 2, 29)},
                          {"010326", xbase::Date::fromYmd(2026, 3, 1)},
                          {"311299", xbase::Date::fromYmd(2099, 12, 31)},
                          {"", xbase::Date()}};
    for (const Case &c : cases) {
        for (DatePress press : {DatePress::Enter, DatePress::Click, DatePress::Shortcut}) {
            open(xbase::Date());
            saved.reset();
            // modals().seen keeps every box from earlier tests and loop passes, so this baseline
            // is what "no message" is compared against.
            const std::size_t boxes = modals().seen.size();
            typeDateThenPress(date, c.typed, press, save);
            (void)QTest::qWaitFor([this] { return saved.has_value(); }, 1000);
            ASSERT_TRUE(saved.has_value()) << c.typed;
            EXPECT_EQ(saved->date(), c.expected) << c.typed;
            EXPECT_EQ(modals().seen.size(), boxes) << c.typed << ": no message";
        }
    }
}

// After the refusal, typing "28" from Home over "31-02-2026" replaces the day and gives
// 28-02-2026, which the click on "&SALVA" then saves.
TEST_F(DateEntry, AnImpossibleDateCorrectedIsTaken)
{
    open(xbase::Date());
    modals().answer("OK");
    typeDateThenPress(date, "31022026", DatePress::Tab, save);
    ASSERT_EQ(dialog->focusWidget(), date);
    // Reactivates the dialog after the refusal box so that the keys and the click below reach it.
    QApplication::setActiveWindow(dialog.get());
    QTest::keyClick(date, Qt::Key_Home);
    QTest::keyClicks(date, "28");
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->date(), xbase::Date::fromYmd(2026, 2, 28));
}

// Typing a whole date without Home after the refusal replaces the refused date entirely:
// "15122026" is saved as 2026-12-15.
TEST_F(DateEntry, AnImpossibleDateIsReplacedByTheDateTypedAgain)
{
    open(xbase::Date());
    modals().answer("OK");
    typeDateThenPress(date, "31022026", DatePress::Tab, save);
    ASSERT_EQ(dialog->focusWidget(), date);
    QApplication::setActiveWindow(dialog.get());
    QTest::keyClicks(date, "15122026");
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->date(), xbase::Date::fromYmd(2026, 12, 15));
}

// Up from the second field goes back to the first.
TEST_F(PromptFixture, UpGoesBackToThePreviousField)
{
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// The close check is asked on each Esc: on the first call ++asked gives 1, not greater than 1, so
// the dialog stays; on the second it gives 2 and the dialog closes as Rejected.
TEST_F(PromptFixture, EscPassesThroughTheCloseCheck)
{
    int asked = 0;
    dialog->setCloseCheck([&] { return ++asked > 1; });
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible()) << "the first answer keeps it open";
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// A save asks every field whose value its validation has not passed, typed into or not (a
// required field passed by with the mouse); any other button asks only what was typed.
TEST_F(PromptFixture, ASaveAsksAFieldNeverLeftAndOtherButtonsDoNot)
{
    // Answered "OK" so the refusal box of checkFieldsBeforeSave does not stop the test.
    modals().answerEveryBox("OK");
    int checks = 0;
    bool untouchedWhenAsked = false;
    second->setValid([&](EditField &f) {
        ++checks;
        // Records, while the check runs, whether the dialog reports an untouched field being
        // checked.
        untouchedWhenAsked = Dialog::checkingUntouchedField();
        return !f.value().text().trimmed().isEmpty();
    });
    QTest::keyClicks(first, "rossi");
    // Only the first field was typed into and it has no check, so the plain-button path passes
    // without asking the second field.
    EXPECT_TRUE(dialog->checkPendingFields()) << "a plain button does not ask the untouched field";
    EXPECT_EQ(checks, 0);

    // The save path asks the second field although it was never entered; its blank value is
    // refused.
    EXPECT_FALSE(dialog->checkFieldsBeforeSave());
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(untouchedWhenAsked);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == second; }))
        << "the refused field takes the focus";
    EXPECT_EQ(modals().seen.size(), 1u) << "and says why";

    QTest::keyClicks(second, "roma");
    // Typed into, the second field is asked as leaving it would ask, so untouchedWhenAsked is
    // false this time.
    EXPECT_TRUE(dialog->checkFieldsBeforeSave());
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(untouchedWhenAsked) << "a typed value is asked as leaving asks it";
    EXPECT_FALSE(Dialog::checkingUntouchedField());
    // Once passed, the value is not asked again: the count stays at 2.
    EXPECT_TRUE(dialog->checkFieldsBeforeSave());
    EXPECT_EQ(checks, 2) << "a value passed is not asked again";
}

// A stored record's values count as already checked, so a save does not ask them; once the user
// types into a field, that field is asked again.
TEST_F(PromptFixture, AStoredRecordsValuesAreNotAskedAgainButWhatIsTypedIs)
{
    // The record is set up while the dialog is hidden and shown again afterwards.
    dialog->hide();
    dialog->setShowsStoredRecord(true);
    // town here is the bound Value; refresh() brings the new contents into the second field.
    town = Value("MILANO    ");
    second->refresh();
    int checks = 0;
    second->setValid([&](EditField &) {
        ++checks;
        return true;
    });
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    EXPECT_TRUE(dialog->checkFieldsBeforeSave());
    EXPECT_EQ(checks, 0) << "checked when the record was saved";
    second->setFocus();
    QTest::keyClicks(second, "roma");
    EXPECT_TRUE(dialog->checkFieldsBeforeSave());
    EXPECT_EQ(checks, 1);
}

// Esc closes the dialog without asking a field that was never left, even one whose check would
// refuse.
TEST_F(PromptFixture, EscAsksNoFieldNeverLeft)
{
    int checks = 0;
    second->setValid([&](EditField &) {
        ++checks;
        return false;
    });
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(checks, 0);
}

// A dialog of one field: Tab and Shift+Tab move on to the buttons and back, and coming back
// enters the field again, so the first key replaces its value.
TEST(Dialog, TheOnlyFieldIsLeftByTabAndEnteredAgainByShiftTab)
{
    // A numeric field, picture "9999", bound to 0.0 and given a "&CONFERMA" default and an
    // "&ANNULLA" exit button.
    Dialog dialog(nullptr, gui::FontRegistry::font("Arial", 20));
    Value markUp(0.0);
    auto *field = dialog.add(new EditField(ValueRef::of(markUp), "9999"), 1.6, 16, 90, 12);
    QPushButton *confirm = dialog.addButton(
        "&CONFERMA", 3.2, 7, 45, 14, [&] { dialog.closeAccepted(); }, true);
    dialog.addButton(
        "&ANNULLA", 3.2, 18, 45, 14, [&] { dialog.reject(); }, false, true);
    dialog.setTextExtent(10, 20, 18, 55);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    field->setFocus();
    QTest::keyClicks(field, "3");
    // Tab leaves the only field for the default button.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), confirm);
    // Shift+Tab from the button enters the field again, so the next key replaces its value: "5"
    // typed over "3" leaves 5.0.
    QTest::keyClick(confirm, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(field, "5");
    EXPECT_EQ(markUp, Value(5.0)) << "entered again: 5 replaces 3";
    // Shift+Tab from the field itself leaves it.
    QTest::keyClick(field, Qt::Key_Backtab);
    EXPECT_NE(QApplication::focusWidget(), field);
}

// Unlike the record dialog, which has no default button, here Enter on a check box presses the
// default button once.
TEST(Dialog, EnterOutsideTheFieldsPressesTheDefaultButton)
{
    Dialog dialog;
    Value flag(false);
    auto *check =
        dialog.add(new gui::CheckBox("PREVENTIVO ACCETTATO", ValueRef::of(flag)), 1, 1, 200, 12);
    int pressed = 0;
    dialog.addButton(
        "&CONFERMA", 3, 1, 52, 18, [&] { ++pressed; }, true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
}

// While a button's action runs (here its question is up), nothing the user does reaches the
// dialog: no second press of the button by a click, Enter or Alt+S, no typing, no Esc and no
// close box; the question itself is answered. Then the dialog works as before.
TEST(Dialog, WhileAButtonsActionRunsTheDialogTakesNoInput)
{
    Dialog dialog(nullptr, gui::FontRegistry::font("Arial", 20));
    Value name{"          "};
    auto *field = dialog.add(new EditField(ValueRef::of(name), "@!"), 1, 5, 120, 12);
    int runs = 0;
    std::vector<bool> answers;
    QPushButton *save = dialog.addButton(
        "&SALVA", 3.2, 7, 37, 14,
        [&] {
            ++runs;
            answers.push_back(gui::msgYesNo("Salvare ?", "Prova", &dialog));
        },
        true);
    // The close check always allows closing, so an Esc or close box that got through would hide
    // the dialog and fail the isVisible expectation.
    dialog.setCloseCheck([] { return true; });
    dialog.setExtent(0, 0, 10, 45);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    field->setFocus();

    bool pokedBehind = false;
    QTimer behind;
    // Pokes only once, and only while a QMessageBox is the active modal widget, that is, while the
    // question is up.
    QObject::connect(&behind, &QTimer::timeout, [&] {
        if (pokedBehind || !qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            return;
        pokedBehind = true;
        EXPECT_TRUE(dialog.busy());
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::keyClick(save, Qt::Key_Return);
        QTest::keyClick(&dialog, Qt::Key_S, Qt::AltModifier);
        QTest::keyClicks(field, "abc");
        QTest::keyClick(field, Qt::Key_Escape);
        dialog.windowHandle()->close();
    });
    behind.start(10);
    // Every question is answered "Sì" once the user has pressed behind it.
    QTimer answer;
    // pokedBehind stays true and this timer keeps running, so the question asked by the second
    // save at the end is answered "Sì" as well.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && pokedBehind)
            box->button(QMessageBox::Yes)->click();
    });
    answer.start(10);
    save->click();
    // A press by Alt+S could come later from a timer, so this waits before counting runs.
    QTest::qWait(150); // Alt+S would press the button from a timer of its own
    EXPECT_TRUE(pokedBehind);
    EXPECT_EQ(runs, 1);
    // One run and one answer prove that none of the pokes pressed the button again.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(field->text().trimmed(), QString());
    EXPECT_TRUE(dialog.isVisible());
    // busy() is true only while the action ran, as the behind timer checked.
    EXPECT_FALSE(dialog.busy());

    // Afterwards the dialog takes the user's input again.
    QTest::keyClicks(field, "abc");
    // "abc" under the "@!" picture reads back as "ABC".
    EXPECT_EQ(field->text().trimmed(), QStringLiteral("ABC"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
}

// setWhen ties the second field's enabled state to a predicate that is asked again after every
// change to the first field.
TEST(Dialog, WhenConditionsFollowEveryChange)
{
    // The carrier field is enabled only while the means of transport is "V".
    Dialog dialog;
    Value means(" ");
    Value carrier("          ");
    auto *meansField = dialog.add(new EditField(ValueRef::of(means), "@!"), 1, 1, 20, 12);
    auto *carrierField = dialog.add(new EditField(ValueRef::of(carrier), "@!"), 2, 1, 120, 12);
    dialog.setWhen(carrierField, [&] { return means.text() == "V"; });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    meansField->setFocus();
    EXPECT_FALSE(carrierField->isEnabled());
    // "v" is stored upper-cased as "V" by the "@!" picture, so the predicate turns true.
    QTest::keyClicks(meansField, "v");
    EXPECT_TRUE(carrierField->isEnabled());
    QTest::keyClick(meansField, Qt::Key_Backspace);
    // Backspace clears the one-character buffer and "m" becomes "M", so the carrier field is
    // disabled again.
    QTest::keyClicks(meansField, "m");
    EXPECT_FALSE(carrierField->isEnabled());
}

TEST(Dialog, RadioChoiceDrivesWhenConditions)
{
    // The choice 1.0 checks the first item; the year field is enabled only while the choice is 2.
    Dialog dialog;
    Value choice(1.0);
    Value year(2026.0);
    gui::RadioMenu menu(ValueRef::of(choice));
    dialog.add(menu.addItem("Fino ad oggi", &dialog), 1, 1, 100, 12);
    dialog.add(menu.addItem("Movimenti di", &dialog), 2, 1, 100, 12);
    auto *yearField = dialog.add(new EditField(ValueRef::of(year), "@E 9999"), 2, 12, 40, 12);
    // refreshWhens runs on the menu's changed signal, so a new choice re-asks the when-conditions.
    QObject::connect(&menu, &gui::RadioMenu::changed, &dialog, &Dialog::refreshWhens);
    dialog.setWhen(yearField, [&] { return choice.number() == 2; });
    dialog.show();
    EXPECT_FALSE(yearField->isEnabled());
    // Clicks six pixels in from the left, at half height, on the second item.
    QTest::mouseClick(menu.button(2), Qt::LeftButton, {}, QPoint(6, menu.button(2)->height() / 2));
    EXPECT_EQ(choice, Value(2.0));
    EXPECT_TRUE(yearField->isEnabled());

    // A screen reader toggles a button without clicking it: the choice follows all the same.
    QAccessibleInterface *first = QAccessible::queryAccessibleInterface(menu.button(1));
    ASSERT_TRUE(first && first->actionInterface());
    ASSERT_TRUE(first->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
    first->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(menu.button(1)->isChecked());
    EXPECT_EQ(choice, Value(1.0));
    EXPECT_FALSE(yearField->isEnabled());

    // Reading the value back checks its button and tells no change.
    choice = Value(2.0);
    // refresh() checks the button matching the value but emits no change, so the year field keeps
    // its old state until the caller refreshes it.
    menu.refresh();
    EXPECT_TRUE(menu.button(2)->isChecked());
    EXPECT_FALSE(yearField->isEnabled()) << "the caller refreshes what depends on it";
}

TEST(Layout, LabelAndFieldRowsAreExact)
{
    // Exact values: SAY_R(1.2) is 1.65, GET_R(r) is 1.15 * r + 0.5, so GET_R(0.15) = 0.1725 + 0.5
    // = 0.6725, BRW_COL(40, 1000) is 400 and DLG_COL(50) is 512.
    EXPECT_DOUBLE_EQ(gui::SAY_R(1.2), 1.65);
    EXPECT_DOUBLE_EQ(gui::GET_R(1.3), 1.15 * 1.3 + 0.5);
    EXPECT_DOUBLE_EQ(gui::GET_R(0.15), 0.6725);
    EXPECT_DOUBLE_EQ(gui::BRW_COL(40, 1000), 400);
    EXPECT_DOUBLE_EQ(gui::DLG_COL(50), 512);
}

TEST(DialogUnits, ScaleWithTheContainersFont)
{
    // The same family at 16 and 22 points: the larger font must give larger rows, columns and
    // sizes.
    const gui::DialogUnits small = gui::DialogUnits::forFont(gui::FontRegistry::font("Arial", 16));
    const gui::DialogUnits large = gui::DialogUnits::forFont(gui::FontRegistry::font("Arial", 22));
    EXPECT_GT(large.rowPixels(), small.rowPixels());
    EXPECT_GT(large.columnPixels(), small.columnPixels());
    EXPECT_GT(large.size(120.0), small.size(120.0));
    // A row is 1.15 field rows, the same factor as GET_R's slope above.
    EXPECT_NEAR(small.rowPixels() / small.fieldRowPixels(), 1.15, 1e-9);
    // Rows are fractional: 1.6 rows is 1.6 times one row.
    EXPECT_NEAR(small.y(1.6), 1.6 * small.rowPixels(), 0.5);
}

class LabelAndField : public testing::TestWithParam<double>
{
};

// The register dialogs' convention: label at SAY_R(r), field at GET_R(r + 0.1). Down the whole
// dialog each label stays level with its field.
TEST_P(LabelAndField, LineUpOnEveryLogicalRow)
{
    // The label uses the shared Say font and the field the shared Get font, as in the register
    // dialogs.
    const double r = GetParam();
    Dialog dialog(nullptr, gui::FontRegistry::shared(gui::SharedFont::Say));
    Value buffer("    ");
    auto *label = dialog.add(new QLabel("CODICE"), gui::SAY_R(r), 0.5, 75, gui::SAY_H);
    auto *field = new EditField(ValueRef::of(buffer), "@!");
    field->setFont(gui::FontRegistry::shared(gui::SharedFont::Get));
    dialog.add(field, gui::GET_R(r + 0.1), 10, 280, gui::GET_H);
    // The label's and field's vertical centres may differ by at most 0.35 of a line; the field
    // must be at least as tall as its font, and the label must end before the field starts.
    const double line = dialog.units().linePixels();
    EXPECT_LE(std::abs(label->geometry().center().y() - field->geometry().center().y()),
              0.35 * line)
        << "row " << r;
    EXPECT_GE(field->height(), QFontMetrics(field->font()).height());
    EXPECT_LT(label->geometry().right(), field->geometry().left());
}

// Rows from 0.2 to 10.3, covering the top, middle and bottom of a register dialog.
INSTANTIATE_TEST_SUITE_P(RegisterRows, LabelAndField,
                         testing::Values(0.2, 1.2, 2.2, 3.5, 5.2, 7.2, 9.2, 10.3));

// The prompt's label, edit and two buttons must not overlap one another, and the edit and the
// cancel button must fit inside the dialog after setExtent sizes it.
TEST(DialogUnits, PromptControlsDoNotOverlap)
{
    // The search prompt: bitmap 48x48 at row 1 col 1, edit 120x12 at row 1.6 col 5, buttons
    // 37x14 at row 2.2 cols 7 and 16; the label 250x10 at row 0.5 col 7; text rows 10-18 and
    // columns 20-63.
    Dialog dialog(nullptr, gui::FontRegistry::font("Arial", 20));
    Value text("R    ");
    auto *label = dialog.add(new QLabel("Nominativo da ricercare:"), 0.5, 7, 250, 10);
    auto *edit = dialog.add(new EditField(ValueRef::of(text), "@!"), 1.6, 5, 120, 12);
    QFont buttons = gui::FontRegistry::font("Arial", 16);
    auto *search = new QPushButton("&CERCA");
    search->setFont(buttons);
    dialog.add(search, 2.2, 7, 37, 14);
    auto *cancel = new QPushButton("&ANNULLA");
    cancel->setFont(buttons);
    dialog.add(cancel, 2.2, 16, 37, 14);
    dialog.setExtent(10, 20, 18, 63);
    EXPECT_FALSE(label->geometry().intersects(edit->geometry()));
    EXPECT_FALSE(edit->geometry().intersects(search->geometry()));
    EXPECT_FALSE(search->geometry().intersects(cancel->geometry()));
    EXPECT_LE(cancel->geometry().right(), dialog.width());
    EXPECT_LE(cancel->geometry().bottom(), dialog.height());
    EXPECT_LE(edit->geometry().right(), dialog.width());
}

} // namespace

namespace {

// A button placed at row 11.2 lies wholly below the 370 x 192 folder placed at row 0.2, and it is
// tall enough for its button font.
TEST(DialogLayout, ButtonsBelowAFolderClearIt)
{
    // The register dialogs: a 370 x 192 folder, buttons "below the folder" at row 11.2.
    Dialog dialog;
    auto *folder =
        dialog.add(new gui::Folder({" Anagrafica Cliente ", " Annotazioni "}), 0.2, 1, 370, 192);
    auto *button = new QPushButton("&SALVA");
    button->setFont(gui::FontRegistry::shared(gui::SharedFont::Button));
    dialog.add(button, 11.2, 1.5, 52, 18);
    EXPECT_GT(button->geometry().top(), folder->geometry().bottom());
    EXPECT_GE(button->height(), QFontMetrics(button->font()).height());
}

} // namespace

namespace {

// Presses through the accessibility press action, so the mouse pointer is not moved; an ASSERT
// here returns only from this helper, not from the calling test.
void pressAccessibly(QAbstractButton *button)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// A modal window over the window being typed in, and how the user closes it.
struct ModalClosing
{
    // Used as the test name by the suite's name generator, so it must be a valid gtest name:
    // letters, digits and underscores only.
    const char *name;
    bool parented; // a child of that window, or of none (opened over the active window)
    // Opens the modal window over the given parent, or over none, and closes it.
    std::function<void(QWidget *parent)> run;
};

void PrintTo(const ModalClosing &closing, std::ostream *out)
{
    *out << closing.name;
}

// A prompt with a field, "&CONFERMA" and an exit button; close answers it.
void runPrompt(QWidget *parent, std::function<void(Dialog &, QPushButton *, QPushButton *)> close)
{
    // exec() below runs its own event loop and returns only when the prompt is finished, so close
    // must end it.
    Dialog prompt(parent, gui::FontRegistry::font("Arial", 20));
    Value code{"     "};
    prompt.add(new EditField(ValueRef::of(code), "@!"), 1, 5, 60, 12);
    QPushButton *confirm = prompt.addButton(
        "&CONFERMA", 3.2, 7, 37, 14, [&prompt] { prompt.closeAccepted(); }, true);
    QPushButton *exit = prompt.addButton(
        "&ESCI", 3.2, 16, 37, 14, [&prompt] { prompt.reject(); }, false, true);
    prompt.setExtent(0, 0, 10, 45);
    // Hands close to modals().then, which receives the modal widget; the callback is handed the
    // prompt's own buttons.
    modals().then([&](QWidget &) { close(prompt, confirm, exit); });
    prompt.exec();
}

class KeyboardAfterAModal : public testing::TestWithParam<ModalClosing>
{
};

// However a modal window closes (a screen reader's press leaves the pointer anywhere, a key
// leaves it where it was), the window below has the keyboard again, in the field that had it.
TEST_P(KeyboardAfterAModal, GoesBackToTheFieldBelow)
{
    // A plain window with two fields; the first is owned by the window through its parent, so it
    // is not kept.
    QWidget window;
    Value name{"          "};
    Value town{"          "};
    new EditField(ValueRef::of(name), "@!", &window);
    auto *townField = new EditField(ValueRef::of(town), "@!", &window);
    // Moved down so that the two fields do not overlap.
    townField->move(0, 40);
    window.show();
    window.activateWindow();
    // The town field, not the first one, has the keyboard, so the test can tell the focus came
    // back to the field that had it.
    townField->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return townField->hasFocus(); }));

    // Opens the modal with the window as parent, or with none when the case is not parented.
    GetParam().run(GetParam().parented ? &window : nullptr);

    // modals() must report that its queued callbacks have run, that is, the modal was actually
    // closed.
    EXPECT_TRUE(modals().done());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
    EXPECT_EQ(QApplication::focusWidget(), townField);
    // Guarded so that a null focus widget fails the expectations instead of crashing.
    if (QWidget *typing = QApplication::focusWidget())
        QTest::keyClicks(typing, "ab");
    // "ab" lands in the town field, upper-cased and padded to ten.
    EXPECT_EQ(townField->text().toStdString(), "AB        ");
}

// The last argument names each instance after ModalClosing::name instead of a number.
INSTANTIATE_TEST_SUITE_P(
    Closings, KeyboardAfterAModal,
    testing::Values(
        ModalClosing{"ConfirmPressed", false,
                     [](QWidget *parent) {
                         runPrompt(parent, [](Dialog &, QPushButton *confirm, QPushButton *) {
                             pressAccessibly(confirm);
                         });
                     }},
        ModalClosing{"ExitPressed", true,
                     [](QWidget *parent) {
                         runPrompt(parent, [](Dialog &, QPushButton *, QPushButton *exit) {
                             pressAccessibly(exit);
                         });
                     }},
        ModalClosing{"Esc", false,
                     [](QWidget *parent) {
                         runPrompt(parent, [](Dialog &prompt, QPushButton *, QPushButton *) {
                             QTest::keyClick(prompt.focusWidget(), Qt::Key_Escape);
                         });
                     }},
        ModalClosing{"ListChosenByEnter", true,
                     [](QWidget *parent) {
                         // A source of 30 records whose only column, "Codice", shows the current
                         // record number.
                         CountingSource source{30};
                         gui::ListDialog list(
                             parent, "Comuni", QSize(300, 200), source,
                             {{"Codice",
                               [&source] { return QString::number(source.recordNumber()); },
                               80,
                               true,
                               {}}},
                             gui::FontRegistry::font("Arial", 20));
                         // The cast assumes the modal handed over is the list dialog itself; Enter
                         // on its grid view makes the choice.
                         modals().then([](QWidget &modal) {
                             auto &chooser = static_cast<gui::ListDialog &>(modal);
                             QTest::keyClick(chooser.grid()->view(), Qt::Key_Return);
                         });
                         // ask() returns true when a row was chosen.
                         EXPECT_TRUE(list.ask());
                     }}),
    [](const testing::TestParamInfo<ModalClosing> &info) { return std::string(info.param.name); });

} // namespace
