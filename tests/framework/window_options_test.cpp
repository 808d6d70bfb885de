/*
 * Tests how a ListWindowSpec's optional settings change the list window the fixture opens: a fixed
 * caption, callbacks that take over keys and double clicks, the size of the bar's buttons, and a
 * label placed on the bar. Each test copies the fixture's spec(), sets the options, opens the
 * window with ListWindow::open, and then checks its widgets or the record the fixture exposes. A
 * window opened through openWindow() with the fixture's plain spec serves as the comparison in the
 * caption test.
 */
#include "list_window_fixture.h"

#include "platform/gui/tbar.h"
#include "platform/gui/virtual_key.h"

#include <QMouseEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "platform/gui/font_registry.h"

// A register's own caption, keys, double click and bar size on its list window.

namespace {

void doubleClickFirstRow(gui::Grid &grid)
{
    QWidget *viewport = grid.view()->viewport();
    // visualRect gives the cell in viewport coordinates, so the clicks go to the viewport. A
    // single click first makes the row current, then the double click follows at the same point.
    const QRect cell = grid.view()->visualRect(grid.view()->model()->index(0, 0));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell.center());
    // Lets queued handling finish before the caller reads its counters.
    QApplication::processEvents();
}

} // namespace

// The spec's caption must hold both when the window opens and when callInfo asks for the caption
// again. The window reopened with the fixture's own spec then shows the register's title instead.
TEST_F(ListWindowFixture, AFixedCaptionStandsInsteadOfTheRegistersInfo)
{
    framework::ListWindowSpec s = spec();
    s.caption = QStringLiteral("VERIFICA MAGAZZINO ARTICOLI");
    window = framework::ListWindow::open(s);
    ASSERT_TRUE(window);
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), s.caption);
    // After a save the framework asks for the caption again: still the fixed one.
    framework::callInfo(record());
    EXPECT_EQ(window->windowTitle(), s.caption);

    // The first window is destroyed before reopening, so the last check reads the new window's
    // title.
    delete window.data();
    openWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ARCHIVIO VOCI")) << "without it, VOC_INF";
}

TEST_F(ListWindowFixture, TheRegistersKeysAndDoubleClickReplaceTheFrameworks)
{
    std::vector<int> keys;
    int doubleClicks = 0;
    framework::ListWindowSpec s = spec();
    // Every key reaches this callback, in the order pressed. Returning true for Return and Down
    // marks them as handled.
    s.keys = [&keys](framework::WindowRecord &, int key) {
        keys.push_back(key);
        return key == gui::vk::Return || key == gui::vk::Down;
    };
    s.doubleClick = [&doubleClicks](framework::WindowRecord &) { ++doubleClicks; };
    window = framework::ListWindow::open(s);
    ASSERT_TRUE(window);
    // Keys sent by press() only reach the grid when its window is active and the grid has focus.
    QApplication::setActiveWindow(window);
    grid().setFocus();
    QApplication::processEvents();

    const int first = currentCode();
    press(Qt::Key_F2);
    press(Qt::Key_Down); // taken by the register: the grid stays
    EXPECT_EQ(currentCode(), first);
    press(Qt::Key_Return);
    // F2 reaches the callback as gui::vk::F1 + 1. Even though the callback returns false for F2,
    // the framework no longer opens the edit dialog for it.
    EXPECT_EQ(keys, (std::vector<int>{gui::vk::F1 + 1, gui::vk::Down, gui::vk::Return}));
    EXPECT_TRUE(calls.empty()) << "F2 no longer opens the edit dialog";
    doubleClickFirstRow(grid());
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ListWindowFixture, TheBarTakesTheButtonSizeGiven)
{
    framework::ListWindowSpec s = spec();
    // With no standard buttons, the custom button is the bar's only QToolButton, so the size check
    // can only find that one.
    s.standardButtons = 0;
    s.barButtonWidth = 180;
    s.barButtonHeight = 40;
    s.buttons.push_back({QStringLiteral("RET_BAR"), QStringLiteral("Rettifica Giacenza"),
                         QStringLiteral("Rettifica Giacenza"), [](framework::WindowRecord &) {}});
    window = framework::ListWindow::open(s);
    ASSERT_TRUE(window);
    QApplication::processEvents();
    const auto buttons = window->bar()->findChildren<QToolButton *>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->toolTip(), QStringLiteral("Rettifica Giacenza"));
    EXPECT_EQ(buttons[0]->width(), 180);
    EXPECT_EQ(buttons[0]->height(), 40);
}

