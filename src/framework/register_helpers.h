#pragma once

#include "platform/xbase/value.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace table {
class WorkArea;
}

namespace framework {

class EditBuffers;
struct RegisterNames;
struct WindowRecord;

// What every register with a code of its own needs. The code's tag is order 1 in every
// register; the area keeps its order and record through each of these.

// True when a visible record other than record number except (0: none) carries code (a
// number, or a text compared without its trailing blanks).
bool codeTaken(table::WorkArea &area, const QString &codeField, const xbase::Value &code,
               std::uint32_t except = 0);
// The code after the highest visible one: a number + 1 (1 on an empty table); for text codes
// the highest code with its trailing digits counted on, width kept ("A009" gives "A010"), or
// an empty text when the highest code ends in no digit (the user types it).
xbase::Value nextCode(table::WorkArea &area, const QString &codeField, bool textCodes = false);

// Holds the append lock of area for a save: waited for under the program's wait rule (quietly
// for a moment, since another workstation's save holds it only that long, then the question).
// False when the user gave up or the wait ran out.
bool holdAppendLock(table::WorkArea &area, const RegisterNames &names, QWidget *parent);

// The code in the buffers checked again at save, with the append lock held so that no other
// workstation can save the same code in between. Given codes taken meanwhile are replaced by
// the next free one (the user is told which); a typed code already present is refused with a
// stop box. Registers without a code rule pass.
enum class CodeCheck
{
    Kept,
    Replaced,
    Refused,
};
CodeCheck checkCodeAtSave(table::WorkArea &area, const RegisterNames &names, EditBuffers &buffers,
                          QWidget *parent);

// The usual copy-back (prefix + "REPL"): the record's edit buffers into the fields of the
// same names of the current record of alias. False when there are none or a value is refused.
bool copyBuffersBack(const QString &alias, WindowRecord &record);

// "ARCHIVIO CLIENTI - [ 1.234 Nominativi ]": the register's caption, the count with thousands
// separators and its plural (or its own count word).
QString countCaption(const RegisterNames &names, qint64 count);
// The records of the register's table not marked deleted, counted by the engine on an opening
// of its own; 0 when the table cannot be opened.
qint64 liveRecordCount(const RegisterNames &names);
// Sets the caption of the record's window to countCaption of the live records; true.
bool setCountCaption(WindowRecord &record);

} // namespace framework
