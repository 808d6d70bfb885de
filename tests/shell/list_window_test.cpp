/*
 * Drives a list window through its fixture and checks that keys, clicks, bar buttons and pop-up
 * menu items each end as a recorded call in `calls` (a function name with an argument) or as no
 * call at all. Parameterised suites pair each key or menu item with its expected calls. Single
 * tests check the grid's current code, the area's order, the clipboard, and the window's words and
 * tooltips. answerPopup answers the menu from a timer, so it is armed before the call that shows
 * the menu. The last group opens the window inside the main frame and checks that every closing
 * path also drops the table's alias.
 */
#include "framework/list_window_fixture.h"

#include "platform/gui/tbar.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

using framework::GET_DES;
using framework::TIPS;

namespace {

// ---- the keys of a list window

struct KeyCase
{
    // Printed on failure and used as the generated test name, so each must be unique and made only
    // of letters, digits or underscores.
    const char *name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // An empty list means the key must record nothing, as for F7 or the keypad keys.
    std::vector<std::pair<const char *, int>> expected; // function, argument
};

// gtest finds this overload by argument-dependent lookup, so a failing case prints its name
// instead of the struct's raw bytes.
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

// Adds nothing to the fixture; it only lets TEST_P read a KeyCase through GetParam.
class ListKeys : public ListWindowFixture, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(ListKeys, CallTheRegistersFunctionsByName)
{
    // The default argument keeps search on, unlike openWindow(false), so F8, letters and digits
    // are bound to SRC here.
    openWindow();
    const KeyCase &c = GetParam();
    press(c.qtKey, c.modifiers);
    std::vector<Call> expected;
    // Each literal pair becomes a Call, so the whole sequence is compared at once, order and count
    // included; a key that fired twice would fail.
    for (const auto &[function, argument] : c.expected)
        expected.push_back({QString::fromLatin1(function), argument});
    EXPECT_EQ(calls, expected);
}

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
// Keypad keys carry this modifier. Key_0 without it records SRC with '0', which is 48, but with it
// records nothing.
const Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

// F1 and Ins both give GET 1, and F3 and Del both give GET 3. F5 and F6 give STA 1 and STA 0.
// Letters and digits pass their own character code, so LetterA expects SRC 65.
INSTANTIATE_TEST_SUITE_P(
    Framework, ListKeys,
    testing::Values(
        KeyCase{"F1", Qt::Key_F1, kNone, {{"GET", 1}}},
        KeyCase{"Ins", Qt::Key_Insert, kNone, {{"GET", 1}}},
        KeyCase{"F2", Qt::Key_F2, kNone, {{"GET", 2}}},
        KeyCase{"F3", Qt::Key_F3, kNone, {{"GET", 3}}},
        KeyCase{"Del", Qt::Key_Delete, kNone, {{"GET", 3}}},
        KeyCase{"F4", Qt::Key_F4, kNone, {{"GET", 4}}},
        KeyCase{"F5", Qt::Key_F5, kNone, {{"STA", 1}}},
        KeyCase{"F6", Qt::Key_F6, kNone, {{"STA", 0}}},
        KeyCase{"F8", Qt::Key_F8, kNone, {{"SRC", 0}}},
        KeyCase{"LetterA", Qt::Key_A, kNone, {{"SRC", 'A'}}},
        KeyCase{"LetterZ", Qt::Key_Z, kNone, {{"SRC", 'Z'}}},
        KeyCase{"Digit0", Qt::Key_0, kNone, {{"SRC", '0'}}},
        KeyCase{"Digit9", Qt::Key_9, kNone, {{"SRC", '9'}}}, KeyCase{"F7", Qt::Key_F7, kNone, {}},
        KeyCase{"F9", Qt::Key_F9, kNone, {}}, KeyCase{"F10", Qt::Key_F10, kNone, {}},
        KeyCase{"F11", Qt::Key_F11, kNone, {}}, KeyCase{"Keypad0", Qt::Key_0, kPad, {}},
        KeyCase{"Keypad7", Qt::Key_7, kPad, {}}, KeyCase{"KeypadPlus", Qt::Key_Plus, kPad, {}},
        KeyCase{"KeypadMinus", Qt::Key_Minus, kPad, {}},
        KeyCase{"KeypadTimes", Qt::Key_Asterisk, kPad, {}},
        KeyCase{"KeypadDivide", Qt::Key_Slash, kPad, {}},
        KeyCase{"KeypadPoint", Qt::Key_Period, kPad, {}}, KeyCase{"Down", Qt::Key_Down, kNone, {}},
        KeyCase{"Enter", Qt::Key_Return, kNone, {}}),
    [](const testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

// Ctrl with a key is never the plain key's command: nothing opens, no search, no new order,
// the row stays and the window stays open (Ctrl+F4 is the frame's, below).
struct ControlKeyCase
{
    // There is no expected list, because every case here must record no call.
    const char *name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const ControlKeyCase &c, std::ostream *os)
{
    *os << c.name;
}

// Like ListKeys, this only pairs the fixture with a parameter.
class ListControlKeys : public ListWindowFixture, public testing::WithParamInterface<ControlKeyCase>
{
};

TEST_P(ListControlKeys, AreNotThePlainKeysCommand)
{
    openWindow();
    goToCode(10); // BIANCHI, the second by name
    const ControlKeyCase &c = GetParam();
    press(c.qtKey, c.modifiers);
    EXPECT_EQ(calls, std::vector<Call>{});
    // Order 2 is the one openWindow leaves; Ctrl+Space must not switch it to 1 as plain Space
    // does.
    EXPECT_EQ(area().order(), 2);
    EXPECT_EQ(currentCode(), 10);
    // The grid's own cell must agree with currentCode, as text, so the row did not move.
    EXPECT_EQ(gridCode(), "10");
    EXPECT_TRUE(window && window->isVisible());
    // No modal widget may be left open, so the key started no dialog.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

// CtrlF4 belongs here because, outside the frame, the window must stay open. CtrlShiftF4 and
// CtrlAltF3 check that extra modifiers change nothing.
INSTANTIATE_TEST_SUITE_P(
    Framework, ListControlKeys,
    testing::Values(
        ControlKeyCase{"CtrlF1", Qt::Key_F1, kCtrl}, ControlKeyCase{"CtrlF2", Qt::Key_F2, kCtrl},
        ControlKeyCase{"CtrlF3", Qt::Key_F3, kCtrl}, ControlKeyCase{"CtrlF4", Qt::Key_F4, kCtrl},
        ControlKeyCase{"CtrlF5", Qt::Key_F5, kCtrl}, ControlKeyCase{"CtrlF6", Qt::Key_F6, kCtrl},
        ControlKeyCase{"CtrlF8", Qt::Key_F8, kCtrl},
        ControlKeyCase{"CtrlIns", Qt::Key_Insert, kCtrl},
        ControlKeyCase{"CtrlDel", Qt::Key_Delete, kCtrl},
        ControlKeyCase{"CtrlSpace", Qt::Key_Space, kCtrl},
        ControlKeyCase{"CtrlC", Qt::Key_C, kCtrl}, ControlKeyCase{"CtrlA", Qt::Key_A, kCtrl},
        ControlKeyCase{"CtrlR", Qt::Key_R, kCtrl}, ControlKeyCase{"Ctrl5", Qt::Key_5, kCtrl},
        ControlKeyCase{"CtrlShiftF4", Qt::Key_F4, kCtrl | Qt::ShiftModifier},
        ControlKeyCase{"CtrlAltF3", Qt::Key_F3, kCtrl | Qt::AltModifier}),
    [](const testing::TestParamInfo<ControlKeyCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(ListWindowFixture, ControlCCopiesTheCurrentCellAndSearchesNothing)
{
    openWindow();
    // The clipboard is seeded with other text, so the check below proves Ctrl+C overwrote it.
    QGuiApplication::clipboard()->setText(QStringLiteral("prima"));
    press(Qt::Key_C, Qt::ControlModifier);
    // ABATE is the name in the first row, which is current right after opening.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ABATE");
    EXPECT_EQ(calls, std::vector<Call>{});
}

TEST_F(ListWindowFixture, ControlWithTheGridsMovesStillMovesIt)
{
    openWindow();
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(currentCode(), 15); // VERDI, last by name
    press(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(currentCode(), 12); // ROSSI
    press(Qt::Key_Home, Qt::ControlModifier);
    // Ctrl+Home returns to the first row by name, code 7.
    EXPECT_EQ(currentCode(), 7);
    EXPECT_EQ(calls, std::vector<Call>{});
}

TEST_F(ListWindowFixture, WithoutSearchF8AndLettersDoNothing)
{
    // With search off, keys that would otherwise record SRC must record nothing.
    openWindow(false);
    // The int casts give the braced list a single element type; Qt::Key values are an enum.
    for (int key : {int(Qt::Key_F8), int(Qt::Key_A), int(Qt::Key_5)})
        press(key);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ListWindowFixture, ArrowsStillMoveTheGrid)
{
    openWindow();
    EXPECT_EQ(currentCode(), 7); // ABATE, first by name
    press(Qt::Key_Down);
    EXPECT_EQ(currentCode(), 10); // BIANCHI
    EXPECT_EQ(gridCode(), "10");
}

TEST_F(ListWindowFixture, DoubleClickModifies)
{
    openWindow();
    QWidget *viewport = grid().view()->viewport();
    // visualRect gives row 0, column 0 in viewport coordinates, the same space the mouse events
    // use.
    const QRect cell = grid().view()->visualRect(grid().view()->model()->index(0, 0));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell.center());
    // Lets queued handlers run before the calls are read.
    QApplication::processEvents();
    ASSERT_FALSE(calls.empty());
    // Only the last call is checked, so the test does not depend on what the preceding single
    // click records.
    EXPECT_EQ(calls.back(), (Call{"GET", 2}));
}

// ---- Space and header clicks

TEST_F(ListWindowFixture, SpaceTogglesTheFirstTwoOrders)
{
    openWindow();
    EXPECT_EQ(area().order(), 2);
    press(Qt::Key_Space);
    // Space alternates between orders 2 and 1, starting from the 2 that openWindow sets.
    EXPECT_EQ(area().order(), 1);
    press(Qt::Key_Space);
    EXPECT_EQ(area().order(), 2);
}

TEST_F(ListWindowFixture, SpaceFromAHeaderClickOrderGoesToOrderTwoThenOne)
{
    openWindow();
    // Order 5 is outside the first two, as after a header click; refresh lets the grid follow the
    // area's new order.
    area().setOrder(5);
    grid().refresh();
    press(Qt::Key_Space);
    // From any other order, Space goes to 2 first and then alternates as usual.
    EXPECT_EQ(area().order(), 2);
    press(Qt::Key_Space);
    EXPECT_EQ(area().order(), 1);
}

TEST_F(ListWindowFixture, HeaderClickSetsTheColumnsOrder)
{
    openWindow();
    QHeaderView *header = grid().view()->horizontalHeader();
    // Five pixels inside the left edge of section 2, in header viewport coordinates.
    const int x = header->sectionViewportPosition(2) + 5;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QApplication::processEvents();
    // Clicking column index 2 gives order 3, so the order is the column index plus one.
    EXPECT_EQ(area().order(), 3);
    grid().goTop();
    // Trimmed, so trailing spaces in the stored value do not affect the comparison.
    EXPECT_EQ(area().value(u"CITTA").text().trimmed(), "MILANO");
}

// ---- words, tips, bar and menu

TEST(FrameworkWords, EditModes)
{
    const std::vector<std::pair<int, const char *>> cases = {
        {1, "Nuovo"}, {2, "Modifica"}, {3, "Cancella"}, {4, "Visualizza"}, {0, ""}, {5, ""}};
    for (const auto &[mode, word] : cases)
        EXPECT_EQ(GET_DES(mode), QString::fromLatin1(word)) << mode;
}

TEST(FrameworkWords, Tooltips)
{
    framework::WindowRecord record;
    record.names.singular = QStringLiteral("Nominativo");
    record.names.plural = QStringLiteral("Nominativi");
    // The singular name is used for single-record actions and the plural for the two printing
    // ones. Button 7 reads [F8] because F7 has no command, and buttons 0 and 8 give nothing.
    const std::vector<std::pair<int, const char *>> cases = {
        {1, "[F1] Nuovo Nominativo"},
        {2, "[F2] Modifica Nominativo"},
        {3, "[F3] Cancella Nominativo"},
        {4, "[F4] Mostra Nominativo"},
        {5, "[F5] Anteprima Stampa Elenco Nominativi"},
        {6, "[F6] Stampa Elenco Nominativi"},
        {7, "[F8] Ricerca Nominativo"},
        {0, ""},
        {8, ""}};
    for (const auto &[button, tip] : cases)
        EXPECT_EQ(TIPS(button, record), QString::fromLatin1(tip)) << button;
}

TEST(FrameworkLayout, DialogRowsAndColumns)
{
    // EXPECT_DOUBLE_EQ allows only four ulps, so the GET_R expression is written out rather than
    // rounded to 4.295.
    EXPECT_DOUBLE_EQ(framework::SAY_R(3.2), 3.65);
    EXPECT_DOUBLE_EQ(framework::GET_R(3.3), 1.15 * 3.3 + 0.5);
    EXPECT_DOUBLE_EQ(framework::DLG_COL(50), 512.0);
}

TEST_F(ListWindowFixture, BarCarriesTheSevenStandardButtons)
{
    openWindow();
    const auto &buttons = window->bar()->buttons();
    // The 7u literal matches the unsigned size type.
    ASSERT_EQ(buttons.size(), 7u);
    // Every caption is padded to nine characters, the length of "Anteprima".
    const QStringList captions = {"Nuovo    ", "Modifica ", "Cancella ", "Mostra   ",
                                  "Anteprima", "Stampa   ", "Ricerca  "};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(buttons[std::size_t(i)]->text(), captions[i]);
        // The tooltip of button i is TIPS(i + 1), so the seventh, Ricerca, gets TIPS(7), which
        // reads [F8].
        EXPECT_EQ(buttons[std::size_t(i)]->toolTip(), TIPS(i + 1, record()));
    }
    buttons[1]->click();
    buttons[4]->click();
    buttons[6]->click();
    // Buttons 1, 4 and 6 map to the same calls as F2, F5 and F8.
    EXPECT_EQ(calls, (std::vector<Call>{{"GET", 2}, {"STA", 1}, {"SRC", 0}}));
}

TEST_F(ListWindowFixture, CaptionComesFromTheRegistersInformationFunction)
{
    openWindow();
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO VOCI");
}

// Reads the pop-up menu when it is up and triggers the item with the given text.
void answerPopup(QStringList &items, const QString &choose)
{
    // items is captured by reference, so every caller keeps the list alive and reads it only after
    // the menu call returns. The 50 ms delay gives the menu time to appear.
    QTimer::singleShot(50, [&items, choose] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // If no menu is up, items stays empty and the caller's comparison fails.
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            // Separators are recorded as "-", so the expected lists show where the groups break.
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
            // An empty choose selects nothing, and the menu is then closed unanswered.
            if (!action->isSeparator() && !choose.isEmpty() && action->text() == choose)
                chosen = action;
        }
        if (chosen)
            menu->setActiveAction(chosen);
        // Return triggers the active action through the menu's own keyboard path; close instead
        // lets the menu call return with no choice.
        if (chosen)
            QTest::keyClick(menu, Qt::Key_Return);
        else
            menu->close();
    });
}

TEST_F(ListWindowFixture, RightClickMenuOffersTheCommandsAndClose)
{
    openWindow();
    QStringList items;
    // Item texts include the mnemonic ampersand and, after a tab, the shortcut shown.
    answerPopup(items, "M&ostra\tF4");
    framework::BRW_POP(record(), 0, 0, QPoint(10, 10));
    EXPECT_EQ(items, (QStringList{"&Nuovo\tF1", "&Modifica\tF2", "&Cancella\tF3", "M&ostra\tF4",
                                  "-", "&Anteprima\tF5", "&Stampa\tF6", "-", "&Ricerca\tF8", "-",
                                  "Chi&udi\tCTRL+F4"}));
    // Choosing Mostra records GET 4, the same as F4.
    EXPECT_EQ(calls, (std::vector<Call>{{"GET", 4}}));
}

struct MenuCase
{
    const char *item;
    const char *function;
    int argument;
};

class ListMenuItems : public ListWindowFixture, public testing::WithParamInterface<MenuCase>
{
};

TEST_P(ListMenuItems, CallTheSameFunctionsAsTheKeys)
{
    openWindow();
    QStringList items;
    // The item text goes through QString, so it matches action->text() exactly.
    answerPopup(items, QString::fromUtf8(GetParam().item));
    framework::BRW_POP(record(), 0, 0, QPoint(10, 10));
    EXPECT_EQ(calls, (std::vector<Call>{{GetParam().function, GetParam().argument}}));
}

// Each item must record the same call as its key in ListKeys.
INSTANTIATE_TEST_SUITE_P(
    Framework, ListMenuItems,
    testing::Values(MenuCase{"&Nuovo\tF1", "GET", 1}, MenuCase{"&Modifica\tF2", "GET", 2},
                    MenuCase{"&Cancella\tF3", "GET", 3}, MenuCase{"M&ostra\tF4", "GET", 4},
                    MenuCase{"&Anteprima\tF5", "STA", 1}, MenuCase{"&Stampa\tF6", "STA", 0},
                    MenuCase{"&Ricerca\tF8", "SRC", 0}));

TEST_F(ListWindowFixture, RightClickMenuWithoutSearchHasNoSearchItem)
{
    openWindow(false);
    QStringList items;
    answerPopup(items, "");
    framework::BRW_POP(record(), 0, 0, QPoint(10, 10));
    EXPECT_FALSE(items.contains("&Ricerca\tF8"));
    // The eleven items lose Ricerca and the separator before it, leaving 9.
    EXPECT_EQ(items.size(), 9);
}

TEST_F(ListWindowFixture, CloseItemClosesTheWindowAndItsTable)
{
    openWindow();
    // The alias is copied now, because record() cannot be reached after the window is gone.
    const QString alias = record().alias;
    QStringList items;
    answerPopup(items, "Chi&udi\tCTRL+F4");
    const QRect cell = grid().view()->visualRect(grid().view()->model()->index(0, 0));
    // A real context-menu event on the viewport tests the grid's own route to the menu, rather
    // than calling BRW_POP directly.
    QContextMenuEvent click(QContextMenuEvent::Mouse, cell.center(),
                            grid().view()->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid().view()->viewport(), &click);
    // qWaitFor polls until the QPointer clears, since the window may be deleted later from the
    // event loop.
    EXPECT_TRUE(QTest::qWaitFor([this] { return window.isNull(); }));
    // A null area for the alias means the table was closed with the window.
    EXPECT_EQ(framework::aliasArea(alias), nullptr);
}

} // namespace

#include "framework/picker.h"
#include "shell/main_frame.h"
#include "shell/zefo.h"

#include <QMdiSubWindow>

namespace {

// The list window as a child of the frame.
class ListWindowInFrame : public ListWindowFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first; the frame is then built only after PRG_INIT.
        ListWindowFixture::SetUp();
        shell::PRG_INIT();
        frame = shell::buildMainFrame();
        frame->resize(1200, 800);
        frame->show();
        // Lets the frame lay out before openWindow, so the child's fitted size can be checked.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // delete on a null pointer does nothing, so tests that already closed the window are
        // covered.
        delete window.data();
        delete frame.data();
        ListWindowFixture::TearDown();
    }
    QPointer<shell::MainFrame> frame;
};

TEST_F(ListWindowInFrame, OpensAsAChildFittedToTheFrame)
{
    openWindow();
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), frame->mdiArea());
    // The child fills the MDI area's viewport.
    EXPECT_EQ(sub->geometry().size(), frame->mdiArea()->viewport()->size());
    EXPECT_EQ(sub->windowTitle(), "ARCHIVIO VOCI");
    // At 50, BRW_COL gives half the client width; for example, 600 for a client 1200 wide.
    EXPECT_DOUBLE_EQ(framework::BRW_COL(50), frame->client()->width() / 2.0);
    const QRect bar = window->bar()->geometry();
    EXPECT_GE(grid().geometry().top(), bar.bottom()) << "the grid fills the child below the bar";
}

