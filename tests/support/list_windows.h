#pragma once

// Driving the program's list windows and the dialogs they open, by keys, as a user does.

#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/period.h"
#include "framework/register_functions.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/list_dialog.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "support/modal_answerer.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

// The window made active with its grid focused, ready for keys; null stays null.
inline framework::ListWindow *activate(framework::ListWindow *window)
{
    if (!window)
        return nullptr;
    QApplication::setActiveWindow(window);
    window->grid()->setFocus();
    QApplication::processEvents();
    return window;
}

// The first list window among the top-level windows; null when none is open.
inline framework::ListWindow *openListWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<framework::ListWindow *>(widget))
            return window;
    return nullptr;
}

// The list window shown last; null when none is shown.
inline framework::ListWindow *lastShownListWindow()
{
    framework::ListWindow *last = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<framework::ListWindow *>(widget);
            window && window->isVisible())
            last = window;
    return last;
}

// A key pressed on the window's grid, its events then handled.
inline void press(framework::ListWindow *window, int key)
{
    QTest::keyClick(window->grid()->view(), Qt::Key(key));
    QApplication::processEvents();
}

// The push button of a window with this caption, a shown one before a hidden one; null when
// there is none.
inline QPushButton *button(QWidget &window, const QString &caption)
{
    QPushButton *hidden = nullptr;
    for (QPushButton *candidate : window.findChildren<QPushButton *>()) {
        if (candidate->text() != caption)
            continue;
        if (candidate->isVisible())
            return candidate;
        if (!hidden)
            hidden = candidate;
    }
    return hidden;
}

// The captions of the shown buttons, enabled or not.
inline QStringList shownButtonCaptions(QWidget &window)
{
    QStringList captions;
    for (QPushButton *candidate : window.findChildren<QPushButton *>())
        if (candidate->isVisible())
            captions << candidate->text();
    return captions;
}

// The captions of the buttons a user can press now (shown and enabled).
inline QStringList pressableButtonCaptions(QWidget &window)
{
    QStringList captions;
    for (QPushButton *candidate : window.findChildren<QPushButton *>())
        if (candidate->isVisible() && candidate->isEnabled())
            captions << candidate->text();
    return captions;
}

// The edit field of a dialog bound to this buffer; null when there is none.
inline gui::EditField *field(QWidget &dialog, const QString &buffer)
{
    return dialog.findChild<gui::EditField *>(buffer);
}

// Types text into a field from its start, then leaves it with Tab.
inline void type(gui::EditField *edit, const QString &text)
{
    ASSERT_TRUE(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
}

// Empties a date field as a user does, Delete over each of its ten places, and stays in it.
inline void eraseDateByKeys(gui::EditField *date)
{
    ASSERT_TRUE(date);
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Home);
    for (int place = 0; place < 10; ++place) {
        QTest::keyClick(date, Qt::Key_Delete);
        QTest::keyClick(date, Qt::Key_Right);
    }
}

// Leaves a dialog's field with Tab: true when that closed the dialog, which is closed anyway.
inline bool tabClosesDialog(gui::EditField *edit, QWidget &dialog)
{
    QPointer<QWidget> open = &dialog;
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
    const bool closed = !open || !open->isVisible();
    if (!closed)
        open->close();
    return closed;
}

// The one-field prompt that comes up next (a search, a filter) gets text typed, then its button
// with this caption pressed.
inline void answerPrompt(const QString &text, const QString &buttonCaption)
{
    modals().then<QDialog>([text, buttonCaption](QDialog &prompt) {
        auto *field = prompt.findChild<gui::EditField *>();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, text);
        for (QPushButton *candidate : prompt.findChildren<QPushButton *>())
            if (candidate->text() == buttonCaption)
                candidate->click();
    });
}

// The rows a window's filter lets through; the table is left on its row.
inline int shownRows(framework::ListWindow *window)
{
    table::WorkArea &area = *window->record().area();
    const std::uint32_t record = area.recordNumber();
    int count = 0;
    for (area.goTop(); !area.eof(); area.skip())
        ++count;
    area.goTo(record);
    return count;
}

// A period of one month, as "Movimenti di" chooses it.
inline framework::Period monthPeriod(int month, int year)
{
    framework::Period period = framework::Period::startingToday();
    period.NPER = framework::Period::Month;
    period.AMESE = month;
    period.AANNO = year;
    return period;
}

// Forgets the functions declared under these prefixes ("CLI_"), as a fixture's TearDown.
inline void forgetRegisterFunctions(std::initializer_list<const char *> prefixes)
{
    for (const char *prefix : prefixes)
        framework::RegisterFunctions::instance().forget(QString::fromLatin1(prefix));
}

// A fixture's TearDown: stops answering modals, closes every list window and table, and lets
// list prints go to the report builder again.
inline void closeListWindows()
{
    modals().stop();
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<framework::ListWindow *>(widget))
            delete widget;
    table::workAreas().closeAll();
    framework::setListReportRunner({});
}
