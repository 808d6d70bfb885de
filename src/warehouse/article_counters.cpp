/*
 * Collects new values for an article record's fields and writes them all at once. number() reads
 * the latest pending change before the stored value, so successive updates in one pass build on
 * each other. fit() should be checked before write(), which needs the record held.
 */
#include "warehouse/article_counters.h"

#include "platform/table/work_area.h"
#include "platform/xbase/numbers.h"

namespace warehouse {

double CounterChanges::number(QStringView name) const
{
    // Searches newest first, so the last change set for a name wins.
    for (auto it = m_changes.rbegin(); it != m_changes.rend(); ++it) {
        if (it->first == name)
            return it->second.number();
    }
    return m_articles.value(name).number();
}

void CounterChanges::setNumber(QStringView name, double value)
{
    const table::DbfField &field = m_articles.field(m_articles.fieldIndex(name));
    // Rounding here means number() and fit() see exactly the value that will be stored.
    m_changes.emplace_back(name, xbase::Value(xbase::round(value, field.decimals())));
}

void CounterChanges::setDate(QStringView name, const xbase::Date &date)
{
    m_changes.emplace_back(name, xbase::Value(date));
}

bool CounterChanges::fit() const
{
    for (const auto &[name, value] : m_changes) {
        if (!value.isNumber())
            continue;
        const table::DbfField &field = m_articles.field(m_articles.fieldIndex(name));
        // xbase::str fills the width with asterisks when the number overflows. For example,
        // 12345.6 with 2 decimals needs 8 characters, so in a field of length 6 it yields
        // asterisks.
        if (xbase::str(value.number(), field.length(), field.decimals()).contains(u'*'))
            return false;
    }
    return true;
}

void CounterChanges::write()
{
    for (const auto &[name, value] : m_changes) {
        // Compared as stored, not as read: a blank counter reads 0 yet must receive its 0.
        if (!m_articles.holds(name, value))
            m_articles.setValue(name, value);
    }
}

} // namespace warehouse