TEST_F(ListWindowInFrame, ClosingTheChildClosesItsTable)
{
    openWindow();
    const QString alias = record().alias;
    ASSERT_NE(framework::aliasArea(alias), nullptr);
    qobject_cast<QMdiSubWindow *>(window->parentWidget())->close();
    // Runs the pending deferred deletes now, so the window is gone without waiting on the event
    // loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(framework::aliasArea(alias), nullptr);
}

TEST_F(ListWindowInFrame, ControlF4ClosesTheWindowAndItsTableAsClose)
{
    openWindow();
    const QString alias = record().alias;
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window.isNull(); }));
    EXPECT_EQ(framework::aliasArea(alias), nullptr);
    // Closing must not record a GET 4 along the way.
    EXPECT_EQ(calls, std::vector<Call>{}) << "no record shown";
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
}

TEST_F(ListWindowInFrame, ControlF4InAPickerOverTheWindowClosesNothing)
{
    openWindow();
    framework::PickerSpec picker;
    picker.names = spec().names;
    picker.names.codeField = QStringLiteral("CODICE");
    picker.names.registerName = QStringLiteral("Voci");
    picker.columns = columns();
    picker.prompt = QStringLiteral("Voce da ricercare:");
    bool pickerStayed = false;
    // The handler runs once the PickerDialog is shown, while runPicker is still waiting on it.
    modals().then<framework::PickerDialog>([&pickerStayed](framework::PickerDialog &dialog) {
        QTest::keyClick(dialog.grid()->view(), Qt::Key_F4, Qt::ControlModifier);
        QApplication::processEvents();
        pickerStayed = dialog.isVisible();
        QTest::keyClick(dialog.grid()->view(), Qt::Key_Escape);
    });
    // The picker is left with Escape, so runPicker reports false.
    EXPECT_FALSE(framework::runPicker(picker, {QStringLiteral("ros"), false, nullptr, {}}));
    EXPECT_TRUE(pickerStayed);
    // Gives any queued close a chance to run before checking that the window below survived.
    QApplication::processEvents();
    EXPECT_TRUE(window && window->isVisible()) << "the window below stays open";
    EXPECT_EQ(calls, std::vector<Call>{});
}

TEST_F(ListWindowInFrame, TwoWindowsOverOneTableHaveTheirOwnAliases)
{
    openWindow();
    QPointer<framework::ListWindow> second = framework::ListWindow::open(spec());
    ASSERT_TRUE(second);
    // Each window over the table gets a distinct alias, still prefixed VOC_.
    EXPECT_NE(second->record().alias, record().alias);
    EXPECT_TRUE(second->record().alias.startsWith("VOC_"));
    // Changing the second window's order must leave the first window's area at 2.
    second->record().area()->setOrder(1);
    EXPECT_EQ(area().order(), 2) << "each window has its own order";
    delete second.data();
}

} // namespace
