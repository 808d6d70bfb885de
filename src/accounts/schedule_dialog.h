#pragma once

#include <QString>

namespace framework {
struct WindowRecord;
}

namespace accounts {

// `SCAD_GET`: the due-date dialog of the window's schedule in mode 1 to 4 over its current row.
// False, with no dialog, when a row is needed and the list is empty.
bool SCAD_GET(int mode, framework::WindowRecord &record);

// `SCAD_REPL`: the dialog's buffers into the current row of alias: due date, amount,
// descriptions, payment date, the party of the schedule's type and the reference. False when a
// value was refused.
bool SCAD_REPL(const QString &alias, framework::WindowRecord &record);

} // namespace accounts
