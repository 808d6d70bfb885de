/*
 * Tests the frame's "&Finestra" menu over MDI list windows: cascading, arranging and minimising
 * them, items enabling as windows open and close, the numbered window list, where the keyboard
 * goes once a window is made active, and where Alt+F is routed. The WindowMenu fixture builds and
 * shows the main frame with no startup steps; openList adds list windows of the test register;
 * item() and heardDisabled() find menu items by prompt, the latter through the accessibility
 * interface. Derived fixtures open their windows up front. Most checks go through waitUntil,
 * because layout, focus and menu updates arrive through the event loop.
 */
#include "framework/list_window_fixture.h"

#include "framework/startup_steps.h"
#include "platform/gui/tbar.h"
#include "platform/gui/tmenu.h"
#include "shell/main_frame.h"
#include "shell/zefo.h"

#include <QAccessible>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace {

// Runs the event loop until the condition holds or 10 s have passed, and returns whether it held.
bool waitUntil(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 10000);
}

// The window menu "&Finestra" of the frame, with list windows of the test register open in it.
class WindowMenu : public ListWindowFixture
{
protected:
    void SetUp() override
    {
        ListWindowFixture::SetUp();
        // Stops early if the base fixture failed fatally, so no frame is built over a broken
        // register.
        if (HasFatalFailure())
            return;
        // The frame's first showing runs the start-up steps: none here.
        savedSteps = std::exchange(framework::startupSteps(), {});
        // The startup steps are swapped out just above, and TearDown puts them back.
        shell::PRG_INIT();
        frame = shell::buildMainFrame();
        frame->resize(1200, 800);
        frame->show();
        // The frame is made the active window and pending events are processed, so focus and menu
        // shortcuts work from the test's first step.
        QApplication::setActiveWindow(frame);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // A QPointer turns null once its window is destroyed, and deleting null does nothing, so
        // windows the test already closed are skipped. The frame goes after its lists, then the
        // startup steps are restored.
        for (const auto &opened : windows)
            delete opened.data();
        delete frame.data();
        framework::startupSteps() = savedSteps;
        ListWindowFixture::TearDown();
    }

    gui::TMenu &windowMenu()
    {
        // Finds the submenu by its exact prompt; throws if the frame's menu has none, which fails
        // the test.
        for (const auto &item : frame->menu()->aItems()) {
            if (item->prompt == "&Finestra")
                return *item->subMenu;
        }
        throw std::runtime_error("no window menu");
    }
    // The QAction of the item whose prompt matches exactly, or null.
    QAction *item(const QString &prompt)
    {
        for (const auto &entry : windowMenu().aItems()) {
            if (entry->prompt == prompt)
                return entry->qaction;
        }
        return nullptr;
    }
    // What the accessibility bus tells of the item: greyed or not.
    bool heardDisabled(const QString &prompt)
    {
        // Accessible names lack the ampersand and the shortcut text, so "&Prossima
        // finestra\tCTRL+F6" is looked up by the prefix "Prossima finestra".
        const QString heard = QString(prompt).remove('&').section('\t', 0, 0);
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(windowMenu().qmenu());
        for (int i = 0; menu && i < menu->childCount(); ++i) {
            QAccessibleInterface *child = menu->child(i);
            if (child && child->text(QAccessible::Name).startsWith(heard))
                return child->state().disabled;
        }
        ADD_FAILURE() << "not on the accessibility bus: " << prompt.toStdString();
        return false;
    }
    // Opens a list window through ListWindow::open and returns the MDI subwindow that wraps it, or
    // null if none opened. Each window is kept for TearDown and for the tests that reach its grid.
    QMdiSubWindow *openList()
    {
        QPointer<framework::ListWindow> opened = framework::ListWindow::open(spec());
        EXPECT_TRUE(opened);
        windows.push_back(opened);
        QApplication::processEvents();
        return opened ? qobject_cast<QMdiSubWindow *>(opened->parentWidget()) : nullptr;
    }

