#pragma once

#include "platform/gui/layout.h"
#include "platform/xbase/value.h"

#include <QCursor>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

namespace table {
class WorkArea;
}

namespace framework {

// The list-window framework: the keys, right-click menu, search, save and list print shared by
// every list window and picker, driven by the window record. Register functions are called
// through RegisterFunctions by the names the record forms.

struct ListReport;
struct WindowRecord;

// The opening under alias; null when no table is open under it.
table::WorkArea *aliasArea(const QString &alias);

// The word of an edit mode: 1 "Nuovo", 2 "Modifica", 3 "Cancella", 4 "Visualizza", else "".
QString GET_DES(int mode);
// The tooltip of standard bar button 1..7; "" for another number.
QString TIPS(int button, const WindowRecord &record);

// Space in a list: order 1 when the table is in order 2, otherwise order 2 (a table without a
// second order stays as it is); the grid is refreshed.
void switchOrder(WindowRecord &record);
// The list window's key handler (virtual-key codes). Returns true.
bool BRW_KEY(WindowRecord &record, int key);
// True when BRW_KEY acts on the key, so the grid must not move on it as well.
bool isListKey(int key, const WindowRecord &record);
// The list window's right-click menu at the screen point global. Returns true.
bool BRW_POP(WindowRecord &record, int row, int column, QPoint global = QCursor::pos());
// The standard search: the prompt, prefilled with the key's character when key is not 0, then
// the number/text rule. Returns true.
bool BRW_SRC(WindowRecord &record, int key = 0);
// The search prompt of the record's register ("Ricerca " + singular), 30 characters prefilled
// with the key's character when key is not 0. True on "&CERCA", and typed holds the text.
bool askSearchText(const WindowRecord &record, int key, QString &typed);
// The standard save in mode 1 (append), 2 (modify) or 3 (delete), all or nothing: every edit
// buffer is checked against its field before anything is written (a value that does not fit
// is told by its field's label, nothing appended or changed); mode 1 holds the append lock
// from the code check (CodeRule of the register's names) to the commit; a copy-back or write
// that fails is undone (an appended record is marked deleted) and told as not saved. The
// copy-back (modes 1 and 2) and the register's delete hook (mode 3, when it has one) run under
// the record's lock, so they read the row as it is stored at that moment. A save of the record
// reached while its save is under way (from a wait or a question) writes nothing (NotSaved).
enum class SaveResult
{
    Saved,    // written and told
    Refused,  // lock or append refused, or an unknown mode: nothing written, nothing more said
    NotSaved, // a value or the code refused, or the write failed: nothing written, told;
              // the edit dialog stays open for a correction
};
SaveResult saveRecord(int mode, WindowRecord &record);
// saveRecord() == Saved: true when it wrote the record.
bool BRW_REG(int mode, WindowRecord &record);
// The list print of the grid's columns (1-based numbers) into the preview or to the printer.
// False when no report could be started.
bool BRW_REPORT(WindowRecord &record, bool preview, const std::vector<int> &columns);
// The grid's own list print, for a window without a list-print function: every column of the
// grid, titled with the window's caption alone. False when no report could be started.
bool gridListPrint(WindowRecord &record, bool preview);

// The list print's frame for a register's own list print: the two title lines (the company
// name from "CONFIG.MEM" over the window's caption, or the caption alone), "Data: " and today,
// the caption as the report's name, preview or printer.
ListReport listReportFor(const WindowRecord &record, bool preview);
// The same frame with the window's caption alone as its one title line (no company line).
ListReport captionReportFor(const WindowRecord &record, bool preview);
// A column's data for such a print: the text of the grid's column (0-based) for the row being
// printed, or that text turned back into a number (EUR), as the grid shows it. Empty once the
// grid is gone.
std::function<QString()> gridCell(const WindowRecord &record, int column);
std::function<double()> gridFigure(const WindowRecord &record, int column);
// The number a field holds in the row being printed (0 past the end or once the table is gone).
std::function<double()> fieldFigure(const WindowRecord &record, const QString &field);
// Runs report over the grid's rows, from the first in the window's order and filter to the
// last, then puts the grid back on the record it was on. The columns read the row being
// printed (the grid's cells, or the table's fields). False when no report could be started.
bool printGridRows(WindowRecord &record, ListReport &report);

// Reads the window's current record again from the file, for a change, a deletion, a view or
// a choice: the grid may show it as it was before another workstation or another window saved
// it. The grid's row shows it as read. False when it was deleted meanwhile: the grid drops the
// row and the user is told. True also when there is no current record.
bool readCurrentAgain(WindowRecord &record);
// A picker list's choice of its current row, read again from the file: the dialog closes
// accepted. False (the list stays open) when the row was deleted meanwhile.
bool chooseCurrentRow(WindowRecord &record);
// The picker list's key handler: true only when the key chose the current row (Enter), which
// also closes the picker's dialog.
bool SEL_KEY(WindowRecord &record, int key);
// The picker list's right-click menu: true only when "&Seleziona" was chosen.
bool SEL_POP(WindowRecord &record, int row, int column, QPoint global = QCursor::pos());

// Layout. BRW_COL: p percent of the frame's client width; DLG_COL: p percent of 1024 pixels.
double BRW_COL(double percent);
using gui::DLG_COL;
using gui::GET_R;
using gui::SAY_R;

// The register's functions, called by the names of the record; false when the register has
// none of that name.
bool callEdit(WindowRecord &record, int mode);
bool callListPrint(WindowRecord &record, bool preview);
bool callSearch(WindowRecord &record, int key);
bool callInfo(WindowRecord &record);

// The value to seek for a typed text on an order, in the type of the order's key: a number
// for numeric keys, a date for date keys ("dd-mm-yyyy"; anything else the empty date), the
// text upper-cased and cut to the key's width for text keys. Never fails.
xbase::Value searchValue(const table::WorkArea &area, int order, const QString &typed);
// The number/text rule of the searches: a text reading as a number other than 0 is sought on
// order 1, any other text upper-cased on order 2; soft seek, and past the end the last record.
// Returns the order used (0 when the table has no such order: nothing moves).
int seekTyped(table::WorkArea &area, const QString &typed);
// True when text, blanks around it aside, is a plain number literal: an optional sign, digits,
// an optional decimal point with digits ("12", " 1.5 ", "-3", ".5"). Nothing is evaluated.
bool isNumberLiteral(const QString &text);

} // namespace framework
