#pragma once

// Keys typed as a user types them, each to the widget that has the focus at that moment.

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

// Plays script: characters are typed; {TAB} {BTAB} {ENTER} {HOME} {END} {LEFT} {RIGHT} {DEL}
// {BS} {INS} {CTRLA} press those keys, {KP.} the numeric keypad's decimal key (a "." on the
// Italian layout); {@NAME} clicks the middle of the active window's widget named NAME; any
// other {NAME} goes to other(NAME).
inline void playKeys(const QString &script, const std::function<void(const QString &)> &other = {})
{
    static const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {"TAB", {Qt::Key_Tab, Qt::NoModifier}},      {"BTAB", {Qt::Key_Backtab, Qt::ShiftModifier}},
        {"ENTER", {Qt::Key_Return, Qt::NoModifier}}, {"HOME", {Qt::Key_Home, Qt::NoModifier}},
        {"END", {Qt::Key_End, Qt::NoModifier}},      {"LEFT", {Qt::Key_Left, Qt::NoModifier}},
        {"RIGHT", {Qt::Key_Right, Qt::NoModifier}},  {"DEL", {Qt::Key_Delete, Qt::NoModifier}},
        {"BS", {Qt::Key_Backspace, Qt::NoModifier}}, {"INS", {Qt::Key_Insert, Qt::NoModifier}},
        {"CTRLA", {Qt::Key_A, Qt::ControlModifier}}, {"KP.", {Qt::Key_Period, Qt::KeypadModifier}},
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        const qsizetype close = script.indexOf(u'}', i);
        QString name;
        if (script[i] == u'{' && close > i) {
            name = script.mid(i + 1, close - i - 1);
            i = close;
        }
        QWidget *focused = QApplication::focusWidget();
        if (name.startsWith(u'@')) {
            QWidget *window = QApplication::activeWindow();
            QWidget *target = window ? window->findChild<QWidget *>(name.mid(1)) : nullptr;
            ASSERT_TRUE(target) << "no " << name.toStdString() << " in the active window";
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        } else if (!name.isEmpty() && !keys.count(name)) {
            ASSERT_TRUE(other) << "no key " << name.toStdString();
            other(name);
        } else {
            ASSERT_TRUE(focused) << "no widget has the focus for " << script.toStdString();
            if (name.isEmpty())
                QTest::keyClick(focused, script[i].toLatin1());
            else
                QTest::keyClick(focused, keys.at(name).first, keys.at(name).second);
        }
        QApplication::processEvents();
    }
}
