#pragma once

#include <QString>

namespace table {

// Where the file of a table lives. name is bare ("CLIENTI", looked up in the current folder) or
// carries a folder; extension is "DBF", "CDX" or "FPT". The folder's entries are matched without
// case (data folders come from Windows machines); when none matches, the upper-case name in that
// folder is returned, which is the name a new file gets.
QString tableFilePath(const QString &name, const QString &extension);

// The file name without folder and extension ("CLIENTI" for "dati/clienti.dbf").
QString tableBaseName(const QString &name);

// Path of a sibling file of an existing table file (the CDX or FPT beside a DBF), matched
// without case as above.
QString siblingFilePath(const QString &tablePath, const QString &extension);

// Puts the file at from in the place of the file at to by a rename, from first taking the mode
// and group of the file it replaces: a rewritten file stays usable by everyone who shares the
// folder. Requires: both in one folder. Throws TableError naming to when nothing was renamed.
void replaceFile(const QString &from, const QString &to);

} // namespace table
