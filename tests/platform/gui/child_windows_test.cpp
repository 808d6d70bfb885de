#include "platform/gui/child_windows.h"

#include "platform/gui/mdi_placement.h"
#include "support/modal_answerer.h"
#include "support/screen_reader.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

bool waitUntil(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 10000);
}

// A list that keeps the keys it is given, as a list window's grid takes F2 and F4.
class KeyList final : public QListWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        keys << event->key();
        QListWidget::keyPressEvent(event);
    }
};

// A child as a list window is: a search field above the list, the list its focus proxy.
struct Child
{
    QMdiSubWindow *window = nullptr;
    QLineEdit *field = nullptr;
    KeyList *list = nullptr;
};

class ChildWindows : public testing::Test
{
protected:
    void SetUp() override
    {
        area = new QMdiArea;
        frame.setCentralWidget(area);
        gui::installChildWindowRules(*area);
        frame.resize(900, 600);
        frame.show();
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        clients = open(QStringLiteral("ARCHIVIO CLIENTI"));
        articles = open(QStringLiteral("ARCHIVIO ARTICOLI"));
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == articles.list; }));
    }

    Child open(const QString &title)
    {
        auto *inside = new QWidget;
        inside->setWindowTitle(title);
        Child child;
        child.field = new QLineEdit(inside);
        child.field->setAccessibleName(QStringLiteral("Ricerca"));
        child.list = new KeyList;
        child.list->setAccessibleName(title);
        child.list->addItems({QStringLiteral("ROSSI"), QStringLiteral("BIANCHI")});
        auto *layout = new QVBoxLayout(inside);
        layout->addWidget(child.field);
        layout->addWidget(child.list);
        inside->setFocusProxy(child.list);
        child.window = area->addSubWindow(inside);
        child.window->show();
        child.list->setFocus();
        return child;
    }

    void minimiseAll()
    {
        for (QMdiSubWindow *window : area->subWindowList())
            window->showMinimized();
        ASSERT_TRUE(clients.window->isMinimized());
        ASSERT_TRUE(articles.window->isMinimized());
    }

    // A key as the keyboard gives it: to the frame's window, for whatever holds the keyboard.
    void press(Qt::Key key) { QTest::keyClick(frame.windowHandle(), key); }

    QMainWindow frame;
    QMdiArea *area = nullptr;
    Child clients;
    Child articles;
};

// However the clients' window becomes the active child, the keyboard is in it at once: in the
// control that last had it there, else in its list, and the list's keys work.
TEST_F(ChildWindows, ChildMadeActiveTakesTheKeyboardAtOnce)
{
    struct Way
    {
        const char *how;
        bool fieldLast; // the search field had the keyboard in it before
        std::function<void()> prepare;
        std::function<void()> activate;
    };
    const auto minimised = [this] { minimiseAll(); };
    const auto tiled = [this] {
        area->tileSubWindows();
        area->setActiveSubWindow(articles.window);
        articles.list->setFocus();
    };
    const auto choose = [this] { gui::bringIntoView(*area, *clients.window); };
    const Way ways[] = {
        {"chosen from its icon", false, minimised, choose},
        {"chosen from its icon, the search field last", true, minimised, choose},
        {"restored while it is the active icon", false,
         [this] {
             minimiseAll();
             area->setActiveSubWindow(clients.window);
         },
         [this] { clients.window->showNormal(); }},
        {"next window", false, tiled, [this] { area->activateNextSubWindow(); }},
        {"click on its title bar", false, tiled,
         [this] {
             QMdiSubWindow &window = *clients.window;
             const QPoint titleBar(window.width() / 2, window.widget()->y() / 2);
             QTest::mouseClick(&window, Qt::LeftButton, {}, titleBar);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.how);
        for (QMdiSubWindow *window : area->subWindowList())
            window->showNormal();
        area->setActiveSubWindow(clients.window);
        QWidget *expected = way.fieldLast ? static_cast<QWidget *>(clients.field) : clients.list;
        expected->setFocus();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == expected; }));
        way.prepare();
        ASSERT_NE(QApplication::focusWidget(), expected);
        clients.list->keys.clear();

        way.activate();
        EXPECT_EQ(area->activeSubWindow(), clients.window);
        EXPECT_FALSE(clients.window->isMinimized());
        EXPECT_EQ(QApplication::focusWidget(), expected) << "the keyboard left on the frame";
        if (!way.fieldLast) {
            press(Qt::Key_F4);
            press(Qt::Key_F2);
            EXPECT_EQ(clients.list->keys, QList<int>({Qt::Key_F4, Qt::Key_F2}));
        }
    }
}

