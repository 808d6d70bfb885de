/*
 * Exercises the program's Qt controls and helpers one behaviour at a time. It covers what labels,
 * date pickers and buttons say to a screen reader, how BGR integers become colours and which
 * installed families serve the requested fonts. It checks how bound controls write their Value
 * back, and how a date picker takes typed or picked dates and refuses impossible ones. It also
 * tests the status bar's date, clock and insert indicator, when a popup menu's action runs, MDI
 * child placement and arrangement, and the mapping of Qt keys to Windows virtual-key codes. Bound
 * controls share a Value through ValueRef::of, so each test reads that Value directly after an
 * interaction.
 */
#include "platform/gui/check_box.h"
#include "platform/gui/colours.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/date_picker.h"
#include "platform/gui/dialog.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/layout.h"
#include "platform/gui/mdi_placement.h"
#include "platform/gui/memo_edit.h"
#include "platform/gui/popup_menu.h"
#include "platform/gui/say.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/virtual_key.h"
#include "support/accessible_names.h"
#include "support/date_entry.h"
#include "support/day.h"
#include "support/modal_answerer.h"
#include "support/qt_print.h"
#include "support/screen_reader.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCalendarWidget>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using gui::ValueRef;
using xbase::Date;
using xbase::Value;

namespace {

// A label whose text changes is heard as it shows: its text is its name, the name the program
// gives it is said after it, or alone while the label shows nothing; each new text shown is
// told to the screen reader.
TEST(Say, IsHeardAsItShows)
{
    ScreenReader reader;
    // The reader must be listening, or the announcements awaited below could never arrive.
    ASSERT_TRUE(reader.listening());
    QWidget window;
    auto *label = new gui::Say(QString(), &window);
    label->setAccessibleName(QStringLiteral("Rincaro"));
    label->resize(300, 30);
    window.show();
    // The label must be on screen before what it is heard as is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(heardAs(label), "Rincaro");

    label->setText(QStringLiteral("R 25 % = € 80,52"));
    // The shown text comes first and the name the program gave follows it after a comma.
    EXPECT_EQ(heardAs(label), "R 25 % = € 80,52, Rincaro");
    // Announcements reach the reader asynchronously, so the test polls namesTold instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.namesTold.contains("R 25 % = € 80,52"); }));

    // Markup is not heard: the bold tags vanish from both the name and the announcement.
    label->setText(QStringLiteral("R 30 % = € <b>96,62</b>"));
    EXPECT_EQ(heardAs(label), "R 30 % = € 96,62, Rincaro");
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.namesTold.contains("R 30 % = € 96,62"); }));

    label->clear();
    // Once cleared, the label is heard by its given name alone.
    EXPECT_EQ(heardAs(label), "Rincaro");

    // A caption says its own text once, and a mnemonic mark is not said.
    auto *caption = new gui::Say(QStringLiteral("&Codice"), &window);
    caption->setBuddy(new QLineEdit(&window));
    EXPECT_EQ(heardAs(caption), "Codice");
    // A given name equal to the caption's text does not make the text be said twice.
    caption->setAccessibleName(QStringLiteral("Codice"));
    EXPECT_EQ(heardAs(caption), "Codice");
}

TEST(Colours, BgrIntegersOfTheWindows)
{
    // The integers are BGR: 32768 is 0x008000, green in the middle byte; 8388608 is 0x800000,
    // whose high byte is blue, giving navy; 0x0000FF puts 255 in the red channel.
    EXPECT_EQ(gui::fromBgr(32768), gui::kGreen);
    EXPECT_EQ(gui::fromBgr(8388608), gui::kNavy);
    EXPECT_EQ(gui::fromBgr(12632256), gui::kLightGrey);
    EXPECT_EQ(gui::fromBgr(0x0000ff), QColor(255, 0, 0));
}

