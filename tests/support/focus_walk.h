#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

// The name a test gives the control that holds the keyboard: a button's caption (without '&'),
// else the object name of the widget or of the nearest ancestor that has one (a grid's view is
// its line grid, "lines"), else its accessible name.
inline QString controlName(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(nessuno)");
    auto named = [](const QWidget *at) {
        return !at->objectName().isEmpty() && !at->objectName().startsWith(QLatin1String("qt_"));
    };
    auto *button = qobject_cast<const QAbstractButton *>(widget);
    if (button && !named(widget) && !button->text().isEmpty())
        return button->text().remove(QLatin1Char('&'));
    for (const QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        if (named(at))
            return at->objectName();
    }
    return widget->accessibleName();
}

// Gives control the keyboard as Tab would, and waits until it holds it; false when it never
// does.
inline bool keyboardTo(QWidget *control)
{
    control->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([control] { return control->hasFocus(); });
}

// The controls the keyboard visits from the one that holds it, pressing Tab (Shift+Tab with
// backwards) presses times, or until it comes back there when untilBack: each named by
// controlName().
inline QStringList focusSteps(int presses, bool backwards = false, bool untilBack = false)
{
    QStringList visited;
    QWidget *start = QApplication::focusWidget();
    QWidget *at = start;
    for (int press = 0; at && press < presses; ++press) {
        QTest::keyClick(at, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        at = QApplication::focusWidget();
        visited << controlName(at);
        if (untilBack && at == start)
            break;
    }
    return visited;
}

// The ring: from the control that holds the keyboard round to it again (at most limit presses).
inline QStringList focusRing(bool backwards = false, int limit = 30)
{
    return focusSteps(limit, backwards, true);
}

// The ring read the other way: what Shift+Tab must visit after Tab visited forwards.
inline QStringList reversedRing(const QStringList &forwards)
{
    QStringList backwards;
    for (qsizetype at = forwards.size() - 2; at >= 0; --at)
        backwards << forwards[at];
    if (!forwards.isEmpty())
        backwards << forwards.last();
    return backwards;
}