TEST_F(ListWindowFixture, ABarLabelStandsAtTheBarsRightEndAndIsTheRecordsExtra)
{
    framework::ListWindowSpec s = spec();
    s.barLabel = framework::BarLabel{QStringLiteral("Saldo €"), QStringLiteral("Saldo"),
                                     gui::FontRegistry::font(QStringLiteral("Arial"), 34, true),
                                     QColor(0, 0, 128), QSize(331, 32)};
    s.barDockMenu = false;
    s.standardButtons = 6;
    window = framework::ListWindow::open(s);
    ASSERT_TRUE(window);
    // At 1100 pixels wide, the bar has room for the six standard buttons to the left of the
    // 331-pixel label.
    window->resize(1100, 500);
    QApplication::processEvents();

    QLabel *label = framework::barLabel(record());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->parentWidget(), window->bar());
    EXPECT_EQ(label->text(), QStringLiteral("Saldo €"));
    EXPECT_EQ(label->accessibleName(), QStringLiteral("Saldo"));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->size(), QSize(331, 32));
    EXPECT_EQ(label->alignment() & Qt::AlignRight, Qt::AlignRight);
    // Gap between the bar's right edge and the label's right edge: it must be more than 0 and
    // under 20 pixels, which places the label at the far right.
    const int rightGap = window->bar()->width() - label->geometry().right();
    EXPECT_GT(rightGap, 0);
    EXPECT_LT(rightGap, 20);
    const auto buttons = window->bar()->findChildren<QToolButton *>();
    // Every tool button must end before the label starts, so none is hidden under it.
    for (const QToolButton *button : buttons)
        EXPECT_LT(button->geometry().right(), label->geometry().left());

    // It follows the bar as the window grows.
    window->resize(1300, 500);
    QApplication::processEvents();
    EXPECT_LT(window->bar()->width() - label->geometry().right(), 20);

    // The right click shows no docking menu. The look runs once the click is handled, also from
    // inside a menu's own loop; the test waits for it to have run, however busy the machine.
    bool looked = false;
    bool menuShown = false;
    // Parented to the bar, so the timer is dropped if the bar goes away first. It fires after the
    // click has been handled, even inside a popup menu's own loop, and closes any popup it finds
    // so the test cannot hang.
    QTimer::singleShot(300, window->bar(), [&looked, &menuShown] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
        looked = true;
    });
    QTest::mouseClick(window->bar(), Qt::RightButton, {}, QPoint(5, 5));
    // Waits up to 10000 ms for the timer, not a fixed delay.
    ASSERT_TRUE(QTest::qWaitFor([&looked] { return looked; }, 10000));
    EXPECT_FALSE(menuShown);
    // The bar is still docked at the top, so the right click moved nothing.
    EXPECT_EQ(window->bar()->mode(), gui::TBar::Top);
}

TEST_F(ListWindowFixture, AWindowWithoutABarLabelKeepsItsExtra)
{
    framework::ListWindowSpec s = spec();
    s.extra = QStringLiteral("CLI");
    window = framework::ListWindow::open(s);
    ASSERT_TRUE(window);
    // With no barLabel in the spec, no label is made and the record's extra keeps the spec's
    // value.
    EXPECT_EQ(framework::barLabel(record()), nullptr);
    EXPECT_EQ(record().extra.toString(), QStringLiteral("CLI"));
}