// A click on the title bar of the active child, its list holding the keyboard: Qt gives the
// keyboard to the frame and back, and the list has it after.
TEST_F(ChildWindows, ClickOnTheActiveChildsTitleBarLeavesTheKeyboardInIt)
{
    area->tileSubWindows();
    area->setActiveSubWindow(clients.window);
    clients.list->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == clients.list; }));
    QMdiSubWindow &window = *clients.window;
    for (int click = 0; click < 3; ++click) {
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          {window.width() / 2, window.widget()->y() / 2});
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == clients.list; }));
    }
    clients.list->keys.clear();
    press(Qt::Key_F2);
    EXPECT_EQ(clients.list->keys, QList<int>({Qt::Key_F2}));
    EXPECT_EQ(area->activeSubWindow(), clients.window);
}

// A child restored while a modal window is up leaves the keyboard to the modal window, and has
// it once the frame is active again.
TEST_F(ChildWindows, ChildRestoredBehindAModalWindowTakesTheKeyboardAfterIt)
{
    minimiseAll();
    QDialog dialog(&frame);
    auto *code = new QLineEdit(&dialog);
    code->setAccessibleName(QStringLiteral("Codice"));
    QWidget *heldDuring = nullptr;
    modals().then([&](QWidget &modal) {
        gui::bringIntoView(*area, *clients.window);
        heldDuring = QApplication::focusWidget();
        modal.close();
    });
    dialog.exec();
    EXPECT_EQ(heldDuring, code);
    QApplication::setActiveWindow(&frame);
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == clients.list; }));
}

// A child whose widget has no control for the keyboard keeps it on its frame, as Qt leaves it.
TEST_F(ChildWindows, ChildWithoutControlsKeepsTheKeyboardOnItsFrame)
{
    QMdiSubWindow *plain = area->addSubWindow(new QWidget);
    plain->show();
    area->setActiveSubWindow(plain);
    plain->showMinimized();
    ASSERT_TRUE(plain->isMinimized());
    gui::bringIntoView(*area, *plain);
    EXPECT_EQ(area->activeSubWindow(), plain);
    EXPECT_FALSE(plain->isMinimized());
    EXPECT_EQ(QApplication::focusWidget(), plain);
}

// A screen reader hears a minimised child as collapsed, described as reduced to an icon, and is
// told when that changes; otherwise the child reads as before: a window named by its title,
// holding its widget.
TEST_F(ChildWindows, MinimisedChildTellsAScreenReaderSo)
{
    ScreenReader reader;
    ASSERT_TRUE(reader.listening());
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(clients.window);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "ARCHIVIO CLIENTI");
    ASSERT_EQ(window->childCount(), 1);
    EXPECT_EQ(window->child(0)->object(), clients.window->widget());
    EXPECT_EQ(window->indexOfChild(window->child(0)), 0);

    struct Step
    {
        const char *how;
        std::function<void(QMdiSubWindow &)> act;
        bool minimised;
    };
    const Step steps[] = {
        {"minimised", &QMdiSubWindow::showMinimized, true},
        {"restored", &QMdiSubWindow::showNormal, false},
        {"minimised again", &QMdiSubWindow::showMinimized, true},
        {"maximised", &QMdiSubWindow::showMaximized, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.how);
        reader.statesTold.clear();
        reader.descriptionsTold.clear();
        step.act(*clients.window);
        ASSERT_EQ(clients.window->isMinimized(), step.minimised);
        const QAccessible::State state = window->state();
        EXPECT_EQ(bool(state.collapsed), step.minimised);
        EXPECT_EQ(bool(state.expandable), step.minimised);
        EXPECT_FALSE(state.invisible) << "an icon is still shown";
        EXPECT_EQ(window->text(QAccessible::Description),
                  step.minimised ? gui::minimisedDescription() : QString());
        EXPECT_EQ(window->text(QAccessible::Name), "ARCHIVIO CLIENTI");
        int toldCollapsed = 0;
        for (const ScreenReader::StateTold &told : reader.statesTold) {
            if (told.name == "ARCHIVIO CLIENTI" && told.changed.collapsed) {
                ++toldCollapsed;
                EXPECT_EQ(bool(told.now.collapsed), step.minimised);
            }
        }
        EXPECT_EQ(toldCollapsed, 1);
        EXPECT_EQ(reader.descriptionsTold,
                  QStringList(step.minimised ? gui::minimisedDescription() : QString()));
    }
    EXPECT_EQ(gui::minimisedDescription(), "ridotta a icona");
    EXPECT_TRUE(reader.missing.isEmpty()) << reader.missing.join('\n').toStdString();
}

} // namespace
