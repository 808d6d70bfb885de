#pragma once

#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <vector>

// Types into the cell edits of a grid as they open, one step per edit: the step's text, then
// its end key. Edits that open by themselves (a chain of entries, an edit opened again) each
// take the next step. An edit that stays open after its step (a validation that refused) takes
// the next step too.
class CellScript
{
public:
    struct Step
    {
        QString text;
        Qt::Key end = Qt::Key_Return;
    };

    CellScript(gui::Grid &grid, std::vector<Step> steps) : m_grid(&grid), m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    // The edit open in the grid now, with the focus; nullptr when none.
    static gui::EditField *openEdit(gui::Grid &grid)
    {
        auto *field = qobject_cast<gui::EditField *>(QApplication::focusWidget());
        return field && grid.view()->viewport()->isAncestorOf(field) ? field : nullptr;
    }

    // Presses key in the grid and runs the event loop until every step was typed and no edit
    // is open; false on a timeout.
    bool run(Qt::Key key = Qt::Key_Return, int timeoutMs = 8000)
    {
        QTest::keyClick(m_grid->view(), key);
        return finish(timeoutMs);
    }

    bool finish(int timeoutMs = 8000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            if (m_overran)
                return false;
            if (m_next >= m_steps.size() && (!m_grid || !openEdit(*m_grid))) {
                // Let queued keys run: a chain may open one more edit.
                QTest::qWait(30);
                if (!m_grid || !openEdit(*m_grid))
                    return !m_overran;
            }
        }
        return false;
    }

    size_t stepsTyped() const { return m_next; }
    // The edit the last step was typed into; null once it is gone.
    gui::EditField *lastFed() const { return m_fed; }
    // An edit opened after the last step; the script closed it with Esc.
    bool overran() const { return m_overran; }

private:
    void poll()
    {
        if (!m_grid)
            return;
        gui::EditField *field = openEdit(*m_grid);
        if (m_next >= m_steps.size()) {
            // More edits than steps: Esc until the chain ends, so that the test's own loop,
            // below the edit's, gets control back.
            if (field && ++m_sameCount > 40) {
                m_overran = true;
                m_sameCount = 0;
                QTest::keyClick(field, Qt::Key_Escape);
            }
            return;
        }
        if (!field) {
            m_sameCount = 0;
            return;
        }
        if (field == m_fed && ++m_sameCount < 4)
            return; // the edit just typed into is closing; an edit kept open waits a moment
        m_sameCount = 0;
        m_fed = field;
        const Step step = m_steps[m_next++];
        if (!step.text.isEmpty())
            QTest::keyClicks(field, step.text);
        QTest::keyClick(field, step.end);
    }

    QPointer<gui::Grid> m_grid;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    QPointer<gui::EditField> m_fed;
    int m_sameCount = 0;
    bool m_overran = false;
    QTimer m_timer;
};
