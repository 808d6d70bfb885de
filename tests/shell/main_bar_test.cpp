/*
 * Checks the main toolbar that buildMainBar creates on an owner widget of a given size: the button
 * positions before and after BtnAdjust, the grouping, the button size, the bar geometry and the
 * tooltips. It also checks that a right click over the bar offers no menu.
 */
#include "platform/gui/tbar.h"
#include "shell/mainmenu.h"
#include "support/popup_menu.h"

#include <QToolButton>

#include <gtest/gtest.h>

using namespace shell;

TEST(MainBar, ButtonLeftEdges)
{
    QWidget owner;
    owner.resize(1000, 400);
    gui::TBar *bar = buildMainBar(&owner);
    std::vector<int> lefts;
    for (const auto &button : bar->buttons())
        lefts.push_back(button->x());
    // Buttons are 45 wide, so a step of 53 marks an 8-pixel gap before a new group. The edges
    // split into 8,53 | 106,151 | 204 | 257,302 | 355,400,445, which are the five groups checked
    // below.
    EXPECT_EQ(lefts, (std::vector<int>{8, 53, 106, 151, 204, 257, 302, 355, 400, 445}));
    bar->BtnAdjust();
    lefts.clear();
    for (const auto &button : bar->buttons())
        lefts.push_back(button->x());
    EXPECT_EQ(lefts, (std::vector<int>{8, 53, 106, 151, 204, 257, 302, 355, 400, 445}));
    EXPECT_EQ(bar->groups(), 5);
    EXPECT_EQ(bar->buttons().front()->size(), QSize(45, 45));
    EXPECT_EQ(bar->buttons().front()->y(), -1);
    EXPECT_EQ(bar->geometry(), QRect(0, -1, 1000, 46));
    QStringList tooltips;
    for (const auto &button : bar->buttons())
        tooltips.append(button->toolTip());
    EXPECT_EQ(tooltips, QStringList({"Archivio Clienti", "Archivio Fornitori", "Archivio Articoli",
                                     "Inventario Magazzino", "Carico Magazzino", "Scheda Mureno",
                                     "Contabilita' Mureno", "Documento di Trasporto",
                                     "Fatturazione", "Nota di Credito"}));
}

TEST(MainBar, RightClickOpensNoMenu)
{
    QWidget owner;
    owner.resize(800, 300);
    owner.show();
    gui::TBar *bar = buildMainBar(&owner);
    EXPECT_TRUE(offeredMenuItems(*bar, QPoint(700, 20)).isEmpty());
}
