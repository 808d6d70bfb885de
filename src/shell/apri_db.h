#pragma once

#include <QString>

namespace table {
class WorkArea;
class WorkAreas;
} // namespace table

namespace shell {

// The work areas of the process: every table the program opens lives in one of them.
table::WorkAreas &workAreas();

// Opens a table (bare name, current folder) in the lowest free work area, shared unless mode
// is 1, and returns its alias ("CLI_7"). When another workstation holds the table it asks
// whether to retry, then retries for at most 5 seconds. The alias is returned in every case:
// aliasArea() tells whether a table is open under it.
QString APRI_DB(const QString &name, int mode = 0);

// The opening under alias; null when none.
table::WorkArea *aliasArea(const QString &alias);

// Locks the current record of alias; when another workstation holds it, asks whether to
// retry, then retries for at most 5 seconds. False when the lock was not obtained.
bool R_LOCK(const QString &alias);

} // namespace shell
