/*
 * Saves, updates or deletes the record a list window shows. It writes through the copy-back
 * function the register declared as prefix plus "REPL", then commits, unlocks, refreshes the grid
 * and reports the outcome in a message box.
 */
#include "shell/list_framework.h"

#include "platform/gui/grid.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "shell/open_table.h"
#include "shell/program.h"
#include "shell/register_functions.h"
#include "shell/window_record.h"
#include "shell/zefofw.h"

namespace shell {

namespace {

// Leaves a record just marked deleted: the next visible one, else the last.
void stepOffDeleted(table::WorkArea &area)
{
    // Example: deleting the last record makes skip reach end of file, so goBottom goes back to the
    // last record.
    area.skip(1);
    if (area.eof())
        area.goBottom();
}

QString programTitle()
{
    return program().PRG_TIT;
}

} // namespace

// Mode 1 appends, 2 copies the edit buffers into the current record, and 3 marks it deleted. Any
// other mode, a record with no work area, or a missing copy-back in modes 1 and 2 returns false
// without touching the table.
bool BRW_REG(int mode, WindowRecord &record)
{
    table::WorkArea *area = record.area();
    if (!area || mode < 1 || mode > 3)
        return false;
    const CopyBackFunction *copyBack =
        RegisterFunctions::instance().copyBack(record.prefix + QStringLiteral("REPL"));
    if (mode != 3 && !copyBack)
        return false;

    QString message;
    if (mode == 1) {
        // A failed append writes nothing and tells the user why.
        if (!workAreas().append(record.alias)) {
            gui::msgStop(QStringLiteral("Archivio occupato da un altro utente: ") +
                             record.singular + QStringLiteral(" non salvato !"),
                         programTitle(), record.window);
            return false;
        }
        (*copyBack)(record.alias, record);
        message = record.singular + QStringLiteral(" Salvato !");
    } else {
        // Modes 2 and 3 need a current record and its lock; when either is missing they return
        // false with no message.
        if (area->eof() || !R_LOCK(record.alias))
            return false;
        if (mode == 2) {
            (*copyBack)(record.alias, record);
            message = QStringLiteral("Modifiche Salvate !");
        } else {
            area->markDeleted();
            message = record.singular + QStringLiteral(" Cancellato !");
        }
    }
    area->commit();
    area->unlockAll();
    // The step comes after the unlock and before the grid refresh, so the grid repaints on a
    // visible record.
    if (mode == 3)
        stepOffDeleted(*area);
    if (record.grid)
        record.grid->refresh();
    gui::msgInfo(message, programTitle(), record.window);
    return true;
}

} // namespace shell
