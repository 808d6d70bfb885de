#pragma once

// What a user does in a window, step by step, with the keyboard and the mouse: keys go to the
// control that holds the keyboard when they are pressed (never to a control the test names),
// clicks land on a control at a point. Each step waits for its moment: right after the step
// before it, once a new cell edit opened in one of the window's grids, or once none is open.
// The steps run from the event loop, inside the cell edits' own loops, as a user's keys do;
// modal boxes are left to the modal answerer.

#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

class UserScript
{
public:
    enum class When {
        Now,      // right after the step before
        EditOpen, // a cell edit opened that no step typed into yet
        NoEdit,   // no cell edit open in the window
    };

    explicit UserScript(QWidget &window) : m_window(&window)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    }

    // Text typed, then the end key (Qt::Key_unknown: none), where the keyboard is.
    UserScript &type(When when, const QString &text, Qt::Key end = Qt::Key_Return)
    {
        m_steps.push_back({when, [this, text, end] {
                               m_fed = openEdit();
                               QWidget *const whereTheKeyboardIs = nullptr;
                               if (!text.isEmpty())
                                   QTest::keyClicks(whereTheKeyboardIs, text);
                               if (end != Qt::Key_unknown)
                                   QTest::keyClick(whereTheKeyboardIs, end);
                           }});
        return *this;
    }
    UserScript &press(When when, Qt::Key key) { return type(when, QString(), key); }
    // Cell edits opening one after the other, one text each, ended with Enter.
    UserScript &entries(const std::vector<const char *> &texts)
    {
        for (const char *text : texts)
            type(When::EditOpen, QString::fromUtf8(text));
        return *this;
    }
    UserScript &click(When when, QWidget *target, QPoint at = {})
    {
        QPointer<QWidget> aimed(target);
        m_steps.push_back({when, [aimed, at] {
                               if (aimed)
                                   QTest::mouseClick(aimed, Qt::LeftButton, {}, at);
                           }});
        return *this;
    }
    // A click on a cell of a grid: row on screen, column.
    UserScript &clickCell(When when, gui::Grid &grid, int row, int column)
    {
        QTableView *view = grid.view();
        return click(when, view->viewport(),
                     view->visualRect(view->model()->index(row, column)).center());
    }

    // Runs the steps until all ran and no cell edit is open. False when a step's moment never
    // came within the time limit: the edits still open are then closed with Esc.
    bool run(int timeoutMs = 15000)
    {
        m_timeoutMs = timeoutMs;
        m_clock.start();
        m_timer.start();
        while (!(m_timedOut && !openEdit()) && !(m_next >= m_steps.size() && m_quietPolls >= 3))
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        m_timer.stop();
        return !m_timedOut;
    }

    // The steps that ran.
    size_t stepsRun() const { return m_next; }

    // The cell edit open in the window; nullptr when none.
    gui::EditField *openEdit() const
    {
        if (!m_window)
            return nullptr;
        for (QTableView *view : m_window->findChildren<QTableView *>()) {
            // The edit stands in its cell, a child of the viewport's.
            const auto edits = view->viewport()->findChildren<gui::EditField *>();
            for (gui::EditField *edit : edits) {
                if (edit->isVisible())
                    return edit;
            }
        }
        return nullptr;
    }

private:
    struct Step
    {
        When when;
        std::function<void()> act;
    };

    bool ready(When when, gui::EditField *edit) const
    {
        switch (when) {
        case When::Now:
            return true;
        case When::EditOpen:
            return edit && edit != m_fed;
        case When::NoEdit:
            return m_quietPolls >= 3; // a queued key may still open one
        }
        return false;
    }

    void poll()
    {
        const QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != m_window)
            return; // a box the answerer takes
        gui::EditField *edit = openEdit();
        if (m_clock.elapsed() > m_timeoutMs) {
            m_timedOut = true;
            if (edit)
                QTest::keyClick(edit, Qt::Key_Escape);
            return;
        }
        m_quietPolls = edit ? 0 : m_quietPolls + 1;
        if (m_acting || m_next >= m_steps.size() || !ready(m_steps[m_next].when, edit))
            return;
        m_quietPolls = 0;
        // Posted, not run here: a step may open an edit whose loop must go on polling, and a
        // timer does not fire again inside its own handler.
        m_acting = true;
        QMetaObject::invokeMethod(
            &m_timer,
            [this, act = m_steps[m_next++].act] {
                m_acting = false;
                act();
            },
            Qt::QueuedConnection);
    }

    QPointer<QWidget> m_window;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    QPointer<gui::EditField> m_fed;
    int m_quietPolls = 0;
    bool m_acting = false; // a step posted and not run yet
    int m_timeoutMs = 15000;
    bool m_timedOut = false;
    QElapsedTimer m_clock;
    QTimer m_timer;
};
