/*
 * Keeps one record's counter under that record's lock for as long as the CounterHold keeps its
 * table open. The constructor reads the table name, the record number and the counter. take writes
 * used + 1, commits and lets go; release unlocks and closes without writing. take ends in release
 * on each of its paths, and the destructor and the move assignment release as well.
 */
#include "masterdata/counter_hold.h"

#include "platform/table/work_area.h"
#include "platform/xbase/value.h"

#include <QFileInfo>

#include <utility>

namespace masterdata {

CounterHold::CounterHold(framework::OpenTable table, QString field, bool zeroCountsAsOne)
    : m_table(std::move(table)), m_field(std::move(field))
{
    const table::WorkArea &area = m_table.area();
    // The table's name is the file's base name in upper case: a path ending in "emidoc.dbf" gives
    // "EMIDOC".
    m_name = QFileInfo(area.path()).completeBaseName().toUpper();
    m_record = area.recordNumber();
    m_number = int(area.value(m_field).number());
    if (m_number == 0 && zeroCountsAsOne)
        m_number = 1;
}

CounterHold::~CounterHold()
{
    release();
}

CounterHold &CounterHold::operator=(CounterHold &&other) noexcept
{
    if (this != &other) {
        // The hold this object already has is let go before it takes over the other one's table
        // and record, so no lock is left behind.
        release();
        m_table = std::move(other.m_table);
        m_name = std::move(other.m_name);
        m_field = std::move(other.m_field);
        m_record = other.m_record;
        m_number = other.m_number;
    }
    return *this;
}

bool CounterHold::canTake(int used) const
{
    if (!held())
        return false;
    const table::WorkArea &area = m_table.area();
    // The counter field's width in digits gives the first number that no longer fits: for width 6,
    // largest is 1000000. used 999998 passes, because 999999 fits; used 999999 fails, because
    // 1000000 does not.
    const int width = area.field(area.fieldIndex(m_field)).length();
    double largest = 1;
    for (int digit = 0; digit < width; ++digit)
        largest *= 10;
    return used >= 0 && double(used) + 1 < largest;
}

bool CounterHold::take(int used)
{
    if (!held())
        return false;
    table::WorkArea &area = m_table.area();
    // When the field refuses the value, the unwritten change is dropped and the hold is let go
    // before returning false.
    if (!area.setValue(m_field, xbase::Value(used + 1))) {
        area.discardChanges();
        release();
        return false;
    }
    try {
        // When commit throws, the pending change is discarded and the lock released before the
        // exception goes on to the caller.
        area.commit();
    } catch (...) {
        area.discardChanges(); // nothing left to write when the lock and the table go
        release();
        throw;
    }
    release();
    return true;
}

void CounterHold::release()
{
    // This guard makes a second call, or a call on a default-made hold, do nothing.
    if (!held())
        return;
    m_table.area().unlockRecord(m_record);
    m_table.close();
}

} // namespace masterdata