TEST(Fonts, ArialAndLucidaConsoleAreServedByInstalledFaces)
{
    // Each requested family is served by an installed substitute, and QFontInfo confirms the face
    // actually resolved.
    EXPECT_EQ(gui::FontRegistry::familyFor("Arial"), "Liberation Sans");
    EXPECT_EQ(gui::FontRegistry::familyFor("Lucida Console"), "DejaVu Sans Mono");
    const QFont say = gui::FontRegistry::shared(gui::SharedFont::Say);
    EXPECT_EQ(say.pixelSize(), 18);
    EXPECT_TRUE(say.bold());
    EXPECT_EQ(QFontInfo(say).family(), "Liberation Sans");
    const QFont get = gui::FontRegistry::shared(gui::SharedFont::Get);
    // The Get font is checked only for fixed pitch, whatever family serves it.
    EXPECT_TRUE(QFontInfo(get).fixedPitch());
    EXPECT_EQ(gui::FontRegistry::shared(gui::SharedFont::Browse).pixelSize(), 21);
    EXPECT_EQ(gui::FontRegistry::shared(gui::SharedFont::Element).pixelSize(), 24);
    EXPECT_TRUE(gui::FontRegistry::shared(gui::SharedFont::Button).bold());
}

TEST(BoundControls, CheckComboDateAndMemoWriteTheirValues)
{
    Value accepted(false), month(0.0), when(Value(Date::fromYmd(2026, 12, 14))), note("");
    gui::CheckBox check("PREVENTIVO ACCETTATO", ValueRef::of(accepted));
    check.setTextColour(gui::kGreen);
    // Clicking toggles the check box from false, so true is written into the bound Value.
    check.click();
    EXPECT_EQ(accepted, Value(true));
    EXPECT_EQ(check.palette().color(QPalette::WindowText), gui::kGreen);

    gui::ComboBox combo({"GENNAIO", "FEBBRAIO", "MARZO"}, ValueRef::of(month));
    // Months count from 1, so 0 matches no item and the list starts with nothing selected.
    EXPECT_EQ(combo.currentIndex(), -1) << "no preselection for 0";
    combo.setCurrentIndex(1);
    // Index 1 is the second item, written back as 2.
    EXPECT_EQ(month, Value(2.0));
    month = Value(3.0);
    combo.refresh();
    EXPECT_EQ(combo.currentText(), "MARZO");

    gui::DatePicker picker(ValueRef::of(when));
    // Dates are shown as day-month-year separated by dashes.
    EXPECT_EQ(picker.text(), "14-12-2026");
    picker.setDate(QDate(2027, 1, 2));
    EXPECT_EQ(when, Value(Date::fromYmd(2027, 1, 2)));
    Value empty{Value(Date())};
    gui::DatePicker holdsADate(ValueRef::of(empty));
    // An empty bound date is replaced by today's date as soon as the picker is built.
    EXPECT_EQ(empty, Value(Date::today())) << "a picker always holds a date";

    gui::MemoEdit memo(ValueRef::of(note));
    memo.setPlainText("riga uno\nriga due");
    EXPECT_EQ(note, Value("riga uno\nriga due"));
}

TEST(DatePicker, IsNamedAsAFieldAndItsCalendarButtonAfterItsDate)
{
    Value from{Value(Date::fromYmd(2026, 12, 14))};
    Value to{Value(Date::fromYmd(2026, 12, 31))};
    gui::Dialog dialog;
    auto *start = dialog.add(new gui::DatePicker(ValueRef::of(from)), gui::GET_R(1), 12, 60, 12);
    start->setObjectName("Dal");
    // unnamedControls lists a control by its class and object name while it has no accessible
    // name.
    EXPECT_EQ(unnamedControls(dialog), "gui::DatePicker Dal");
    start->setAccessibleName(QStringLiteral("Dal"));
    // The other is named by its label when the dialog shows.
    dialog.add(new gui::Say(QStringLiteral("ALLA DATA")), gui::SAY_R(2), 1, 40, 10);
    auto *end = dialog.add(new gui::DatePicker(ValueRef::of(to)), gui::GET_R(2), 12, 60, 12);
    dialog.setExtent(0, 0, 10, 45);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Once shown, the second picker takes its name from the ALLA DATA label, so no control is left
    // unnamed or sharing a name.
    EXPECT_EQ(unnamedControls(dialog), "");
    EXPECT_EQ(sameNamedControls(dialog), "");
    // What a screen reader says for each calendar's button: the date it is for.
    QStringList heard;
    for (gui::DatePicker *picker : {start, end}) {
        auto *calendarButton = picker->findChild<QToolButton *>();
        ASSERT_TRUE(calendarButton);
        heard << heardAs(calendarButton);
    }
    // Each calendar button is heard as Calendario followed by its own picker's name.
    EXPECT_EQ(heard, (QStringList{"Calendario Dal", "Calendario ALLA DATA"}));
    // Pressed through the reader, it opens its calendar.
    QAccessibleInterface *button =
        QAccessible::queryAccessibleInterface(end->findChild<QToolButton *>());
    ASSERT_TRUE(button && button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(end->calendar());
    // Only the picker whose button was pressed opens a calendar.
    EXPECT_FALSE(start->calendar());
}

// A dialog with a date picker starting on 15-01-2026 and "&CONFERMA".
class PickerDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        dialog.add(new gui::EditField(ValueRef::of(name), "@!"), 1, 5, 120, 12);
        picker = dialog.add(new gui::DatePicker(ValueRef::of(when)), 2, 5, 60, 12);
        picker->setAccessibleName("Dal");
        confirm = dialog.addButton(
            "&CONFERMA", 3.2, 7, 45, 14, [this] { ++confirmed; }, true);
        dialog.setExtent(0, 0, 10, 45);
        dialog.show();
        // The dialog is made active and the picker focused so that the simulated keys land in the
        // picker.
        QApplication::setActiveWindow(&dialog);
        picker->setFocus();
        QApplication::processEvents();
    }

    Value name{"          "};
    Value when{Value(Date::fromYmd(2026, 1, 15))};
    gui::Dialog dialog;
    gui::DatePicker *picker = nullptr;
    QPushButton *confirm = nullptr;
    int confirmed = 0;
};

