#pragma once

#include "platform/gui/edit_field.h"
#include "support/modal_answerer.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

// Types text into a list's search prompt once it is up, and confirms it.
inline void answerListSearch(const QString &text)
{
    modals().then<QDialog>([text](QDialog &prompt) {
        auto *field = prompt.findChild<gui::EditField *>();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, text);
        for (QPushButton *button : prompt.findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("&CERCA"))
                button->click();
    });
}
