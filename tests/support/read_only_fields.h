#pragma once

#include "platform/gui/edit_field.h"
#include "platform/gui/memo_edit.h"

#include <QAccessible>
#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

// Whether a field is drawn on the white of input (the application's base colour).
inline bool drawnAsInput(const QWidget &field)
{
    return field.palette().color(QPalette::Base) ==
           QApplication::palette(&field).color(QPalette::Base);
}

// The edit fields and memo edits of window, each with whether it takes no keys.
inline std::vector<std::pair<QWidget *, bool>> textControls(const QWidget &window)
{
    std::vector<std::pair<QWidget *, bool>> controls;
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (control->window() != &window)
            continue;
        if (auto *field = qobject_cast<gui::EditField *>(control))
            controls.emplace_back(field, field->isReadOnly());
        else if (auto *memo = qobject_cast<gui::MemoEdit *>(control))
            controls.emplace_back(memo, memo->isReadOnly());
    }
    return controls;
}

// The names of the edit fields and memo edits of window that take keys.
inline QStringList editableFields(const QWidget &window)
{
    QStringList names;
    for (const auto &[control, readOnly] : textControls(window))
        if (!readOnly)
            names << control->objectName();
    return names;
}

// Which of the edit fields and memo edits of window named in names a user could take for
// input while the window edits nothing: one taking keys, one a screen reader is not told is
// read-only, or one drawn on the white of input. Described by name and reason, so a failure
// says which; empty when there is none.
inline std::string inputLookingFields(const QWidget &window, const QStringList &names)
{
    QStringList found;
    for (const auto &[control, readOnly] : textControls(window)) {
        if (!names.contains(control->objectName()))
            continue;
        QStringList why;
        if (!readOnly)
            why << QStringLiteral("takes keys");
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        if (!accessible || !accessible->state().readOnly)
            why << QStringLiteral("not read-only to a screen reader");
        if (drawnAsInput(*control))
            why << QStringLiteral("drawn as input");
        if (!why.isEmpty())
            found << control->objectName() + QStringLiteral(" (") + why.join(QStringLiteral(", ")) +
                         QLatin1Char(')');
    }
    return found.join(QStringLiteral("; ")).toStdString();
}
