#pragma once

#include "framework/open_table.h"

#include <QString>

#include <functional>

class QWidget;

namespace gui {
class WaitBox;
}

namespace framework {

// Opens a table by bare name from the current folder in the lowest free work area, under the
// alias "first three letters" + "_" + area ("CLI_7"); mode 1 opens it exclusive, any other mode
// shared. When another workstation holds it, asks once to retry and then retries every 0.1 s
// for at most 5 s. The result carries the alias in every case; check isOpen() before using it.
// A missing table (or no free work area) is a run-time error: TableError is thrown. A table
// whose index is out of date (a save cut short left it so) is a known state: the user is told
// in a message what left it so and what mends it, and the result is not open (told()).
OpenTable APRI_DB(const QString &name, int mode = 0);

// The words of that message for a table (its bare name, upper case); empty gives the general
// words. Set at start-up by the documents, which name the document whose cut save left it.
std::function<QString(const QString &table)> &outOfDateTableWords();

// While one lives, APRI_DB throws table::IndexOutOfDate instead of telling it: for work that
// tells it in its own words (a document save refuses, naming the cut save).
class [[nodiscard]] OutOfDateTablesThrown final
{
public:
    OutOfDateTablesThrown();
    ~OutOfDateTablesThrown();
    OutOfDateTablesThrown(const OutOfDateTablesThrown &) = delete;
    OutOfDateTablesThrown &operator=(const OutOfDateTablesThrown &) = delete;
};

// Locks the current record of alias, with the same retry rule; false when not obtained.
// A missing alias is a run-time error: TableError is thrown.
bool R_LOCK(const QString &alias);

// The wait box of one to four lines (lines 2 to 4 may be empty), shown at once over the frame.
// The caller closes (deletes) it when its work is done.
gui::WaitBox *BOXMSG(const QString &caption, const QString &line1, const QString &line2 = {},
                     const QString &line3 = {}, const QString &line4 = {});

// The search prompt: one upper-case field holding a copy of value. True on "&CERCA", and value
// then holds what was typed; "&ANNULLA" and the close box leave value unchanged.
bool MSGCERCA(const QString &caption, const QString &prompt, QString &value,
              const QString &bitmap = {}, const QString &icon = {});
// The same prompt with another confirming button ("&CONFERMA" for a filter).
bool promptText(const QString &caption, const QString &prompt, QString &value,
                const QString &bitmap, const QString &icon, const QString &confirmCaption);

} // namespace framework
