#pragma once

#include "framework/program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Every test runs in a data folder of its own with a fresh program state.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        framework::resetProgram();
    }
    void TearDown() override
    {
        QDir::setCurrent(m_previous);
        framework::resetProgram();
    }
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QString m_previous;
};

// Answers the next modal dialog or message box: answer gets it once it is shown.
inline void whenModal(std::function<void(QWidget *)> answer)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [answer, poll] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            answer(modal);
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// The button of a dialog with that text ("&Sì", "&TERMINA"), or null.
inline QAbstractButton *buttonNamed(QWidget *dialog, const QString &text)
{
    for (auto *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

inline QStringList buttonTexts(QWidget *dialog)
{
    QStringList texts;
    for (auto *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->isVisible())
            texts.append(button->text());
    }
    return texts;
}
