/*
 * Checks that a guard delays closing a self-deleting window while commands run through it.
 * GuardedWindow passes every close event to the guard's holdClose first. QWidget accepts the close
 * only when the guard does not hold it. Each test watches the window through a QPointer, which
 * turns null once the widget is deleted, and uses settle so that a scheduled deletion really
 * happens. A held close must take effect only after the outermost run returns, even when that
 * command throws.
 */
#include "platform/gui/close_guard.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A window that deletes itself on close, as the preview and the list windows do.
class GuardedWindow final : public QWidget
{
public:
    // With this attribute an accepted close schedules the widget's deletion, so a null QPointer
    // proves the window really closed.
    GuardedWindow() { setAttribute(Qt::WA_DeleteOnClose); }
    gui::CloseGuard guard{*this};

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Only a close the guard does not hold reaches the base handler, which accepts the event.
        if (!guard.holdClose(event))
            QWidget::closeEvent(event);
    }
};

void settle()
{
    // Several rounds are run because handling one batch of events can post more, and deferred
    // deletions are sent explicitly since processEvents alone does not carry them out here.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(CloseGuard, AWindowWithNoCommandRunningClosesAtOnce)
{
    QPointer<GuardedWindow> window = new GuardedWindow;
    window->show();
    EXPECT_TRUE(window->close());
    settle();
    EXPECT_TRUE(window.isNull());
}

TEST(CloseGuard, ACloseAskedForDuringACommandWaitsForTheLastCommand)
{
    QPointer<GuardedWindow> window = new GuardedWindow;
    window->show();
    bool aliveInside = false;
    bool aliveBetween = false;
    window->guard.run([&] {
        window->guard.run([&] {
            // Events flow as in a modal dialog: a deferred deletion would happen here.
            EXPECT_FALSE(window->close());
            settle();
            aliveInside = !window.isNull() && window->guard.busy();
        });
        settle();
        aliveBetween = !window.isNull();
    });
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(aliveBetween) << "the outer command still runs";
    ASSERT_FALSE(window.isNull()) << "the caller of the command may still use the window";
    settle();
    EXPECT_TRUE(window.isNull()) << "closed once every command has returned";
}

TEST(CloseGuard, ACommandEndingInAnErrorStillLetsTheWindowClose)
{
    QPointer<GuardedWindow> window = new GuardedWindow;
    window->show();
    EXPECT_THROW(window->guard.run([&] {
        window->close();
        throw std::runtime_error("errore");
    }),
                 std::runtime_error);
    // busy is false here, which shows the guard unwound its running state although the exception
    // left run.
    EXPECT_FALSE(window->guard.busy());
    settle();
    EXPECT_TRUE(window.isNull());
}

TEST(CloseGuard, NoCloseAskedForLeavesTheWindowOpen)
{
    GuardedWindow *window = new GuardedWindow;
    QPointer<GuardedWindow> watched = window;
    window->show();
    window->guard.run([] {});
    settle();
    ASSERT_FALSE(watched.isNull());
    EXPECT_TRUE(window->isVisible());
    // Nothing closed the window, so the test frees it itself.
    delete window;
}

} // namespace