    QPointer<shell::MainFrame> frame;
    std::vector<QPointer<framework::ListWindow>> windows;
    framework::StartupSteps savedSteps;
};

const QString kCascade = QStringLiteral("&Sovrapponi finestre");
const QString kNext = QStringLiteral("&Prossima finestra\tCTRL+F6");
// The six arrangement items, expected to be enabled exactly when at least one child window is
// open.
const QStringList kArrangements = {QStringLiteral("Affianca &Orizzontalmente"),
                                   QStringLiteral("Affianca &Verticalmente"),
                                   kCascade,
                                   QStringLiteral("&Disponi le finestre iconizzate"),
                                   QStringLiteral("&Riduci tutte le finestre a icona"),
                                   QStringLiteral("&Chiudi tutte le finestre")};

TEST_F(WindowMenu, CascadeLeavesEveryListWindowUsable)
{
    std::vector<QMdiSubWindow *> subs;
    for (int i = 0; i < 4; ++i)
        subs.push_back(openList());
    // The second window is made active before the cascade, to check that the active one ends up in
    // front.
    frame->mdiArea()->setActiveSubWindow(subs[1]);
    // The menu is initiated before its items are looked up and triggered.
    frame->menu()->Initiate();
    ASSERT_TRUE(item(kCascade)->isEnabled());
    item(kCascade)->trigger();
    QApplication::processEvents();

    const QSize space = frame->mdiArea()->viewport()->size();
    std::vector<int> tops;
    for (std::size_t i = 0; i < subs.size(); ++i) {
        const QRect placed = subs[i]->geometry();
        SCOPED_TRACE(i);
        EXPECT_TRUE(QRect(QPoint(0, 0), space).contains(placed)) << "within the area";
        // Each cascaded window keeps at least half of the area in both directions.
        EXPECT_GE(placed.width(), space.width() / 2);
        EXPECT_GE(placed.height(), space.height() / 2);
        EXPECT_EQ(placed.x(), placed.y()) << "down and right by the same step";
        tops.push_back(placed.y());
        framework::ListWindow &list = *windows[i];
        EXPECT_GT(list.bar()->height(), 0);
        gui::Grid &listGrid = *list.grid();
        // Grid sizing arrives through events, so the check waits until the grid fits its view
        // before counting rows; all five rows of the register must be on screen.
        ASSERT_TRUE(waitUntil([&] { return listGrid.fitsItsView(); }));
        EXPECT_EQ(listGrid.rowsOnScreen(), 5) << "every row of the table in sight";
        const QRect firstRow = listGrid.view()->visualRect(listGrid.view()->model()->index(0, 0));
        EXPECT_TRUE(listGrid.view()->viewport()->rect().contains(firstRow));
    }
    // The active window in front, furthest down; a title bar between one window and the next.
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), subs[1]);
    EXPECT_EQ(subs[1]->y(), *std::max_element(tops.begin(), tops.end()));
    std::sort(tops.begin(), tops.end());
    // For example, tops of 0, 24, 48 and 72 give a step of 24, and the active window's content
    // must then start 24 below its top edge, so the step equals one title bar.
    const int step = tops[1] - tops[0];
    EXPECT_GT(step, 10);
    for (std::size_t i = 1; i < tops.size(); ++i)
        EXPECT_EQ(tops[i] - tops[i - 1], step);
    EXPECT_EQ(subs[1]->widget()->mapTo(subs[1], QPoint(0, 0)).y(), step)
        << "each window shows the title bar of the one behind it";
}

TEST_F(WindowMenu, CascadeOfManyWindowsStartsAgainAtTheTop)
{
    // Twenty half-size windows cannot all step down inside the area, so the cascade must wrap back
    // to the corner; at least two windows at (0, 0) show that it wrapped.
    std::vector<QMdiSubWindow *> subs;
    for (int i = 0; i < 20; ++i)
        subs.push_back(openList());
    frame->menu()->Initiate();
    item(kCascade)->trigger();
    const QSize space = frame->mdiArea()->viewport()->size();
    int atTheCorner = 0;
    for (QMdiSubWindow *sub : subs) {
        EXPECT_TRUE(QRect(QPoint(0, 0), space).contains(sub->geometry()));
        EXPECT_GE(sub->height(), space.height() / 2);
        EXPECT_GE(sub->width(), space.width() / 2);
        atTheCorner += sub->pos() == QPoint(0, 0) ? 1 : 0;
    }
    EXPECT_GE(atTheCorner, 2);
}

