#include "list_window_fixture.h"

#include "platform/gui/tbar.h"
#include "platform/gui/virtual_key.h"

#include <QMouseEvent>
#include <QToolButton>

// A register's own caption, keys, double click and bar size on its list window.

namespace {

void doubleClickFirstRow(gui::Grid &grid)
{
    QWidget *viewport = grid.view()->viewport();
    const QRect cell = grid.view()->visualRect(grid.view()->model()->index(0, 0));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
}

} // namespace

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

    delete window.data();
    openWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ARCHIVIO VOCI")) << "without it, VOC_INF";
}

TEST_F(ListWindowFixture, TheRegistersKeysAndDoubleClickReplaceTheFrameworks)
{
    std::vector<int> keys;
    int doubleClicks = 0;
    framework::ListWindowSpec s = spec();
    s.keys = [&keys](framework::WindowRecord &, int key) {
        keys.push_back(key);
        return key == gui::vk::Return || key == gui::vk::Down;
    };
    s.doubleClick = [&doubleClicks](framework::WindowRecord &) { ++doubleClicks; };
    window = framework::ListWindow::open(s);
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(window);
    grid().setFocus();
    QApplication::processEvents();

    const int first = currentCode();
    press(Qt::Key_F2);
    press(Qt::Key_Down); // taken by the register: the grid stays
    EXPECT_EQ(currentCode(), first);
    press(Qt::Key_Return);
    EXPECT_EQ(keys, (std::vector<int>{gui::vk::F1 + 1, gui::vk::Down, gui::vk::Return}));
    EXPECT_TRUE(calls.empty()) << "F2 no longer opens the edit dialog";
    doubleClickFirstRow(grid());
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ListWindowFixture, TheBarTakesTheButtonSizeGiven)
{
    framework::ListWindowSpec s = spec();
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
