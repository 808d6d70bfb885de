#pragma once

#include "framework/open_table.h"

#include <QString>

#include <cstdint>

namespace masterdata {

// A counter of one record (a numbering series' next number, a customer's next job number) held
// under that record's lock: read when held, written only by take(). While it is held no other
// opening anywhere can take the same number; letting it go without take() leaves the counter
// as it was, so a save refused after it held a number leaves no gap behind.
class CounterHold final
{
public:
    CounterHold() = default;
    // table is open with its current record locked and read; field holds the next number (0
    // counting as 1 where zeroCountsAsOne).
    CounterHold(framework::OpenTable table, QString field, bool zeroCountsAsOne);
    ~CounterHold();
    CounterHold(CounterHold &&) noexcept = default;
    CounterHold &operator=(CounterHold &&other) noexcept;
    CounterHold(const CounterHold &) = delete;
    CounterHold &operator=(const CounterHold &) = delete;

    bool held() const { return m_table.isOpen(); }
    int number() const { return m_number; }
    const QString &alias() const { return m_table.alias(); }
    // Where the counter is: the table's name and the record (for a save record to find again).
    QString tableName() const { return m_name; }
    std::uint32_t record() const { return m_record; }
    const QString &field() const { return m_field; }

    // Whether used + 1 fits the counter's field.
    bool canTake(int used) const;
    // Stores used + 1 (used is the number the document got: the held one, or a later one when
    // the held one was found in use) and lets go. False, nothing stored, when the record no
    // longer accepts it (the next number would not fit the field).
    bool take(int used);
    // Lets go without storing: the counter stays as it was.
    void release();

private:
    framework::OpenTable m_table;
    QString m_name;
    QString m_field;
    std::uint32_t m_record = 0;
    int m_number = 0;
};

} // namespace masterdata
