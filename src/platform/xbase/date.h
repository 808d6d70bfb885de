#pragma once

#include <QString>

#include <compare>
#include <cstdint>

namespace xbase {

// A calendar date held as its Julian day number. The empty date (day 0) is earlier than
// every real date, as the tables and the period filters expect.
class Date
{
public:
    Date() = default;
    static Date fromJulianDay(std::int32_t day) { return Date(day); }
    // Empty when the day, month and year do not form a real date.
    static Date fromYmd(int year, int month, int day);
    static Date today();
    // Makes today() give day whatever the clock says; the empty date gives the clock back. The
    // tests fix the day their run started, so that a run across midnight sees one day.
    static void fixToday(Date day);

    bool isEmpty() const { return m_julian == 0; }
    std::int32_t julianDay() const { return m_julian; }
    // 0 for the empty date.
    int year() const;
    int month() const;
    int day() const;
    // 1 = Monday ... 7 = Sunday; 0 for the empty date.
    int dayOfWeek() const;

    // Adding days to the empty date keeps it empty.
    Date addDays(int days) const { return isEmpty() ? Date() : Date(m_julian + days); }
    // Days from other to this; empty dates count as day 0.
    int daysSince(const Date &other) const { return m_julian - other.m_julian; }

    friend bool operator==(const Date &, const Date &) = default;
    friend std::strong_ordering operator<=>(const Date &, const Date &) = default;

private:
    explicit Date(std::int32_t julian) : m_julian(julian) {}
    std::int32_t m_julian = 0;
};

} // namespace xbase
