#include "support/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// How often the answerer looks for a modal window.
constexpr int kPollMs = 10;
// How long a window may be up without the focus before it is answered all the same.
constexpr int kFocusWaitMs = 1000;

std::unique_ptr<ModalAnswerer> &current()
{
    static std::unique_ptr<ModalAnswerer> answerer;
    return answerer;
}

QString describe(const QWidget &window)
{
    QString text = QStringLiteral("%1 \"%2\"")
                       .arg(QString::fromLatin1(window.metaObject()->className()),
                            window.windowTitle());
    if (auto *box = qobject_cast<const QMessageBox *>(&window))
        text += QStringLiteral(" saying \"%1\"").arg(box->text());
    return text;
}

bool holdsTheFocus(const QWidget &window)
{
    if (QApplication::activeWindow() != &window)
        return false;
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == &window || window.isAncestorOf(focus));
}

// Every test starts with a fresh answerer and its steps end with the test.
class FreshAnswererPerTest final : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo &) override
    {
        current() = std::make_unique<ModalAnswerer>();
    }
    void OnTestEnd(const testing::TestInfo &) override { current().reset(); }
};

} // namespace

ModalAnswerer &modals()
{
    if (!current())
        current() = std::make_unique<ModalAnswerer>();
    return *current();
}

void installModalAnswerer()
{
    testing::UnitTest::GetInstance()->listeners().Append(new FreshAnswererPerTest);
}

SeenBox readBox(const QMessageBox &box)
{
    SeenBox seen;
    seen.shown = true;
    seen.caption = box.windowTitle();
    seen.text = box.text();
    if (box.defaultButton())
        seen.defaultButton = box.defaultButton()->text().remove(QLatin1Char('&'));
    return seen;
}

ModalAnswerer::ModalAnswerer()
{
    m_clock.start();
    QTimer::singleShot(kPollMs, this, &ModalAnswerer::poll);
}

ModalAnswerer::~ModalAnswerer() = default;

ModalAnswerer &ModalAnswerer::then(Step step)
{
    return enqueue(std::move(step), [](QWidget &) { return true; },
                   QStringLiteral("a modal window"));
}

ModalAnswerer &ModalAnswerer::answer(const QString &button, SeenBox *box)
{
    return then<QMessageBox>([this, button, box](QMessageBox &modal) {
        const SeenBox read = readBox(modal);
        seen.push_back(read);
        if (box)
            *box = read;
        QStringList buttons;
        for (QAbstractButton *candidate : modal.buttons()) {
            const QString text = candidate->text().remove(QLatin1Char('&'));
            if (text == button) {
                candidate->click();
                return;
            }
            buttons << text;
        }
        ADD_FAILURE() << "the box \"" << read.text.toStdString() << "\" has no button \""
                      << button.toStdString() << "\", only: "
                      << buttons.join(QStringLiteral(", ")).toStdString();
        modal.reject();
    });
}

void ModalAnswerer::answerEveryBox(const QString &button)
{
    always<QMessageBox>([this, button](QMessageBox &box) {
        seen.push_back(readBox(box));
        for (QAbstractButton *candidate : box.buttons()) {
            if (candidate->text().remove(QLatin1Char('&')) == button) {
                candidate->click();
                return;
            }
        }
        ADD_FAILURE() << "the box \"" << box.text().toStdString() << "\" has no button \""
                      << button.toStdString() << "\"";
        box.reject();
    });
}

void ModalAnswerer::stop()
{
    m_steps.clear();
    m_standing.clear();
    m_stopped = true;
}

ModalAnswerer &ModalAnswerer::enqueue(Step step, std::function<bool(QWidget &)> accepts,
                                      QString expected)
{
    m_stopped = false;
    if (m_steps.empty())
        m_waitingSince = -1;
    m_steps.push_back({std::move(step), std::move(accepts), std::move(expected)});
    return *this;
}

void ModalAnswerer::poll()
{
    // The next look is armed first: a step may run a nested event loop (a click that opens a
    // message box), inside which the next window must be answered.
    QTimer::singleShot(kPollMs, this, &ModalAnswerer::poll);
    if (m_stopped)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && !modal->isVisible())
        modal = nullptr;
    const qint64 now = m_clock.elapsed();

    // The next step takes the window when it is of its kind; a standing answer takes any other
    // window of its kind.
    if (modal && modal != m_lastGiven) {
        Pending *taker = nullptr;
        bool isStep = false;
        if (!m_steps.empty() && m_steps.front().accepts(*modal)) {
            taker = &m_steps.front();
            isStep = true;
        } else {
            for (Pending &standing : m_standing) {
                if (standing.accepts(*modal)) {
                    taker = &standing;
                    break;
                }
            }
        }
        if (taker) {
            if (holdsTheFocus(*modal) || waitedForFocus(modal, now)) {
                Step act = taker->step; // a copy: the act may add steps or standing answers
                if (isStep) {
                    m_steps.pop_front();
                    ++m_stepNumber;
                    m_waitingSince = -1;
                }
                m_lastGiven = modal;
                m_candidate = nullptr;
                m_unanswered = nullptr;
                act(*modal);
            }
            return;
        }
    }

    if (m_steps.empty()) {
        // No step waits: a window up that nobody answers fails the test after the time limit.
        if (!modal) {
            m_unanswered = nullptr;
            m_waitingSince = -1;
            return;
        }
        if (modal != m_unanswered) {
            m_unanswered = modal;
            m_waitingSince = now;
        }
        if (now - m_waitingSince > m_timeLimitMs)
            giveUp(modal, QStringLiteral("no step was left to answer it"));
        return;
    }

    if (m_waitingSince < 0 || m_unanswered) {
        m_unanswered = nullptr;
        m_waitingSince = now;
    }
    if (now - m_waitingSince > m_timeLimitMs)
        giveUp(modal, QStringLiteral("step %1 waited for %2")
                          .arg(m_stepNumber + 1)
                          .arg(m_steps.front().expected));
}

// A window up and active that never takes the focus (nothing in it can) is answered after a
// while all the same.
bool ModalAnswerer::waitedForFocus(QWidget *modal, qint64 now)
{
    if (modal != m_candidate) {
        m_candidate = modal;
        m_candidateSince = now;
    }
    return now - m_candidateSince > kFocusWaitMs;
}

void ModalAnswerer::giveUp(QWidget *modal, const QString &why)
{
    const QString seconds = QString::number(m_timeLimitMs / 1000.0);
    if (modal) {
        ADD_FAILURE() << "Modal answerer: " << why.toStdString() << "; after " << seconds.toStdString()
                      << " s the window up is " << describe(*modal).toStdString()
                      << " (closed now)";
    } else {
        ADD_FAILURE() << "Modal answerer: " << why.toStdString() << "; no modal window came up in "
                      << seconds.toStdString() << " s";
    }
    m_steps.clear();
    m_waitingSince = -1;
    m_unanswered = nullptr;
    if (modal) {
        unexpected << describe(*modal);
        // done() rather than reject(): a dialog's own close check would ask a question here,
        // inside this poll, and the test would hang instead of failing.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }
}
