#pragma once

#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

// What a message box showed.
struct SeenBox
{
    bool shown = false;
    QString caption;
    QString text;
    QString defaultButton; // without the '&'
};

// The one answerer of modal windows (a modal dialog or message box blocks the test until it is
// answered). Each step runs on the next modal window, in order, once that window is up, active
// and holds the focus. A step waits at most timeLimit() for its window; past it the test fails
// naming the step, the window that is up (if any) is closed and the steps left are dropped, so a
// test never hangs. A modal window that comes up with no step left to answer it fails the test
// the same way after the time limit. Every test gets a fresh answerer: modals().
class ModalAnswerer final : public QObject
{
public:
    using Step = std::function<void(QWidget &modal)>;

    ModalAnswerer();
    ~ModalAnswerer() override;

    // Runs step on the next modal window.
    ModalAnswerer &then(Step step);
    // Runs step on the next modal window of this class (a QMessageBox, a dialog class); another
    // window coming up instead is left alone until the time limit.
    template <class Window, class Act> ModalAnswerer &then(Act act)
    {
        return enqueue(
            [act = std::move(act)](QWidget &modal) mutable { act(*qobject_cast<Window *>(&modal)); },
            [](QWidget &modal) { return qobject_cast<Window *>(&modal) != nullptr; },
            QString::fromLatin1(Window::staticMetaObject.className()));
    }
    // The next modal window is a message box: records it (in seen, and in *box when given) and
    // presses the button with this text ('&' ignored: "Sì", "OK", "Annulla").
    ModalAnswerer &answer(const QString &button, SeenBox *box = nullptr);
    // Windows of this class that the next step does not take are given to act, however many
    // they are, while the test runs.
    template <class Window, class Act> void always(Act act)
    {
        m_standing.push_back(
            {[act = std::move(act)](QWidget &modal) mutable { act(*qobject_cast<Window *>(&modal)); },
             [](QWidget &modal) { return qobject_cast<Window *>(&modal) != nullptr; },
             QString::fromLatin1(Window::staticMetaObject.className())});
    }
    // Message boxes that the next step does not take are answered with this button and
    // recorded in seen, however many they are.
    void answerEveryBox(const QString &button);

    // Every step has run.
    bool done() const { return m_steps.empty(); }
    // Drops the steps not run yet and stops answering (a fixture's TearDown before it closes
    // its windows).
    void stop();

    // A step's time limit, from the moment it is the next one to run.
    int timeLimit() const { return m_timeLimitMs; }
    void setTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }

    // The message boxes answered, in order.
    std::vector<SeenBox> seen;
    // The windows it closed because no step took them in time (each also a test failure).
    QStringList unexpected;

private:
    struct Pending
    {
        Step step;
        std::function<bool(QWidget &)> accepts;
        QString expected; // what the step waits for, for the failure message
    };

    ModalAnswerer &enqueue(Step step, std::function<bool(QWidget &)> accepts, QString expected);
    void poll();
    bool waitedForFocus(QWidget *modal, qint64 now);
    void giveUp(QWidget *modal, const QString &why);

    QElapsedTimer m_clock;
    std::deque<Pending> m_steps;
    bool m_stopped = false;
    int m_stepNumber = 0;       // steps started so far
    qint64 m_waitingSince = -1; // when the next step (or an unanswered window) began to wait
    QPointer<QWidget> m_candidate; // the window the next step will take once it has the focus
    qint64 m_candidateSince = -1;
    QPointer<QWidget> m_lastGiven; // the window the last step got, not given again while up
    QPointer<QWidget> m_unanswered; // a window up with no step left for it
    std::vector<Pending> m_standing; // always()
    QTimer m_timer;
    int m_timeLimitMs = 5000;
};

// The current test's answerer; a new one for every test.
ModalAnswerer &modals();
// Makes modals() fresh for every test (the test binaries' main calls it).
void installModalAnswerer();

// Reads a message box: caption, text, default button.
SeenBox readBox(const QMessageBox &box);

// The message boxes answered since mark (a count of modals().seen taken before).
inline std::vector<SeenBox> boxesSince(std::size_t mark)
{
    const std::vector<SeenBox> &seen = modals().seen;
    return {seen.begin() + std::ptrdiff_t(std::min(mark, seen.size())), seen.end()};
}
