/*
 * Keeps a dialog's edit buffers in one map keyed by the trimmed, upper-cased name, so every
 * lookup, set and reference ignores case and surrounding blanks. Buffers are made blank from a
 * work area's fields or from a table schema, filled from the current record by loadFrom, checked
 * by firstMisfit and written back by storeTo. The three record methods match a buffer to a field
 * only through nameFor of the field's name, and they pass over buffers that name no field.
 */
#include "framework/edit_buffers.h"

#include "platform/table/table_schema.h"
#include "platform/table/work_area.h"
#include "platform/xbase/numbers.h"

namespace framework {

namespace {

// Normalises every buffer name, so "acodcli " and "ACODCLI" reach the same map entry.
QString key(const QString &name)
{
    return name.trimmed().toUpper();
}

// A new record's value for a field: text gets blanks up to the field's length, a memo gets an
// empty text, and any other type gets the field's own empty value.
xbase::Value blankValue(const table::DbfField &field)
{
    switch (field.type()) {
    case 'C':
        return xbase::Value(QString(field.length(), QLatin1Char(' ')));
    case 'M':
        return xbase::Value(QString());
    default:
        return field.emptyValue();
    }
}

} // namespace

QString EditBuffers::nameFor(const QString &field)
{
    // Goes through key, so " cod" gives "ACOD", the same form the map uses.
    return QLatin1Char('A') + key(field);
}

bool EditBuffers::has(const QString &name) const
{
    return m_values.count(key(name)) > 0;
}

xbase::Value EditBuffers::value(const QString &name) const
{
    const auto found = m_values.find(key(name));
    // A missing buffer reads as a default Value and, unlike ref, adds no entry.
    return found == m_values.end() ? xbase::Value() : found->second;
}

double EditBuffers::code(const QString &name) const
{
    const xbase::Value held = value(name);
    // Text is trimmed and read with xbase::val, so a typed " 12" and a stored 12 both give 12.0.
    return held.isText() ? xbase::val(held.text().trimmed()) : held.number();
}

void EditBuffers::set(const QString &name, const xbase::Value &value)
{
    // Creates the buffer when it is missing and replaces any earlier value.
    m_values[key(name)] = value;
}

gui::ValueRef EditBuffers::ref(const QString &name)
{
    // Map nodes stay put while other buffers are added, so the reference stays good.
    return gui::ValueRef::of(m_values[key(name)]);
}

// The names come out in the map's sorted order, already upper case.
QStringList EditBuffers::names() const
{
    QStringList list;
    for (const auto &entry : m_values)
        list << entry.first;
    return list;
}

void EditBuffers::addBlank(const table::WorkArea &area, const QStringList &fields)
{
    // Walks the fields in table order; a non-empty list keeps only the fields it names, matched
    // without case. An existing buffer of the same name is overwritten with the blank.
    for (int i = 0; i < area.fieldCount(); ++i) {
        const table::DbfField &field = area.field(i);
        if (!fields.isEmpty() && !fields.contains(field.name(), Qt::CaseInsensitive))
            continue;
        m_values[nameFor(field.name())] = blankValue(field);
    }
}

void EditBuffers::addBlank(const table::TableSchema &schema)
{
    // Chooses on the schema's type letter; every type other than C, M, D and L gets 0.0.
    for (const table::FieldSchema &field : schema.fields) {
        xbase::Value blank;
        switch (field.type) {
        case 'C':
            blank = xbase::Value(QString(field.width, QLatin1Char(' ')));
            break;
        case 'M':
            blank = xbase::Value(QString());
            break;
        case 'D':
            blank = xbase::Value(xbase::Date());
            break;
        case 'L':
            blank = xbase::Value(false);
            break;
        default:
            blank = xbase::Value(0.0);
        }
        m_values[nameFor(QString::fromLatin1(field.name))] = blank;
    }
}

// Only buffers that already exist are filled and none is created, so after addBlank with a field
// list the other fields stay out. The count is the number of fields matched.
int EditBuffers::loadFrom(const table::WorkArea &area)
{
    int loaded = 0;
    for (int i = 0; i < area.fieldCount(); ++i) {
        const auto found = m_values.find(nameFor(area.field(i).name()));
        if (found == m_values.end())
            continue;
        found->second = area.value(i);
        ++loaded;
    }
    return loaded;
}

bool EditBuffers::storeTo(table::WorkArea &area) const
{
    // Does not stop at the first refused value, so the result only tells whether every write
    // succeeded.
    bool all = true;
    for (int i = 0; i < area.fieldCount(); ++i) {
        const auto found = m_values.find(nameFor(area.field(i).name()));
        if (found == m_values.end())
            continue;
        if (!area.setValue(i, found->second))
            all = false;
    }
    return all;
}

QString EditBuffers::firstMisfit(const table::WorkArea &area) const
{
    for (int i = 0; i < area.fieldCount(); ++i) {
        const table::DbfField &field = area.field(i);
        const auto found = m_values.find(nameFor(field.name()));
        if (found == m_values.end())
            continue;
        const xbase::Value &value = found->second;
        bool fits;
        // A memo value fits when it is text or nil; it is not encoded here.
        if (field.isMemo()) {
            fits = value.isText() || value.isNil();
        } else {
            // Encodes into a throwaway row of blanks that reaches the field's end, so encode's
            // result tells whether the value fits without touching the record.
            QByteArray scratch(field.offset() + field.length(), ' ');
            fits = field.encode(value, scratch.data());
        }
        if (!fits)
            return found->first;
    }
    return {};
}

} // namespace framework
