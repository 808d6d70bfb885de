/*
 * Tests TMenu: Command(id) runs an item's action only while its condition holds and ignores
 * unknown ids; the text after the tab is shown but installs no shortcut; and an action triggered
 * from the shown pop-up runs after the menu closes, once Activate returns.
 */
#include "platform/gui/tmenu.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

TEST(TMenu, FalseConditionBlocksCommand)
{
    gui::TMenu menu(true);
    bool allowed = false;
    int runs = 0;
    // Add returns the stored item, whose id is what Command takes.
    gui::TMenuItem &item = menu.Add({"&Nuovo\tF1", "", [&] { ++runs; }, [&] { return allowed; }});
    menu.Command(item.id);
    EXPECT_EQ(runs, 0);
    allowed = true;
    menu.Command(item.id);
    EXPECT_EQ(runs, 1);
    menu.Command(99999); // no such item
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(item.qaction->text(), "&Nuovo\tF1");
    EXPECT_TRUE(item.qaction->shortcut().isEmpty()) << "the key is shown, not installed";
}

TEST(TMenu, PopupItemRunsAfterMenuCloses)
{
    QWidget window;
    window.show();
    gui::TMenu menu(true);
    bool menuWasVisible = true;
    int runs = 0;
    menu.Add({"&Modifica", "", [&] {
                  menuWasVisible = menu.qmenu() && menu.qmenu()->isVisible();
                  ++runs;
              }});
    menu.AddSeparator();
    menu.Add({"&Chiudi", "", [] {}});
    // The timer fires inside Activate's pop-up loop, triggering the first item and closing the
    // menu from there.
    QTimer::singleShot(50, [&] {
        menu.qmenu()->actions().first()->trigger();
        EXPECT_EQ(runs, 0) << "not while the menu is shown";
        menu.qmenu()->close();
    });
    // Activate returns only after the menu closes, and the deferred action has run by then.
    menu.Activate(10, 10, &window, false);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(menuWasVisible);
}
