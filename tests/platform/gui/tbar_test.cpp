/*
 * Tests the TBar button bar: buttons laid out at fixed widths and heights, group starts that add a
 * gap before a button, docking to the owner's sides, floating in a tool window with two buttons
 * per row, the right-click menu of positions, and disabled buttons without an action. It also
 * checks GRADIENTFILL, which paints horizontal bands into a rectangle by fractions of its height.
 * Menu contents are read through offeredMenuItems, with the bar's owner widget sized and shown
 * first.
 */
#include "platform/gui/tbar.h"

#include "support/popup_menu.h"

#include <QImage>
#include <QPainter>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(TBar, AddGroupShiftsLaterButtons)
{
    QWidget owner;
    owner.resize(600, 300);
    // Buttons are 110 px wide and 40 high here, so across the top the nth button starts at n ×
    // 110.
    gui::TBar bar(&owner, 110, 40, true);
    for (int i = 0; i < 4; ++i)
        bar.AddButton("", QString("b%1").arg(i), [] {});
    EXPECT_EQ(bar.buttons()[2]->x(), 220);
    // A group start before button 3 pushes it and every later button 8 px right: 220 becomes 228
    // for button 2, 330 becomes 338 for button 3.
    bar.AddGroup(3);
    // A second AddGroup on the same button adds neither a gap nor a group.
    bar.AddGroup(3); // already a group start: left alone
    EXPECT_EQ(bar.buttons()[1]->x(), 110);
    EXPECT_EQ(bar.buttons()[2]->x(), 228);
    EXPECT_EQ(bar.buttons()[3]->x(), 338);
    EXPECT_EQ(bar.groups(), 1);
}

TEST(TBar, RightClickOffersOtherPositionsAndFloat)
{
    QWidget owner;
    owner.resize(800, 300);
    owner.show();
    gui::TBar bar(&owner, 110, 40, true);
    bar.AddButton("", "Nuovo", [] {});
    EXPECT_EQ(offeredMenuItems(bar, QPoint(500, 20)),
              QStringList({"Barra dei menù a Sinistra", "Barra dei menù a Destra",
                           "Barra dei menù in Basso", "Barra dei menù non ancorata"}));
}

TEST(TBar, BottomOfferedOffWhenOwnerHasMessageBar)
{
    QWidget owner;
    owner.resize(800, 300);
    owner.show();
    auto *status = new QStatusBar(&owner);
    status->setGeometry(0, 280, 800, 20);
    status->show();
    gui::TBar bar(&owner, 110, 40, true);
    bar.AddButton("", "Nuovo", [] {});
    // A status bar along the owner's bottom edge makes the bottom place unavailable, shown as
    // "(off)".
    EXPECT_TRUE(offeredMenuItems(bar, QPoint(500, 20)).contains("Barra dei menù in Basso (off)"));
}

TEST(TBar, DockLeftStacksButtonsAndFreesTop)
{
    QWidget owner;
    owner.resize(800, 400);
    gui::TBar bar(&owner, 110, 40, true);
    for (int i = 0; i < 3; ++i)
        bar.AddButton(
            "", "x", [] {}, i == 2);
    bar.GoLeft();
    EXPECT_EQ(bar.mode(), gui::TBar::Left);
    EXPECT_EQ(gui::TBar::barAt(&owner, gui::TBar::Top), nullptr);
    EXPECT_EQ(gui::TBar::barAt(&owner, gui::TBar::Left), &bar);
    // Docked left, the bar is one button wide plus 3 px, and the owner's client area starts right
    // of it.
    EXPECT_EQ(bar.width(), 113);
    EXPECT_EQ(bar.buttons()[1]->pos(), QPoint(0, 40));
    EXPECT_EQ(bar.buttons()[2]->pos(), QPoint(0, 88));
    EXPECT_EQ(gui::TBar::clientArea(&owner).left(), 113);
}

TEST(TBar, FloatingSevenButtonsAreFourRowsHigh)
{
    QWidget owner;
    owner.resize(800, 400);
    owner.show();
    gui::TBar bar(&owner, 110, 40, true);
    for (int i = 0; i < 7; ++i)
        bar.AddButton("", "x", [] {});
    bar.Float();
    ASSERT_NE(bar.floatWindow(), nullptr);
    EXPECT_FALSE(bar.isVisible());
    // Floating, seven buttons sit two to a row: the tool window is two buttons wide plus 2 px and
    // four rows of 41 px high plus 11 px.
    EXPECT_EQ(bar.floatWindow()->width(), 2 * 110 + 2);
    EXPECT_EQ(bar.floatWindow()->height(), 1 + 4 * 41 + 10);
    // Button 6 opens row 3 alone; button 5 is the second of row 2.
    EXPECT_EQ(bar.buttons()[6]->pos(), QPoint(0, 3 * 41));
    EXPECT_EQ(bar.buttons()[5]->pos(), QPoint(110, 2 * 41));
    // A right click in the tool window offers the four docking places, no floating again.
    EXPECT_EQ(offeredMenuItems(*bar.floatWindow(), QPoint(5, 5)),
              QStringList({"Barra dei menù in Alto", "Barra dei menù in Basso",
                           "Barra dei menù a Sinistra", "Barra dei menù a Destra"}));
    // Docking again drops the tool window and gives the buttons back to the bar.
    bar.GoTop();
    EXPECT_EQ(bar.floatWindow(), nullptr);
    EXPECT_EQ(bar.buttons()[6]->parentWidget(), &bar);
}

TEST(TBar, ButtonRunsItsAction)
{
    QWidget owner;
    owner.resize(400, 200);
    gui::TBar bar(&owner, 45, 45, true);
    int runs = 0;
    QToolButton *button = bar.AddButton(
        "CLI_BAR", "Archivio Clienti", [&] { ++runs; }, true);
    // An empty action leaves the button disabled, so its click runs nothing.
    QToolButton *idle = bar.AddButton("FOR_BAR", "Archivio Fornitori", {});
    button->click();
    idle->click();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(idle->isEnabled()) << "a button whose function is not built stays greyed";
}

TEST(GradientFill, BandsMeetWithoutGap)
{
    QImage image(10, 101, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // The rectangle covers the whole 10 × 101 image; bands of 0.25 and 0.75 of the height give
    // rows 0–24 red and 25–100 blue.
    gui::GRADIENTFILL(painter, 0, 0, 100, 9,
                      {{0.25, QColor(255, 0, 0), QColor(255, 0, 0)},
                       {0.75, QColor(0, 0, 255), QColor(0, 0, 255)}});
    painter.end();
    EXPECT_EQ(image.pixelColor(5, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(5, 24), QColor(255, 0, 0));
    // Row 25 already blue shows the second band starts where the first ends, with no black row
    // between.
    EXPECT_EQ(image.pixelColor(5, 25), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(5, 100), QColor(0, 0, 255));
}

TEST(GradientFill, NoBandsPaintNothing)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // An empty band list leaves the black fill untouched.
    gui::GRADIENTFILL(painter, 0, 0, 3, 3, {});
    painter.end();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));
}
