/*
 * Tests gui::TBar, the button bar. It covers the bar's geometry as built by buildMainBar, the gaps
 * added by AddGroup, docking on the left, floating into a tool window and docking back, the
 * right-click menu of dock places, the actions behind buttons, and the GRADIENTFILL painter.
 * Geometry is read straight after construction or a dock change, with no event loop needed. Menu
 * offers go through offeredDockItems, which reads the popup and closes it from a timer.
 */
#include "shell_fixture.h"

#include "platform/gui/tbar.h"
#include "shell/mainmenu.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

using namespace shell;
using namespace framework;

namespace {

// Right-clicks the widget at a point and returns the texts of the popup's non-separator actions,
// with disabled ones suffixed " (off)". The timer is armed before the click because the popup runs
// its own event loop, and the click returns only once the popup closes; 50 ms in, the timer reads
// the popup and closes it. If no popup comes, the list stays empty.
QStringList offeredDockItems(QWidget &bar, QPoint at)
{
    QStringList offered;
    QTimer closer; // stopped when this returns, even when no menu came
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : popup->actions()) {
                if (!action->isSeparator())
                    offered.append(action->text() + (action->isEnabled() ? "" : " (off)"));
            }
            popup->close();
        }
    });
    closer.start(50);
    QTest::mouseClick(&bar, Qt::RightButton, {}, at);
    return offered;
}

} // namespace

