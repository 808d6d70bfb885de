#pragma once

#include "platform/xbase/value.h"

#include <QStringView>

#include <utility>
#include <vector>

namespace table {
class WorkArea;
}

namespace warehouse {

// The new counter values of the current article record, collected first and written only
// when every one fits its field, so an article is never left half updated.
class CounterChanges final
{
public:
    explicit CounterChanges(table::WorkArea &articles) : m_articles(articles) {}

    // The value a field will have: the pending change, else the stored value.
    double number(QStringView name) const;
    // Rounded to the field's decimals with xbase::round.
    void setNumber(QStringView name, double value);
    void setDate(QStringView name, const xbase::Date &date);

    // True when every number fits its field's width.
    bool fit() const;
    // Writes every value the record does not already store exactly so (a blank counter gets
    // its 0). Requires: the record is held.
    void write();

private:
    table::WorkArea &m_articles; // not owned
    std::vector<std::pair<QStringView, xbase::Value>> m_changes;
};

} // namespace warehouse
