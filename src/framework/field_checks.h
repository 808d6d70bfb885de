#pragma once

#include <QString>

namespace gui {
class EditField;
}

namespace framework {

// Refuses what the field holds: tells message in a box captioned with the program title and
// gives the focus back to the field, so the correction is typed in the same edit. False.
bool refuseEntry(gui::EditField &field, const QString &message);

// A percentage outside 0..100 has no meaning for a withholding or a discount (above 100 it
// turns the amounts negative). Empty when value is within the bounds, else the message, with
// the figure named by subject ("Lo sconto (Sc.%)").
QString percentProblem(const QString &subject, double value);

// The validation of a percentage field: outside 0..100 it is refused with percentProblem.
bool checkPercent(gui::EditField &field, const QString &subject);

} // namespace framework
