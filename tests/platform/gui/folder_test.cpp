/*
 * Tests a three-page Folder inside a Dialog: Ctrl+Tab, Ctrl+PgDn and their backward forms turn
 * pages from wherever the keyboard is, wrapping round at both ends, and the keyboard lands in the
 * page shown. FolderKeys builds the dialog once per test and waits until the first field really
 * has focus, because focus changes arrive through the event loop; startOn repeats that wait for
 * any page and control. The accessibility tests read the tab bar through QAccessible, and one
 * installs a temporary update handler to capture the state changes a page turn sends.
 */
#include "platform/gui/folder.h"

#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/memo_edit.h"
#include "support/screen_reader.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using gui::EditField;
using gui::ValueRef;
using xbase::Value;

namespace {

// A dialog with a three-page folder, a field on the first and the last page, the notes on the
// second, and a button below the folder.
class FolderKeys : public testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<gui::Dialog>();
        folder = dialog->add(new gui::Folder({" Anagrafica ", " Annotazioni ", " Altro "}), 0.2, 1,
                             370, 192);
        // The folder stays out of the focus chain, so each case expects a control on the page to
        // take the keyboard, never the folder itself.
        folder->setFocusPolicy(Qt::NoFocus);
        // The last argument makes the page the control's parent, so each control shows only with
        // its page.
        name = dialog->add(new EditField(ValueRef::of(nameValue), "@!"), 1, 5, 120, 12,
                           folder->page(0));
        notes = dialog->add(new gui::MemoEdit(ValueRef::of(notesValue)), 1, 1, 200, 60,
                            folder->page(1));
        other = dialog->add(new EditField(ValueRef::of(otherValue), "@!"), 1, 5, 120, 12,
                            folder->page(2));
        // A button outside the folder with an empty action, used as a starting point that is not
        // on any page.
        button = dialog->addButton("&SALVA", 12, 2, 52, 18, [] {});
        dialog->show();
        // The window must be active for setFocus to give real keyboard focus; qWaitFor spins the
        // event loop until it does.
        QApplication::setActiveWindow(dialog.get());
        name->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return name->hasFocus(); }));
    }

    // Shows a page and puts the keyboard on a control, as the user would have.
    void startOn(int page, QWidget *control)
    {
        // Page first, then focus: a control on a hidden page cannot take the keyboard.
        folder->setCurrentIndex(page);
        control->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([control] { return control->hasFocus(); }));
    }

    // Twenty blanks for the two edit fields; the notes start empty so any typed key would show in
    // them.
    Value nameValue{QString(20, ' ')};
    Value notesValue{QString()};
    Value otherValue{QString(20, ' ')};
    std::unique_ptr<gui::Dialog> dialog;
    gui::Folder *folder = nullptr;
    EditField *name = nullptr;
    gui::MemoEdit *notes = nullptr;
    EditField *other = nullptr;
    QPushButton *button = nullptr;
};

struct TurnCase
{
    const char *name;
    int startPage;
    const char *startControl; // "name", "notes", "other", "button"
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int shownPage;
    const char *focusAfter; // the control that has the keyboard afterwards
};

// gtest calls this to print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const TurnCase &c, std::ostream *os)
{
    *os << c.name;
}

class FolderTurns : public FolderKeys, public testing::WithParamInterface<TurnCase>
{
protected:
    // Maps a case's control name to the fixture member; any other string, "button" included, gives
    // the button.
    QWidget *control(const char *which) const
    {
        const QString wanted = QString::fromLatin1(which);
        if (wanted == "name")
            return name;
        if (wanted == "notes")
            return notes;
        if (wanted == "other")
            return other;
        return button;
    }
};

TEST_P(FolderTurns, ControlKeysTurnThePageWhereverTheKeyboardIs)
{
    const TurnCase &c = GetParam();
    startOn(c.startPage, control(c.startControl));
    // Sent to whatever widget has focus, as a real keystroke would be.
    QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
    QApplication::processEvents();
    EXPECT_EQ(folder->currentIndex(), c.shownPage);
    EXPECT_EQ(QApplication::focusWidget(), control(c.focusAfter));
    // Both buffers stay blank: a key that turns the page must not also type into the control.
    EXPECT_EQ(nameValue.text().trimmed(), "") << "the key typed nothing";
    EXPECT_EQ(notesValue.text(), "") << "the key typed nothing";
}

const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// From page 0 the backward keys wrap to page 2, and from page 2 Ctrl+Tab wraps to page 0; from the
// button the keyboard moves into the page turned to.
INSTANTIATE_TEST_SUITE_P(
    Gui, FolderTurns,
    testing::Values(TurnCase{"CtrlTabFromAField", 0, "name", Qt::Key_Tab, kCtrl, 1, "notes"},
                    TurnCase{"CtrlPgDnFromAField", 0, "name", Qt::Key_PageDown, kCtrl, 1, "notes"},
                    TurnCase{"CtrlShiftTabFromAFieldGoesRoundToTheLast", 0, "name", Qt::Key_Backtab,
                             kCtrlShift, 2, "other"},
                    TurnCase{"CtrlPgUpFromAFieldGoesRoundToTheLast", 0, "name", Qt::Key_PageUp,
                             kCtrl, 2, "other"},
                    TurnCase{"CtrlTabFromTheNotes", 1, "notes", Qt::Key_Tab, kCtrl, 2, "other"},
                    TurnCase{"CtrlShiftTabFromTheNotes", 1, "notes", Qt::Key_Backtab, kCtrlShift, 0,
                             "name"},
                    TurnCase{"CtrlPgUpFromTheNotes", 1, "notes", Qt::Key_PageUp, kCtrl, 0, "name"},
                    TurnCase{"CtrlTabFromTheLastGoesRoundToTheFirst", 2, "other", Qt::Key_Tab,
                             kCtrl, 0, "name"},
                    TurnCase{"CtrlPgDnFromAButtonBelowTakesTheKeyboardIntoThePage", 0, "button",
                             Qt::Key_PageDown, kCtrl, 1, "notes"},
                    TurnCase{"CtrlShiftTabFromAButtonBelowTakesTheKeyboardIntoThePage", 0, "button",
                             Qt::Key_Backtab, kCtrlShift, 2, "other"}),
    [](const testing::TestParamInfo<TurnCase> &info) { return std::string(info.param.name); });