TEST_F(WindowMenu, MaximisedWindowIsRestoredByTheCascade)
{
    QMdiSubWindow *first = openList();
    QMdiSubWindow *second = openList();
    second->showMaximized();
    frame->menu()->Initiate();
    item(kCascade)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(second->isMaximized());
    EXPECT_NE(first->pos(), second->pos());
    EXPECT_GE(second->height(), frame->mdiArea()->viewport()->height() / 2);
}

// Without the menu ever opened: its items follow the windows as they open and close.
TEST_F(WindowMenu, ItemsFollowTheChildWindowsWithoutOpeningTheMenu)
{
    // One expected state: the number of open child windows, whether the arrangement items are
    // enabled, and whether "Prossima finestra" is.
    struct Step
    {
        int children;
        bool arrange;
        bool next;
    };
    auto expectStates = [&](const Step &step) {
        SCOPED_TRACE(step.children);
        for (const QString &prompt : kArrangements) {
            // Each item is checked on its QAction, waiting for updates to land, and again on the
            // accessibility side.
            EXPECT_TRUE(waitUntil([&] { return item(prompt)->isEnabled() == step.arrange; }))
                << prompt.toStdString();
            EXPECT_EQ(heardDisabled(prompt), !step.arrange) << prompt.toStdString();
        }
        EXPECT_TRUE(waitUntil([&] { return item(kNext)->isEnabled() == step.next; }));
        EXPECT_EQ(heardDisabled(kNext), !step.next);
    };
    expectStates({0, false, false});
    QMdiSubWindow *first = openList();
    // With a single window, the next-window item stays disabled.
    expectStates({1, true, false});
    QMdiSubWindow *second = openList();
    expectStates({2, true, true});
    // The window list below the items: one entry per window, captioned by it.
    QStringList texts;
    for (QAction *action : windowMenu().qmenu()->actions())
        texts.append(action->text());
    // The last two actions form the window list, numbered from 1 in the order the windows opened.
    EXPECT_EQ(texts.mid(texts.size() - 2), QStringList({"&1 ARCHIVIO VOCI", "&2 ARCHIVIO VOCI"}));
    second->close();
    expectStates({1, true, false});
    first->close();
    expectStates({0, false, false});
}

// The entries of the window list below the items, one per child window: "&1 title" ...
QList<QAction *> windowEntries(gui::TMenu &menu)
{
    QList<QAction *> entries;
    for (QAction *action : menu.qmenu()->actions()) {
        // Matches "&1 ARCHIVIO VOCI" but not "&Chiudi tutte le finestre", which has no digits
        // after its ampersand.
        if (QRegularExpression(QStringLiteral("^&\\d+ ")).match(action->text()).hasMatch())
            entries << action;
    }
    return entries;
}

// A screen reader's press on an item of a menu.
void pressThroughScreenReader(QMenu &menu, QAction &item)
{
    // Finds the accessible child whose name equals the item's text without the ampersand and runs
    // its press action. The test fails if no child matches.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&menu);
    ASSERT_TRUE(list);
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *child = list->child(i);
        if (child && child->text(QAccessible::Name) == QString(item.text()).remove('&')) {
            ASSERT_TRUE(child->actionInterface());
            child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return;
        }
    }
    ADD_FAILURE() << "not on the accessibility bus: " << item.text().toStdString();
}

