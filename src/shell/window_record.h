#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace gui {
class Grid;
}
namespace table {
class WorkArea;
}

namespace shell {

class EditBuffers;

// The record a list window or picker hands to the framework and to its register's functions:
// the window, the table's alias, the grid, the icon, the register's name prefix, the names of
// its list-print and search functions, and the singular and plural captions of one record.
struct WindowRecord
{
    QPointer<QWidget> window; // the child window, or a picker's modal dialog
    QString alias;            // of the table the grid shows
    QPointer<gui::Grid> grid;
    QString icon;      // resource name, "CLI_ICO"
    QString prefix;    // "CLI_": prefix + "GET", prefix + "REPL", prefix + "INF"
    QString listPrint; // "CLI_STA"; empty: the grid's own list print
    QString search;    // "CLI_SRC"; empty: no search
    QString singular;  // "Nominativo"
    QString plural;    // "Nominativi"
    QVariant extra;    // read only by the register: a balance label, a party type

    // The edit buffers of the dialog open over this window, while it is open (not owned): what
    // the register's copy-back writes into the record.
    EditBuffers *buffers = nullptr;

    // The opening of the table under alias; null when it is not open.
    table::WorkArea *area() const;
};

// Hands a dialog's buffers to the window record for as long as the dialog lives.
class BuffersInUse final
{
public:
    BuffersInUse(WindowRecord &record, EditBuffers &buffers)
        : m_record(record), m_previous(record.buffers)
    {
        record.buffers = &buffers;
    }
    ~BuffersInUse() { m_record.buffers = m_previous; }
    BuffersInUse(const BuffersInUse &) = delete;
    BuffersInUse &operator=(const BuffersInUse &) = delete;

private:
    WindowRecord &m_record;
    EditBuffers *m_previous;
};

// Copies into the record the register's names that list windows and pickers both describe:
// icon, prefix, list print, search and the singular and plural words.
template <class Spec> void copyRegisterNames(WindowRecord &record, const Spec &spec)
{
    record.icon = spec.icon;
    record.prefix = spec.prefix;
    record.listPrint = spec.listPrint;
    record.search = spec.search;
    record.singular = spec.singular;
    record.plural = spec.plural;
}

} // namespace shell
