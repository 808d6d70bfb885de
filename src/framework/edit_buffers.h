#pragma once

#include "platform/gui/value_ref.h"
#include "platform/xbase/value.h"

#include <QString>
#include <QStringList>

#include <map>

namespace table {
class WorkArea;
struct TableSchema;
} // namespace table

namespace framework {

// The edit buffers of one dialog: one value per field it edits, named "A" + the field's name
// ("ACODCLI"). The dialog works on them and only the register's copy-back writes them into a
// record; a picker copies the record it chose into the buffers of its caller that carry the
// same names. Names are upper case.
class EditBuffers final
{
public:
    // The buffer's name for a field: "A" + field name.
    static QString nameFor(const QString &field);

    bool has(const QString &name) const;
    xbase::Value value(const QString &name) const; // nil when there is no such buffer
    // A numeric code buffer as a number. The field the code is typed in holds text, while a
    // picker leaves the chosen record's code there as a number: either reads right.
    double code(const QString &name) const;
    void set(const QString &name, const xbase::Value &value);
    // Binds an edit field to a buffer; the buffer is created (nil) when missing.
    gui::ValueRef ref(const QString &name);
    QStringList names() const;

    // Adds a buffer for each field (every field of the table when the list is empty) holding
    // the field's value in a new record: text of blanks to the width, 0, the empty date, false,
    // an empty memo.
    void addBlank(const table::WorkArea &area, const QStringList &fields = {});
    // The same from the table's format, with no table open (a dialog that opens its tables
    // only to load and save).
    void addBlank(const table::TableSchema &schema);
    // Each buffer that names a field of the area takes that field's value in the current record.
    // Returns how many buffers were loaded.
    int loadFrom(const table::WorkArea &area);
    // Each buffer that names a field of the area is written into that field of the current
    // record. Requires: the record is locked (or just appended). False when a value did not suit
    // its field; the other fields are written all the same.
    bool storeTo(table::WorkArea &area) const;
    // The first buffer (in the table's field order) whose value its field would refuse: a
    // number too wide, or a value of the wrong type. Empty when every buffer fits. Writes
    // nothing: a save checks this before it appends or changes anything.
    QString firstMisfit(const table::WorkArea &area) const;

private:
    std::map<QString, xbase::Value> m_values;
};

} // namespace framework
