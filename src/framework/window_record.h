#pragma once

#include "framework/register_names.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class QLabel;

namespace gui {
class Grid;
}
namespace table {
class WorkArea;
}

namespace framework {

class EditBuffers;

// The record a list window or picker hands to the framework and to its register's functions:
// the window, the table's alias, the grid and the register's names.
struct WindowRecord
{
    QPointer<QWidget> window; // the child window, or a picker's modal dialog
    QString alias;            // of the table the grid shows
    QPointer<gui::Grid> grid;
    RegisterNames names;
    QVariant extra; // read only by the register: a balance label, a party type
    // A caption of the window's own: callInfo sets it instead of calling prefix + "INF".
    QString caption;

    // The edit buffers of the dialog open over this window, while it is open (not owned): what
    // the register's copy-back writes into the record.
    EditBuffers *buffers = nullptr;
    // That dialog: its fields carry their buffer's name and their label (accessible name), so
    // a refused value is told by its label and the field takes the focus.
    QPointer<QWidget> editor;
    // A save of the window's record is under way (waiting, or asking): another one is not
    // started.
    bool saving = false;

    // The opening of the table under alias; null when it is not open.
    table::WorkArea *area() const;
};

// The label a list window carries on its bar (its balance), kept in the record's extra; null
// when the window has none.
QLabel *barLabel(const WindowRecord &record);

// Hands a dialog's buffers to the window record for as long as the dialog lives.
class BuffersInUse final
{
public:
    BuffersInUse(WindowRecord &record, EditBuffers &buffers, QWidget *editor = nullptr)
        : m_record(record), m_previous(record.buffers), m_previousEditor(record.editor)
    {
        record.buffers = &buffers;
        record.editor = editor;
    }
    ~BuffersInUse()
    {
        m_record.buffers = m_previous;
        m_record.editor = m_previousEditor;
    }
    BuffersInUse(const BuffersInUse &) = delete;
    BuffersInUse &operator=(const BuffersInUse &) = delete;

private:
    WindowRecord &m_record;
    EditBuffers *m_previous;
    QPointer<QWidget> m_previousEditor;
};

} // namespace framework