TEST(TBar, MainBarButtonLeftEdges)
{
    QWidget owner;
    owner.resize(1000, 400);
    gui::TBar *bar = buildMainBar(&owner);
    std::vector<int> lefts;
    for (const auto &button : bar->buttons())
        lefts.push_back(button->x());
    // Buttons are 45 wide. A step of 53 instead of 45 (8 to 53 is 45, 53 to 106 is 53) marks an
    // 8-pixel gap before a group start, and the bar begins at 8.
    EXPECT_EQ(lefts, (std::vector<int>{8, 53, 106, 151, 204, 257, 302, 355, 400, 445}));
    // BtnAdjust must leave the built layout unchanged.
    bar->BtnAdjust();
    lefts.clear();
    for (const auto &button : bar->buttons())
        lefts.push_back(button->x());
    EXPECT_EQ(lefts, (std::vector<int>{8, 53, 106, 151, 204, 257, 302, 355, 400, 445}));
    EXPECT_EQ(bar->groups(), 5);
    EXPECT_EQ(bar->buttons().front()->size(), QSize(45, 45));
    // The bar sits one pixel above the owner's top edge: y is -1, it is 46 high, and it spans the
    // owner's full width.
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

TEST(TBar, AddGroupShiftsLaterButtons)
{
    QWidget owner;
    owner.resize(600, 300);
    gui::TBar bar(&owner, 110, 40, true);
    for (int i = 0; i < 4; ++i)
        bar.AddButton("", QString("b%1").arg(i), [] {});
    // With no groups yet, each button sits at its index times 110.
    EXPECT_EQ(bar.buttons()[2]->x(), 220);
    // Group 3 starts at the third button: that button and the later ones move right by 8 (220 to
    // 228, 330 to 338), while the second button stays at 110.
    bar.AddGroup(3);
    bar.AddGroup(3); // already a group start: left alone
    EXPECT_EQ(bar.buttons()[1]->x(), 110);
    EXPECT_EQ(bar.buttons()[2]->x(), 228);
    EXPECT_EQ(bar.buttons()[3]->x(), 338);
    // Two calls with the same start still make one group.
    EXPECT_EQ(bar.groups(), 1);
}

TEST(TBar, MainBarRightClickOpensNoMenu)
{
    QWidget owner;
    owner.resize(800, 300);
    owner.show();
    gui::TBar *bar = buildMainBar(&owner);
    // A right click on the main bar at an empty spot brings no popup, so the list is empty.
    EXPECT_TRUE(offeredDockItems(*bar, QPoint(700, 20)).isEmpty());
}

TEST(TBar, RightClickOffersOtherPositionsAndFloat)
{
    QWidget owner;
    owner.resize(800, 300);
    owner.show();
    gui::TBar bar(&owner, 110, 40, true);
    bar.AddButton("", "Nuovo", [] {});
    // Docked at the top, the bar offers the three other sides and floating, in that order.
    EXPECT_EQ(offeredDockItems(bar, QPoint(500, 20)),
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
    // With a status bar on the owner, the bottom place is still offered but disabled.
    EXPECT_TRUE(offeredDockItems(bar, QPoint(500, 20)).contains("Barra dei menù in Basso (off)"));
}

TEST(TBar, DockLeftStacksButtonsAndFreesTop)
{
    QWidget owner;
    owner.resize(800, 400);
    gui::TBar bar(&owner, 110, 40, true);
    // The third button is added with the fourth argument true; the expected y of 88, which is 2 ×
    // 40 + 8, shows a group gap before it.
    for (int i = 0; i < 3; ++i)
        bar.AddButton(
            "", "x", [] {}, i == 2);
    bar.GoLeft();
    EXPECT_EQ(bar.mode(), gui::TBar::Left);
    EXPECT_EQ(gui::TBar::barAt(&owner, gui::TBar::Top), nullptr);
    EXPECT_EQ(gui::TBar::barAt(&owner, gui::TBar::Left), &bar);
    // Docked on the left, the bar is a column 113 wide (button width 110 plus 3). The top place is
    // free, and the owner's client area starts to the right of the bar.
    EXPECT_EQ(bar.width(), 113);
    // Stacked vertically, each button sits 40 below the one before.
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
    // Float moves the buttons into a separate tool window and hides the bar itself.
    bar.Float();
    ASSERT_NE(bar.floatWindow(), nullptr);
    EXPECT_FALSE(bar.isVisible());
    // Two columns of 110 plus 2 for the border. Seven buttons fill rows of two, giving 4 rows of
    // 41 plus 11 pixels of frame.
    EXPECT_EQ(bar.floatWindow()->width(), 2 * 110 + 2);
    EXPECT_EQ(bar.floatWindow()->height(), 1 + 4 * 41 + 10);
    // The buttons fill row by row: button 6 starts row 3 at column 0, and button 5 ends row 2 at
    // column 1.
    EXPECT_EQ(bar.buttons()[6]->pos(), QPoint(0, 3 * 41));
    EXPECT_EQ(bar.buttons()[5]->pos(), QPoint(110, 2 * 41));
    // A right click in the tool window offers the four docking places, no floating again.
    EXPECT_EQ(offeredDockItems(*bar.floatWindow(), QPoint(5, 5)),
              QStringList({"Barra dei menù in Alto", "Barra dei menù in Basso",
                           "Barra dei menù a Sinistra", "Barra dei menù a Destra"}));
    // Docking again removes the tool window and gives the buttons back to the bar.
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
    // An empty function leaves the button disabled, so clicking it runs nothing and runs counts
    // only the first button.
    QToolButton *idle = bar.AddButton("FOR_BAR", "Archivio Fornitori", {});
    button->click();
    idle->click();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(idle->isEnabled()) << "a button whose function is not built stays greyed";
}

TEST(GradientFill, BandsMeetWithoutGap)
{
    // The image is 101 rows high, so row 100, the bottom of the filled span, lies inside it.
    QImage image(10, 101, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // The fractions apply to the 100-pixel height: the red band takes 0.25 of it, rows 0 to 24,
    // and the blue band starts at row 25, with no unpainted row between them.
    gui::GRADIENTFILL(painter, 0, 0, 100, 9,
                      {{0.25, QColor(255, 0, 0), QColor(255, 0, 0)},
                       {0.75, QColor(0, 0, 255), QColor(0, 0, 255)}});
    painter.end();
    EXPECT_EQ(image.pixelColor(5, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(5, 24), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(5, 25), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(5, 100), QColor(0, 0, 255));
}

TEST(GradientFill, NoBandsPaintNothing)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // An empty band list leaves every pixel as it was.
    gui::GRADIENTFILL(painter, 0, 0, 3, 3, {});
    painter.end();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));
}
