#pragma once

#include "framework/program.h"
#include "support/data_folder.h"
#include "support/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

// Every test runs in a data folder of its own with a fresh program state.
class ShellTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        framework::resetProgram();
    }
    void TearDown() override
    {
        DataFolderTest::TearDown();
        framework::resetProgram();
    }
};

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
