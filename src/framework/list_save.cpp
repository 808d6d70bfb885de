#include "framework/list_framework.h"

#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/message_box.h"
#include "platform/table/table_error.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "framework/edit_buffers.h"
#include "framework/open_table.h"
#include "framework/program.h"
#include "framework/register_functions.h"
#include "framework/register_helpers.h"
#include "framework/window_record.h"
#include "framework/zefofw.h"

#include <QScopedValueRollback>

#include <optional>

namespace framework {

namespace {

// Leaves a record just marked deleted: the next visible one, else the last.
void stepOffDeleted(table::WorkArea &area)
{
    area.skip(1);
    if (area.eof())
        area.goBottom();
}

QString programTitle()
{
    return program().PRG_TIT;
}

QWidget *messageParent(const WindowRecord &record)
{
    return record.editor ? record.editor.data() : record.window.data();
}

QString notSavedLine(int mode, const WindowRecord &record)
{
    return mode == 1 ? record.names.singular + QStringLiteral(" non salvato !")
                     : QStringLiteral("Modifiche non salvate !");
}

// The append lock held for one save, released when the save ends whichever way.
class AppendHold final
{
public:
    explicit AppendHold(table::WorkArea &area) : m_area(area) {}
    ~AppendHold() { m_area.unlockAppend(); }
    AppendHold(const AppendHold &) = delete;
    AppendHold &operator=(const AppendHold &) = delete;

private:
    table::WorkArea &m_area;
};

// A value its field would refuse: told by the field's label, the field takes the focus.
bool refuseMisfit(int mode, const WindowRecord &record, const table::WorkArea &area)
{
    const QString buffer = record.buffers->firstMisfit(area);
    if (buffer.isEmpty())
        return false;
    QString fieldName = buffer.mid(1);
    gui::EditField *field = nullptr;
    if (record.editor)
        field = record.editor->findChild<gui::EditField *>(buffer);
    if (field && !field->accessibleName().trimmed().isEmpty())
        fieldName = field->accessibleName().trimmed();
    gui::msgStop(QStringLiteral("Il valore di ") + fieldName +
                     QStringLiteral(" non entra nel campo dell'archivio (troppe cifre o tipo "
                                    "non ammesso) !\r") +
                     notSavedLine(mode, record),
                 programTitle(), messageParent(record));
    if (field)
        field->setFocus();
    return true;
}

// Puts the record back as it was after a copy-back or write that failed: a changed record
// keeps its old values, a record appended for the save is marked deleted.
void undoFailedSave(int mode, table::WorkArea &area)
{
    try {
        area.discardChanges();
        if (mode == 1) {
            area.markDeleted();
            area.commit();
        }
    } catch (const table::TableError &) {
        // Nothing more can be written: the record stays as the file holds it.
        area.discardChanges();
    }
    area.unlockAll();
    if (mode == 1)
        stepOffDeleted(area);
}

} // namespace

SaveResult saveRecord(int mode, WindowRecord &record)
{
    // Reached again from one of its own waits or questions: the record is written once.
    if (record.saving)
        return SaveResult::NotSaved;
    const QScopedValueRollback<bool> saving(record.saving, true);
    table::WorkArea *area = record.area();
    if (!area || mode < 1 || mode > 3)
        return SaveResult::Refused;
    const CopyBackFunction *copyBack =
        RegisterFunctions::instance().copyBack(record.names.prefix + QStringLiteral("REPL"));
    if (mode != 3 && !copyBack)
        return SaveResult::Refused;
    if (mode != 3 && record.buffers && refuseMisfit(mode, record, *area))
        return SaveResult::NotSaved;
    if (mode != 1 && area->eof())
        return SaveResult::Refused;

    // Held from the code check to the commit in mode 1: no other save in between.
    std::optional<AppendHold> appendHold;
    if (mode == 1) {
        if (!holdAppendLock(*area, record.names, messageParent(record)))
            return SaveResult::Refused;
        appendHold.emplace(*area);
        if (record.buffers && checkCodeAtSave(*area, record.names, *record.buffers,
                                              messageParent(record)) == CodeCheck::Refused)
            return SaveResult::NotSaved;
        if (!table::workAreas().append(record.alias)) {
            gui::msgStop(QStringLiteral("Archivio occupato da un altro utente: ") +
                             notSavedLine(mode, record),
                         programTitle(), messageParent(record));
            return SaveResult::Refused;
        }
    } else if (!R_LOCK(record.alias)) {
        return SaveResult::Refused;
    }

    QString failure;
    try {
        if (mode == 3) {
            const DeleteHookFunction *deleting =
                RegisterFunctions::instance().deleteHook(record.names.prefix);
            if (deleting && !(*deleting)(record.alias, record))
                failure = QStringLiteral("I dati non sono stati scritti.");
            else
                area->markDeleted();
        } else if (!(*copyBack)(record.alias, record)) {
            failure = QStringLiteral("I dati non sono stati scritti.");
        }
        if (failure.isEmpty())
            area->commit();
    } catch (const table::TableError &error) {
        failure = QStringLiteral("Errore di scrittura: ") + QString::fromStdString(error.what());
    }
    if (!failure.isEmpty()) {
        undoFailedSave(mode, *area);
        if (record.grid)
            record.grid->refresh();
        gui::msgStop(failure + QLatin1Char('\r') +
                         (mode == 3 ? record.names.singular + QStringLiteral(" non cancellato !")
                                    : notSavedLine(mode, record)),
                     programTitle(), messageParent(record));
        return SaveResult::NotSaved;
    }
    area->unlockAll();
    appendHold.reset();
    if (mode == 3)
        stepOffDeleted(*area);
    if (record.grid)
        record.grid->refresh();
    const QString message = mode == 1   ? record.names.singular + QStringLiteral(" Salvato !")
                            : mode == 2 ? QStringLiteral("Modifiche Salvate !")
                                        : record.names.singular + QStringLiteral(" Cancellato !");
    gui::msgInfo(message, programTitle(), record.window);
    return SaveResult::Saved;
}

bool BRW_REG(int mode, WindowRecord &record)
{
    return saveRecord(mode, record) == SaveResult::Saved;
}

} // namespace framework
