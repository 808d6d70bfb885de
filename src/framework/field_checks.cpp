/*
 * Refuses a field's entry with a stop box and gives the focus back to it; percentages outside
 * 0..100 are refused this way.
 */
#include "framework/field_checks.h"

#include "framework/program.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/message_box.h"

namespace framework {

bool refuseEntry(gui::EditField &field, const QString &message)
{
    // The box belongs to the field's window, and that window is activated again before the field
    // takes the focus.
    gui::msgStop(message, program().PRG_TIT, field.window());
    field.window()->activateWindow();
    field.setFocus(Qt::OtherFocusReason);
    return false;
}

QString percentProblem(const QString &subject, double value)
{
    // Both bounds are inclusive: 0 and 100 pass, while -1 or 100.5 get the message.
    if (value >= 0 && value <= 100)
        return {};
    return subject + QStringLiteral(" deve essere tra 0 e 100 %");
}

bool checkPercent(gui::EditField &field, const QString &subject)
{
    const QString problem = percentProblem(subject, field.value().number());
    return problem.isEmpty() || refuseEntry(field, problem);
}

} // namespace framework