TEST_F(PickerDialog, TypesWhatIsTypedAndRefusesADateThatDoesNotExist)
{
    // Typed digits are the date, a leap day included: nothing is moved to a nearby date.
    for (const auto &[typed, expected] : std::vector<std::pair<const char *, Date>>{
             {"29022028", Date::fromYmd(2028, 2, 29)}, {"010326", Date::fromYmd(2026, 3, 1)}}) {
        // refresh reloads the picker's text from the bound Value before each date is typed.
        picker->refresh();
        picker->setFocus();
        QTest::keyClicks(picker, typed);
        // Leaving the field with Tab is what writes the typed date into the bound Value.
        QTest::keyClick(picker, Qt::Key_Tab);
        EXPECT_EQ(when, Value(expected)) << typed;
    }
    for (const TypedDate &date : impossibleDates()) {
        picker->refresh();
        picker->setFocus();
        SeenBox told;
        // The next message box is answered with OK and its text is kept in told.
        modals().answer("OK", &told);
        typeDateThenPress(picker, date.typed, DatePress::Click, confirm);
        EXPECT_TRUE(toldImpossibleDate(told, date))
            << date.shown << ": " << told.text.toStdString();
        // A refused date stays shown as typed, and the focus stays in the picker.
        EXPECT_EQ(picker->text(), date.shown);
        EXPECT_EQ(dialog.focusWidget(), picker);
        // The message box took the activation, so the dialog is made active again before the next
        // date.
        QApplication::setActiveWindow(&dialog);
    }
    EXPECT_EQ(confirmed, 0);
}

TEST_F(PickerDialog, AnEmptiedDateKeepsTheFocus)
{
    QTest::keyClick(picker, Qt::Key_Home);
    // Deleting each of the ten places of the day-month-year text and moving right empties the
    // whole date, leaving only the dashes.
    for (int place = 0; place < 10; ++place) {
        QTest::keyClick(picker, Qt::Key_Delete);
        QTest::keyClick(picker, Qt::Key_Right);
    }
    ASSERT_EQ(picker->text(), "  -  -    ");
    modals().answerEveryBox("OK");
    // An empty date is refused on leaving: the focus stays in the picker and the confirm click
    // does nothing.
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), picker);
    confirm->click();
    EXPECT_EQ(confirmed, 0);
    EXPECT_FALSE(modals().seen.empty()) << "the user is told why";
}

TEST_F(PickerDialog, TheCalendarChoosesADate)
{
    // F4 opens the calendar on the picker's current date.
    QTest::keyClick(picker, Qt::Key_F4);
    QCalendarWidget *calendar = picker->calendar();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 1, 15));
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
    calendar->setSelectedDate(QDate(2026, 2, 3));
    QWidget *days = calendar->findChild<QAbstractItemView *>();
    ASSERT_TRUE(days);
    QTest::keyClick(days, Qt::Key_Return);
    // The calendar closes asynchronously after Return, so the test waits up to a second for it to
    // go.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !picker->calendar(); }, 1000));
    EXPECT_EQ(when, Value(Date::fromYmd(2026, 2, 3)));
    EXPECT_EQ(picker->text(), "03-02-2026");
    EXPECT_FALSE(picker->pending());

    // Read-only, it opens no calendar.
    picker->setDisplayOnly(true);
    picker->showCalendar();
    EXPECT_FALSE(picker->calendar());
}

