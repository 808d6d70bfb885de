#include "platform/gui/busy_wait.h"

#include "support/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QStatusBar>

#include <optional>

#include <gtest/gtest.h>

namespace {

// The frame with its message bar, showing a message of its own.
class BusyWaitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.setStatusBar(new QStatusBar);
        frame.statusBar()->showMessage(QStringLiteral("Stampa salvata in /tmp/a.pdf"));
        frame.show();
    }

    std::optional<Qt::CursorShape> cursor() const
    {
        const QCursor *shown = QGuiApplication::overrideCursor();
        return shown ? std::optional(shown->shape()) : std::nullopt;
    }

    const QString question = QStringLiteral("L'Archivio CLIENTI è occupato da un altro utente !");
    QMainWindow frame;
};

// While the program waits for another workstation it shows the busy cursor and what it waits
// for; then the cursor and the bar are as they were.
TEST_F(BusyWaitTest, TheWaitShowsTheBusyCursorAndWhatItWaitsFor)
{
    int attempts = 0;
    std::optional<Qt::CursorShape> cursorMeanwhile;
    QString barMeanwhile;
    const auto attempt = [&] {
        if (++attempts < 2)
            return false;
        cursorMeanwhile = cursor();
        barMeanwhile = frame.statusBar()->currentMessage();
        return true;
    };
    EXPECT_TRUE(gui::retryWhileBusy(
        attempt, {question, QStringLiteral("Apertura Archivio"), nullptr, 60000}));
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(cursorMeanwhile, std::optional(Qt::WaitCursor));
    EXPECT_EQ(barMeanwhile.toStdString(), ("Attendere prego - " + question).toStdString());
    EXPECT_EQ(cursor(), std::nullopt);
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), "Stampa salvata in /tmp/a.pdf");
}

// The Retry/Cancel question is asked with the usual cursor; after "Riprova" the wait shows the
// busy cursor again.
TEST_F(BusyWaitTest, TheQuestionIsAskedWithTheUsualCursor)
{
    bool retried = false;
    int attemptsAfterRetry = 0;
    std::optional<Qt::CursorShape> cursorAsked = Qt::WaitCursor;
    std::optional<Qt::CursorShape> cursorAfterRetry;
    modals().then<QMessageBox>([&](QMessageBox &box) {
        cursorAsked = cursor();
        retried = true;
        for (QAbstractButton *button : box.buttons())
            if (button->text() == QStringLiteral("Riprova"))
                button->click();
    });
    const auto attempt = [&] {
        if (!retried)
            return false;
        cursorAfterRetry = cursor();
        return ++attemptsAfterRetry == 2; // the one made at once, then one in the wait
    };
    EXPECT_TRUE(
        gui::retryWhileBusy(attempt, {question, QStringLiteral("Apertura Archivio"), nullptr, 0}));
    EXPECT_TRUE(modals().done());
    EXPECT_EQ(cursorAsked, std::nullopt);
    EXPECT_EQ(cursorAfterRetry, std::optional(Qt::WaitCursor));
    EXPECT_EQ(cursor(), std::nullopt);
}

} // namespace
