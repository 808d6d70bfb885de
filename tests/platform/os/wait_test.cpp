#include "platform/os/wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A window with a field and a button, shown and active: what the user works in while the program
// waits.
class WaitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *field = new QLineEdit(&window);
        field->setObjectName(QStringLiteral("field"));
        auto *button = new QPushButton(QStringLiteral("&SALVA"), &window);
        button->move(0, 40);
        QObject::connect(button, &QPushButton::clicked, [this] { ++presses; });
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QLineEdit &field() { return *window.findChild<QLineEdit *>(QStringLiteral("field")); }
    QPushButton &button() { return *window.findChild<QPushButton *>(); }

    // What a user does: a click on the button, typing into the field, Alt+S, Enter.
    void actAsUser()
    {
        QTest::mouseClick(&button(), Qt::LeftButton);
        QTest::keyClicks(&field(), QStringLiteral("abc"));
        QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(&button(), Qt::Key_Return);
    }

    QWidget window;
    int presses = 0;
};

TEST_F(WaitTest, TimersFireButWhatTheUserDoesMeanwhileIsDropped)
{
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++ticks == 1)
            actAsUser();
    });
    ticker.start(0);
    os::waitKeepingEvents(200);
    ticker.stop();
    EXPECT_GT(ticks, 1) << "timers fire during the wait";
    QTest::qWait(150); // a shortcut's button press comes from a timer of its own
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(field().text(), QString());

    // After the wait the same input goes through.
    QTest::mouseClick(&button(), Qt::LeftButton);
    QTest::keyClicks(&field(), QStringLiteral("abc"));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(field().text(), QStringLiteral("abc"));
}

// A window that comes up modal during the wait (an error report) takes the user's answer.
TEST_F(WaitTest, AWindowThatComesUpDuringTheWaitIsAnswered)
{
    QMessageBox::StandardButton answered = QMessageBox::NoButton;
    QTimer::singleShot(0, [&] {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Report Errore"),
                        QStringLiteral("Errore"), QMessageBox::Ok | QMessageBox::Cancel, &window);
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&box] {
            if (QApplication::activeModalWidget() == &box)
                QTest::mouseClick(box.button(QMessageBox::Cancel), Qt::LeftButton);
        });
        answer.start(10);
        // Closed by the test if the click never arrives, so the test ends either way.
        QTimer::singleShot(20000, &box, [&box] { box.done(QMessageBox::NoButton); });
        answered = QMessageBox::StandardButton(box.exec());
    });
    os::waitKeepingEvents(100);
    EXPECT_EQ(answered, QMessageBox::Cancel);
}

} // namespace
