#pragma once

#include "framework/register_names.h"
#include "platform/xbase/date.h"

#include <QString>

#include <functional>

namespace masterdata {
struct PartyRegister;
}
namespace table {
class WorkArea;
}
namespace framework {
class ListWindow;
struct WindowRecord;
} // namespace framework

namespace accounts {

// What tells the supplier schedule from the customer schedule: both run one window, one dialog,
// one list print and one reminder over their own description, chosen by the party type the
// window record carries ("F" suppliers, anything else customers).
struct ScheduleBook
{
    QString partyType; // "F", "C"
    // Table, prefix "SCAD_", icon, list print, search and captions ("Scadenzario Fornitore").
    framework::RegisterNames names;
    const masterdata::PartyRegister &(*parties)() = nullptr;
    QString partyField;     // "CODFOR"
    QString partyNameField; // "DESFOR"
    QString partyLabel;     // "FORNITORE": the dialog's party row
    QString bitmap;         // "FSCA_GET": the dialog's and the search's picture
    QString reminderTitle;  // "Scadenze Imminenti Fornitori"
};

const ScheduleBook &supplierSchedule();
const ScheduleBook &customerSchedule();
// "F" the suppliers', anything else the customers'.
const ScheduleBook &scheduleOf(const QString &partyType);
// The schedule of a window record (its party type).
const ScheduleBook &scheduleOf(const framework::WindowRecord &record);

// `SCAD_BRW`: the schedule window in due-date order ("SCADENZARIO FORNITORI"). Null when the
// table could not be opened.
framework::ListWindow *SCAD_BRW(const QString &partyType);

// `SCAD_RIF`: the reference text of the current row: "Fattura N. 07/A del 03-03-2011".
QString SCAD_RIF(const table::WorkArea &area);

// `SCAD_SRC`: the name search (tag 3, soft seek of the upper-cased text). True.
bool SCAD_SRC(framework::WindowRecord &record, int key);
// `SCAD_FIL`: the name filter's prompt, then filterByName. True.
bool SCAD_FIL(framework::WindowRecord &record);
// Only the rows whose party name holds text (trimmed) as an exact, case-sensitive substring;
// the title says so. A blank text removes the filter and the title is the plain one. The
// table goes to its first row.
void filterByName(framework::WindowRecord &record, const QString &text);
// `SCAD_STA`: the list print of the window's rows, titled with its title, the amount totalled
// only at the end. False when no report could be started.
bool SCAD_STA(framework::WindowRecord &record, bool preview);

// The start-up reminder's rows: unpaid, and due at most seven days after today (overdue and
// undated ones included). Field positions are taken from area once.
std::function<bool(const table::WorkArea &)> imminentDue(const table::WorkArea &area,
                                                         const xbase::Date &today);
// `CHK_SCA`: the lists of imminent due dates, suppliers first, each only when a row passes;
// today is the program's start-up date. True.
bool CHK_SCA();

// Declares the schedule's functions (prefix "SCAD_") to the framework.
void declareSchedules();

} // namespace accounts