// The button that had the keyboard before the page turned is not pressed by the next Space:
// the Space goes into the page shown.
TEST_F(FolderKeys, ASpaceAfterAPageKeyFromAButtonTypesIntoThePage)
{
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&pressed] { ++pressed; });
    startOn(1, button);
    // Ctrl+PgUp from page 1 shows page 0, so the keyboard should now be on the name field.
    QTest::keyClick(button, Qt::Key_PageUp, Qt::ControlModifier);
    // The space goes into the name field, not to the button, and @! turns the typed text into "A
    // B".
    QTest::keyClicks(QApplication::focusWidget(), "a b");
    EXPECT_EQ(folder->currentIndex(), 0);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(nameValue.text().trimmed(), "A B");
}

TEST_F(FolderKeys, TheKeyboardTypesIntoThePageTurnedTo)
{
    QTest::keyClicks(name, "alfa");
    QTest::keyClick(name, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "note");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(notesValue.text(), "note");
    EXPECT_EQ(nameValue.text().trimmed(), "ALFA");
    EXPECT_EQ(folder->currentIndex(), 0);
}

// What a screen reader is told about the tabs, and when the page changes.
std::vector<QString> selectionChanges;

// Update handler that keeps only state changes flipping the selected flag, recording the tab's
// name and whether it was selected or left, in the order they arrive.
void recordSelectionChanges(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::StateChanged)
        return;
    // The type check above makes this cast valid: StateChanged events are
    // QAccessibleStateChangeEvent objects.
    const auto *change = static_cast<QAccessibleStateChangeEvent *>(event);
    QAccessibleInterface *tab = event->accessibleInterface();
    if (change->changedStates().selected && tab)
        selectionChanges.push_back(
            tab->text(QAccessible::Name) +
            (tab->state().selected ? QStringLiteral(" selezionata") : QStringLiteral(" lasciata")));
}

// Each tab's name, and whether it says it is selected, as a screen reader reads them.
QStringList tabsHeard(gui::Folder &folder)
{
    QStringList heard;
    QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(folder.tabBar());
    // An empty list, not a crash, when the tab bar has no accessible interface.
    if (!strip)
        return heard;
    for (int index = 0; index < strip->childCount(); ++index) {
        QAccessibleInterface *tab = strip->child(index);
        if (!tab || tab->role() != QAccessible::PageTab)
            continue;
        const QAccessible::State state = tab->state();
        // For example, the shown first tab gives "Anagrafica*", without the spaces padding the
        // labels passed to the Folder.
        heard << tab->text(QAccessible::Name) + (state.selected ? "*" : "") +
                     (state.selectable ? "" : " (non selezionabile)") +
                     (state.focused ? " (focus)" : "");
        // Also checks, for each tab, that walking down from the strip and asking upwards give the
        // same objects.
        EXPECT_EQ(strip->indexOfChild(tab), index);
        EXPECT_EQ(tab->parent(), strip);
    }
    return heard;
}

TEST_F(FolderKeys, TheShownPagesTabSaysItIsSelected)
{
    ScreenReader reader;
    ASSERT_TRUE(reader.listening());
    EXPECT_EQ(tabsHeard(*folder), (QStringList{"Anagrafica*", "Annotazioni", "Altro"}));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(folder->tabBar())->role(),
              QAccessible::PageTabList);

    selectionChanges.clear();
    // The previous handler goes back straight after the key, so only this one page turn is
    // recorded.
    const auto previous = QAccessible::installUpdateHandler(&recordSelectionChanges);
    QTest::keyClick(name, Qt::Key_Tab, Qt::ControlModifier);
    QAccessible::installUpdateHandler(previous);
    EXPECT_EQ(tabsHeard(*folder), (QStringList{"Anagrafica", "Annotazioni*", "Altro"}));
    // The old tab reports losing the selection before the new one reports gaining it.
    EXPECT_EQ(selectionChanges,
              (std::vector<QString>{"Anagrafica lasciata", "Annotazioni selezionata"}));
}

TEST_F(FolderKeys, PressingATabThroughTheAccessibilityInterfaceShowsItsPage)
{
    ScreenReader reader;
    QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(folder->tabBar());
    ASSERT_TRUE(strip);
    QAccessibleInterface *last = strip->child(2);
    ASSERT_TRUE(last && last->actionInterface());
    // Pressing the third tab the way a screen reader would is expected to show its page and move
    // the selection.
    last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(folder->currentIndex(), 2);
    EXPECT_TRUE(last->state().selected);
    EXPECT_FALSE(strip->child(0)->state().selected);
}

} // namespace