TEST_F(PickerDialog, APickerDestroyedWithItsCalendarOpenTakesItAlong)
{
    picker->showCalendar();
    QPointer<QCalendarWidget> calendar = picker->calendar();
    ASSERT_TRUE(calendar);
    delete picker;
    // The calendar is destroyed along with the picker, so no calendar is left behind.
    EXPECT_TRUE(calendar.isNull());
}

TEST(Say, ColoursAndTransparency)
{
    gui::Say onBar("Saldo \u20ac");
    // With no colours set, the label leaves its background unfilled and shows what lies beneath
    // it.
    EXPECT_FALSE(onBar.autoFillBackground());
    gui::Say navyOnBlue("Lunedi");
    navyOnBlue.setColours(gui::kNavy, gui::kLightBlue);
    navyOnBlue.setAlignment(Qt::AlignRight);
    // Setting colours turns on background filling, so the Window colour is painted.
    EXPECT_TRUE(navyOnBlue.autoFillBackground());
    EXPECT_EQ(navyOnBlue.palette().color(QPalette::WindowText), gui::kNavy);
    EXPECT_EQ(navyOnBlue.palette().color(QPalette::Window), gui::kLightBlue);
}

TEST(StatusBar, ItemsIndicatorsDateAndClock)
{
    // Today is fixed so the date text can be compared exactly.
    const FixedToday today(day("05-03-2027"));
    gui::StatusBar bar;
    QLabel *path = bar.addItem("Percorso Archivi: /dati", 300);
    // addItem returns the item's label, sized to the width asked for.
    EXPECT_EQ(path->width(), 300);
    bar.addClock();
    EXPECT_EQ(bar.dateText(), "05-03-2027");
    // The clock is checked only by length, since its time keeps changing.
    EXPECT_EQ(bar.clockText().size(), 8);
    EXPECT_FALSE(bar.insertOn());
    bar.setIndicators(false, true, true);
    // The insert indicator starts off, and setIndicators turns it on.
    EXPECT_TRUE(bar.insertOn());
}

TEST(StatusBar, InsertIndicatorFollowsInsertButNotPasteOrCopy)
{
    // The bar is not connected to the line edit, so it must follow Insert presses made anywhere in
    // the application.
    gui::StatusBar bar;
    bar.addClock();
    QWidget window;
    auto *input = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    input->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([input] { return QApplication::focusWidget() == input; }));
    QTest::keyClick(input, Qt::Key_Insert);
    EXPECT_TRUE(bar.insertOn());
    QTest::keyClick(input, Qt::Key_Insert, Qt::ShiftModifier);
    // Shift or Ctrl with Insert leaves the indicator as it was; only the plain key toggles it.
    EXPECT_TRUE(bar.insertOn()) << "Shift+Insert pastes";
    QTest::keyClick(input, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(bar.insertOn()) << "Ctrl+Insert copies";
    QTest::keyClick(input, Qt::Key_Insert);
    EXPECT_FALSE(bar.insertOn());
}