// Ten list windows minimised, more icons than one row of the area holds.
class MinimisedWindows : public WindowMenu
{
protected:
    void SetUp() override
    {
        WindowMenu::SetUp();
        if (HasFatalFailure())
            return;
        // The frame is enlarged before the ten windows open and are minimised through the menu.
        // Setup waits until all of them are icons and the window list has ten entries.
        frame->resize(1600, 1000);
        for (int i = 0; i < 10; ++i)
            subs.push_back(openList());
        frame->menu()->Initiate();
        item(QStringLiteral("&Riduci tutte le finestre a icona"))->trigger();
        ASSERT_TRUE(waitUntil([&] {
            return std::all_of(subs.begin(), subs.end(),
                               [](QMdiSubWindow *sub) { return sub->isMinimized(); });
        }));
        ASSERT_TRUE(waitUntil([&] { return windowEntries(windowMenu()).size() == 10; }));
    }
    QRect area() const { return QRect(QPoint(0, 0), frame->mdiArea()->viewport()->size()); }

    std::vector<QMdiSubWindow *> subs;
};

TEST_F(MinimisedWindows, ArrangedIconsWrapIntoRowsInsideTheArea)
{
    const QSize icon = subs.front()->size();
    // Precondition: ten icons side by side are wider than the area, so arranging them must wrap.
    ASSERT_GT(10 * icon.width(), area().width()) << "not all in one row";
    item(QStringLiteral("&Disponi le finestre iconizzate"))->trigger();
    QApplication::processEvents();
    for (std::size_t i = 0; i < subs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(subs[i]->isMinimized());
        EXPECT_TRUE(area().contains(subs[i]->geometry())) << "the whole icon in the area";
        // No icon may overlap any icon placed before it.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(subs[i]->geometry().intersects(subs[j]->geometry())) << j;
    }
    // As the icons of a desktop: the first row along the foot of the area, left to right in
    // the order the windows opened, the next row on top of it.
    EXPECT_EQ(subs[0]->geometry().bottomLeft(), area().bottomLeft());
    EXPECT_EQ(subs[1]->pos(), subs[0]->pos() + QPoint(icon.width(), 0));
    EXPECT_EQ(subs[9]->y(), subs[0]->y() - icon.height()) << "two rows";
    // Icons per row is the area width divided by the icon width; with 7 per row, for example,
    // subs[9] sits in the same column as subs[2], one row up.
    EXPECT_EQ(subs[9]->x(), subs[9 - area().width() / icon.width()]->x());
}

// Chosen from the window list, a minimised window comes back where the user can work in it,
// the active one; also after the icons were arranged, and when a screen reader chooses it.
TEST_F(MinimisedWindows, ChosenFromTheWindowListIsRestoredAndActive)
{
    struct Choice
    {
        const char *how;
        bool arrangedFirst;
        std::size_t window;
    };
    // Window 9 is chosen by trigger without arranging; window 8 by screen reader after arranging;
    // window 0 by trigger after arranging again.
    const Choice choices[] = {
        {"trigger", false, 9}, {"screen reader", true, 8}, {"trigger", true, 0}};
    for (const Choice &choice : choices) {
        SCOPED_TRACE(std::string(choice.how) + (choice.arrangedFirst ? ", arranged" : ""));
        if (choice.arrangedFirst)
            item(QStringLiteral("&Disponi le finestre iconizzate"))->trigger();
        QMdiSubWindow *chosen = subs[choice.window];
        ASSERT_TRUE(chosen->isMinimized());
        const QList<QAction *> entries = windowEntries(windowMenu());
        ASSERT_EQ(entries.size(), 10);
        QAction *entry = entries[qsizetype(choice.window)];
        // Entry i carries the number i + 1, so window 9 is "&10 ".
        ASSERT_TRUE(entry->text().startsWith(QStringLiteral("&%1 ").arg(choice.window + 1)));
        if (std::string(choice.how) == "trigger")
            entry->trigger();
        else
            pressThroughScreenReader(*windowMenu().qmenu(), *entry);
        ASSERT_TRUE(waitUntil([&] { return !chosen->isMinimized(); }));
        EXPECT_EQ(frame->mdiArea()->activeSubWindow(), chosen);
        EXPECT_TRUE(chosen->isVisible());
        EXPECT_TRUE(area().contains(chosen->geometry()));
        EXPECT_GE(chosen->height(), area().height() / 2) << "its normal size again";
        // Minimised again, so the next choice also starts from an icon.
        chosen->showMinimized();
        ASSERT_TRUE(waitUntil([&] { return chosen->isMinimized(); }));
    }
}

