#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include <string>

#include <map>
#include <utility>

// The controls under a window that a screen reader could not name: buttons, edits, combo boxes
// and item views (tables, lists) without an accessible name or, for buttons, a tooltip or text.
// Described by class and object name, so a failure says which ones; empty when all are named.
inline std::string unnamedControls(const QWidget &window)
{
    QStringList unnamed;
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        const bool isControl = qobject_cast<const QAbstractButton *>(control) ||
                               qobject_cast<const QLineEdit *>(control) ||
                               qobject_cast<const QTextEdit *>(control) ||
                               qobject_cast<const QComboBox *>(control) ||
                               qobject_cast<const QAbstractItemView *>(control);
        if (!isControl || !control->accessibleName().isEmpty())
            continue;
        // A combo box's own edit and list, and a table's headers and corner button, are parts of
        // a control named as a whole. The edit open over a table's cell is typed into on its own:
        // it needs its name.
        const bool cellEdit = qobject_cast<const QLineEdit *>(control) != nullptr;
        bool part = false;
        for (const QWidget *up = control->parentWidget(); up && up != &window; up = up->parentWidget())
            part = part || qobject_cast<const QComboBox *>(up) ||
                   (!cellEdit && qobject_cast<const QAbstractItemView *>(up));
        if (part || control->window() != &window)
            continue;
        if (const auto *button = qobject_cast<const QAbstractButton *>(control))
            if (!button->toolTip().isEmpty() || !button->text().isEmpty())
                continue;
        unnamed << QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(' ') +
                       control->objectName();
    }
    return unnamed.join(QStringLiteral(", ")).toStdString();
}

// What a screen reader says of a control: its accessible name, and after a comma its
// description when it has one.
inline QString heardAs(QWidget *control)
{
    QAccessibleInterface *accessible =
        control ? QAccessible::queryAccessibleInterface(control) : nullptr;
    if (!accessible)
        return QStringLiteral("(nothing)");
    const QString description = accessible->text(QAccessible::Description);
    return accessible->text(QAccessible::Name) +
           (description.isEmpty() ? QString() : QStringLiteral(", ") + description);
}

// Controls under a window that a screen reader hears alike, the same role and the same name (two
// buttons both "Calendario"): each such name once, with how many share it; empty when every
// control can be told apart. Buttons, edits, combo boxes and item views count, on every page.
inline std::string sameNamedControls(const QWidget &window)
{
    std::map<std::pair<int, QString>, int> heard;
    for (QWidget *control : window.findChildren<QWidget *>()) {
        const bool isControl = qobject_cast<const QAbstractButton *>(control) ||
                               qobject_cast<const QLineEdit *>(control) ||
                               qobject_cast<const QTextEdit *>(control) ||
                               qobject_cast<const QComboBox *>(control) ||
                               qobject_cast<const QAbstractItemView *>(control);
        // Parts of a combo box or of a table (its headers), as above; unnamed ones are told there.
        const bool cellEdit = qobject_cast<const QLineEdit *>(control) != nullptr;
        bool part = false;
        for (const QWidget *up = control->parentWidget(); up && up != &window;
             up = up->parentWidget())
            part = part || qobject_cast<const QComboBox *>(up) ||
                   (!cellEdit && qobject_cast<const QAbstractItemView *>(up));
        if (!isControl || part || control->window() != &window)
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        if (!name.isEmpty())
            ++heard[{int(accessible->role()), name}];
    }
    QStringList same;
    for (const auto &[told, count] : heard)
        if (count > 1)
            same << QStringLiteral("%1 x%2").arg(told.second).arg(count);
    return same.join(QStringLiteral(", ")).toStdString();
}
