#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the next modal window from a timer: calls answer with the active modal widget once
// it is up (a modal dialog blocks the test until it is answered).
inline void answerNextModal(std::function<void(QWidget *)> answer, int attempts = 200)
{
    QTimer::singleShot(10, [answer = std::move(answer), attempts] {
        QWidget *modal = QApplication::activeModalWidget();
        // Wait until the window has the focus too: on a loaded machine the focus-in (which
        // places the caret) can arrive after the window is already the active modal one.
        QWidget *focus = QApplication::focusWidget();
        const bool focused = focus && modal && (focus == modal || modal->isAncestorOf(focus));
        if (modal && modal->isVisible() && (focused || attempts == 0)) {
            answer(modal);
            return;
        }
        if (attempts > 0)
            answerNextModal(answer, attempts - 1);
    });
}