TEST(PopupMenu, TheChosenActionRunsAfterTheMenuClosed)
{
    gui::PopupMenu menu;
    bool menuVisibleDuringAction = true;
    int runs = 0;
    menu.addItem("&Nuovo\tF1", 161, [&] {
        ++runs;
        menuVisibleDuringAction = menu.isVisible();
    });
    menu.addSeparator();
    QAction *close = menu.addItem("Chi&udi\tCTRL+F4", 169, [] {});
    EXPECT_FALSE(close->icon().isNull());
    EXPECT_TRUE(close->shortcut().isEmpty()) << "the text after the tab installs no key";
    // activate shows the menu and returns the chosen action only after it closes, so the keys are
    // sent from a timer: Down highlights the first item and Return chooses it.
    QTimer::singleShot(30, [&menu] {
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    QAction *chosen = menu.activate(QPoint(100, 100));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->text(), "&Nuovo\tF1");
    EXPECT_EQ(runs, 1);
    // The action ran once, and only after the menu had been hidden.
    EXPECT_FALSE(menuVisibleDuringAction);
}

TEST(Mdi, ChildrenAtTheFramesBoundsOrFittedAndTiled)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    QMdiSubWindow *placed = gui::placeChild(area, new QWidget, gui::ChildBounds{10, 20, 410, 620});
    // ChildBounds are top, left, bottom and right, so {10, 20, 410, 620} gives x 20, y 10, width
    // 600 and height 400.
    EXPECT_EQ(placed->geometry(), QRect(20, 10, 600, 400));
    QMdiSubWindow *fitted = gui::placeChild(area, new QWidget, gui::ChildBounds{});
    // Empty bounds fit the child to the whole viewport.
    EXPECT_EQ(fitted->geometry().size(), area.viewport()->size());
    placed->show();
    fitted->show();
    gui::tileVertically(area);
    EXPECT_EQ(placed->height(), area.viewport()->height());
    // Tiled vertically, the two windows sit side by side at full height and share the width.
    EXPECT_EQ(placed->width() + fitted->width(), area.viewport()->width());
    gui::tileHorizontally(area);
    EXPECT_EQ(placed->width(), area.viewport()->width());
    // Tiled horizontally, they stack at full width and share the height.
    EXPECT_EQ(placed->height() + fitted->height(), area.viewport()->height());
}

// Each keeps its size where the area allows, is cut to the area's edge, and never ends smaller
// than half the area (a window left as a title bar by an earlier arrangement grows back).
TEST(Mdi, CascadeKeepsSizesWithinTheAreaAndNeverBelowHalfOfIt)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    const QSize space = area.viewport()->size();
    QMdiSubWindow *full = gui::placeChild(area, new QWidget, gui::ChildBounds{});
    QMdiSubWindow *middle = gui::placeChild(area, new QWidget, gui::ChildBounds{0, 0, 400, 500});
    QMdiSubWindow *titleOnly = gui::placeChild(area, new QWidget, gui::ChildBounds{0, 0, 28, 120});
    for (QMdiSubWindow *window : {full, middle, titleOnly}) {
        window->show();
        area.setActiveSubWindow(window); // full first, titleOnly in front
    }
    gui::cascade(area);
    // The cascade offset is read from the second window rather than assumed.
    const int step = middle->y();
    EXPECT_GT(step, 10);
    EXPECT_EQ(full->geometry(), QRect(QPoint(0, 0), space));
    // middle keeps its 500 by 400 size, moved one step in.
    EXPECT_EQ(middle->geometry(), QRect(step, step, 500, 400));
    EXPECT_EQ(titleOnly->geometry(),
              QRect(2 * step, 2 * step, space.width() / 2, space.height() / 2));
    // Cascading keeps the front window active.
    EXPECT_EQ(area.activeSubWindow(), titleOnly);
}

struct KeyCase
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The Windows virtual-key code the key and modifiers must map to.
    int expected;
};

class VirtualKeys : public testing::TestWithParam<KeyCase>
{
};

TEST_P(VirtualKeys, QtKeysMapToTheWindowsCodes)
{
    const KeyCase &c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
    EXPECT_EQ(gui::virtualKey(event), c.expected);
}

// Function keys run on from 0x70, so F8 is 0x77 and F11 is 0x7A; keypad digits and operators get
// their own codes, while keypad Enter shares 0x0D with Return.
INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeys,
    testing::Values(KeyCase{Qt::Key_F1, {}, 0x70}, KeyCase{Qt::Key_F8, {}, 0x77},
                    KeyCase{Qt::Key_F11, {}, 0x7A}, KeyCase{Qt::Key_Insert, {}, 0x2D},
                    KeyCase{Qt::Key_Delete, {}, 0x2E}, KeyCase{Qt::Key_Space, {}, 0x20},
                    KeyCase{Qt::Key_Return, {}, 0x0D}, KeyCase{Qt::Key_Escape, {}, 0x1B},
                    KeyCase{Qt::Key_Backspace, {}, 0x08}, KeyCase{Qt::Key_Q, {}, 'Q'},
                    KeyCase{Qt::Key_7, {}, '7'}, KeyCase{Qt::Key_7, Qt::KeypadModifier, 0x67},
                    KeyCase{Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
                    KeyCase{Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A},
                    KeyCase{Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
                    KeyCase{Qt::Key_PageDown, {}, 0x22}, KeyCase{Qt::Key_Home, {}, 0x24}));

} // namespace