// Two list windows, as "Archivio Clienti" and "Archivio Articoli" are, side by side.
class TwoWindows : public WindowMenu
{
protected:
    void SetUp() override
    {
        WindowMenu::SetUp();
        if (HasFatalFailure())
            return;
        clients = openList();
        articles = openList();
        ASSERT_TRUE(clients && articles);
        ASSERT_TRUE(waitUntil([&] { return windowEntries(windowMenu()).size() == 2; }));
    }
    QWidget *listOf(QMdiSubWindow *sub)
    {
        // The grid's view is the widget expected to hold the keyboard focus.
        return static_cast<framework::ListWindow *>(sub->widget())->grid()->view();
    }
    // A key as the keyboard gives it: to the frame's window, for whatever holds the keyboard.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the frame's window handle, so Qt delivers the key to the focus widget and
        // shortcuts see it, as with a real keyboard.
        QTest::keyClick(frame->windowHandle(), key, modifiers);
    }

    QMdiSubWindow *clients = nullptr;
    QMdiSubWindow *articles = nullptr;
};

// However the clients' window becomes the active one, from its icon or beside the other, the
// keyboard is in its list at once: F4 and F2 work without a Tab first.
TEST_F(TwoWindows, WindowMadeActiveTakesTheKeyboardInItsList)
{
    struct Way
    {
        const char *how;
        bool fromIcons; // all minimised first, by the menu
        std::function<void()> choose;
    };
    // For Alt+F, the menu opens and "1" picks the first entry, which is the clients' window
    // because it was opened first.
    const Way ways[] = {
        {"Alt+F and its number", true,
         [this] {
             press(Qt::Key_F, Qt::AltModifier);
             ASSERT_TRUE(waitUntil([&] { return windowMenu().qmenu()->isVisible(); }));
             press(Qt::Key_1);
         }},
        {"a screen reader's press on its entry", true,
         [this] {
             pressThroughScreenReader(*windowMenu().qmenu(), *windowEntries(windowMenu()).first());
         }},
        {"Ctrl+F6", false, [this] { press(Qt::Key_F6, Qt::ControlModifier); }},
        {"a click on its title bar", false,
         [this] {
             // Half the content's y offset within the subwindow lands in the middle of the title
             // bar.
             const QPoint titleBar(clients->width() / 2, clients->widget()->y() / 2);
             QTest::mouseClick(clients, Qt::LeftButton, {}, titleBar);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.how);
        // Every way starts from the same state: both windows normal and tiled vertically, articles
        // active with the keyboard in its list, and in the icon ways both minimised.
        clients->showNormal();
        articles->showNormal();
        item(QStringLiteral("Affianca &Verticalmente"))->trigger();
        frame->mdiArea()->setActiveSubWindow(articles);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == listOf(articles); }));
        if (way.fromIcons) {
            item(QStringLiteral("&Riduci tutte le finestre a icona"))->trigger();
            ASSERT_TRUE(
                waitUntil([&] { return clients->isMinimized() && articles->isMinimized(); }));
        }
        // Only calls made after the choice count.
        calls.clear();

        way.choose();
        EXPECT_EQ(frame->mdiArea()->activeSubWindow(), clients);
        EXPECT_FALSE(clients->isMinimized());
        EXPECT_EQ(QApplication::focusWidget(), listOf(clients));
        press(Qt::Key_F4);
        press(Qt::Key_F2);
        // F4 and F2 must reach the clients' list without a Tab first, recorded as two GET calls,
        // and the menu must be closed again.
        EXPECT_EQ(calls, (std::vector<Call>{{"GET", 4}, {"GET", 2}}));
        EXPECT_FALSE(windowMenu().qmenu()->isVisible());
    }
}

