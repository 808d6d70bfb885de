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
        if (modal && modal->isVisible()) {
            answer(modal);
            return;
        }
        if (attempts > 0)
            answerNextModal(answer, attempts - 1);
    });
}
