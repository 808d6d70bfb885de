#pragma once

#include "platform/gui/edit_field.h"

#include <QAccessible>
#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <string>

// Whether a field is drawn on the white of input (the application's base colour).
inline bool drawnAsInput(const gui::EditField &field)
{
    return field.palette().color(QPalette::Base) ==
           QApplication::palette(&field).color(QPalette::Base);
}

// The names of the edit fields of window that take keys.
inline QStringList editableFields(const QWidget &window)
{
    QStringList names;
    for (gui::EditField *field : window.findChildren<gui::EditField *>())
        if (field->window() == &window && !field->isReadOnly())
            names << field->objectName();
    return names;
}

// Which of the edit fields of window named in names a user could take for input while the
// window edits nothing: one taking keys, one a screen reader is not told is read-only, or one
// drawn on the white of input. Described by name and reason, so a failure
// says which; empty when there is none.
inline std::string inputLookingFields(const QWidget &window, const QStringList &names)
{
    QStringList found;
    for (gui::EditField *field : window.findChildren<gui::EditField *>()) {
        if (field->window() != &window || !names.contains(field->objectName()))
            continue;
        QStringList why;
        if (!field->isReadOnly())
            why << QStringLiteral("takes keys");
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
        if (!accessible || !accessible->state().readOnly)
            why << QStringLiteral("not read-only to a screen reader");
        if (drawnAsInput(*field))
            why << QStringLiteral("drawn as input");
        if (!why.isEmpty())
            found << field->objectName() + QStringLiteral(" (") + why.join(QStringLiteral(", ")) +
                         QLatin1Char(')');
    }
    return found.join(QStringLiteral("; ")).toStdString();
}