// Whatever changes a child window's title, its entry in the window list follows.
TEST_F(WindowMenu, WindowListEntryFollowsTheTitle)
{
    openList();
    QMdiSubWindow *second = openList();
    ASSERT_TRUE(waitUntil([&] { return windowEntries(windowMenu()).size() == 2; }));
    auto secondEntry = [&] { return windowEntries(windowMenu()).value(1)->text(); };
    EXPECT_EQ(secondEntry(), "&2 ARCHIVIO VOCI");
    // These titles are set on the ListWindow itself; the subwindow caption and the menu entry must
    // follow, euro sign included.
    const QString retitled[] = {QStringLiteral("ARCHIVIO VOCI - SALDO € 130,00"),
                                QStringLiteral("ARCHIVIO VOCI - SALDO € 100,00")};
    for (const QString &title : retitled) {
        windows.back()->setWindowTitle(title);
        EXPECT_TRUE(waitUntil([&] { return secondEntry() == "&2 " + title; }))
            << secondEntry().toStdString();
        EXPECT_EQ(second->windowTitle(), title);
    }
    // A title set directly on the subwindow must also reach the entry.
    second->setWindowTitle(QStringLiteral("ALTRO TITOLO"));
    EXPECT_TRUE(waitUntil([&] { return secondEntry() == "&2 ALTRO TITOLO"; }));
}

// Alt+F is the menu's: the list window's search does not take the letter. Also when the frame
// is not the active window (no window manager gave it the focus): then no shortcut fires and
// the key itself reaches the list.
class AltF : public WindowMenu, public testing::WithParamInterface<bool>
{
};

TEST_P(AltF, WithAListFocusedOpensTheMenuAndStartsNoSearch)
{
    // true runs with the frame active; false first activates another top-level window, so the
    // frame's shortcuts cannot fire.
    const bool frameActive = GetParam();
    openList();
    framework::ListWindow &list = *windows.back();
    list.grid()->view()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return list.grid()->view()->hasFocus(); }));
    QWidget elsewhere;
    if (!frameActive) {
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &elsewhere; }));
    }
    // Alt+F is sent straight to the list's view, where the search would otherwise take the letter.
    QTest::keyClick(list.grid()->view(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] { return windowMenu().qmenu()->isVisible(); }));
    // The menu must be opened from the menu bar, with its first item current so the arrow keys
    // start from it.
    EXPECT_EQ(frame->menuBar()->activeAction(), windowMenu().qmenu()->menuAction());
    EXPECT_EQ(windowMenu().qmenu()->activeAction(), item(kArrangements.first()))
        << "the first item highlighted, for the arrows";
    EXPECT_TRUE(calls.empty()) << "no search, no other command";
    windowMenu().qmenu()->close();
    EXPECT_TRUE(waitUntil([&] { return !windowMenu().qmenu()->isVisible(); }));
    // Without Alt the letter still starts the search.
    QApplication::setActiveWindow(frame);
    list.grid()->view()->setFocus();
    QTest::keyClick(list.grid()->view(), Qt::Key_F);
    ASSERT_EQ(calls.size(), 1u);
    // A plain F starts the search with that letter, recorded as one SRC call.
    EXPECT_EQ(calls.front(), (Call{"SRC", 'F'}));
}

// The instances are named Active and NotActive after the parameter.
INSTANTIATE_TEST_SUITE_P(Frame, AltF, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Active" : "NotActive");
                         });

// Other Alt+letters, with no menu of theirs, start no search either.
TEST_F(WindowMenu, AltWithALetterOfNoMenuStartsNoSearch)
{
    openList();
    framework::ListWindow &list = *windows.back();
    list.grid()->view()->setFocus();
    // Two letters and a digit with Alt; none may start the list's search or any other command.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_R, Qt::Key_7}) {
        QTest::keyClick(list.grid()->view(), key, Qt::AltModifier);
        QApplication::processEvents();
    }
    EXPECT_TRUE(calls.empty());
}

} // namespace
