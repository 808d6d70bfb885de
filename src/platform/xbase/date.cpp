/*
 * Converts between Julian day numbers and calendar parts through QDate, keeping day 0 as the empty
 * date, which every accessor maps to 0. today() reads the clock unless fixToday has stored a day
 * in a process-wide atomic.
 */
#include "platform/xbase/date.h"

#include <QDate>

#include <atomic>

namespace xbase {

Date Date::fromYmd(int year, int month, int day)
{
    const QDate date(year, month, day);
    // Rejecting years before 1 also keeps every accepted date off Julian day 0, which would
    // otherwise read as the empty date.
    if (!date.isValid() || year < 1)
        return Date();
    return Date(static_cast<std::int32_t>(date.toJulianDay()));
}

namespace {

std::atomic<std::int32_t> g_fixedToday{0};

} // namespace

Date Date::today()
{
    // A stored 0 means "not fixed", since the empty date holds 0. Relaxed order is enough because
    // only this one value is shared.
    if (const std::int32_t fixed = g_fixedToday.load(std::memory_order_relaxed))
        return Date(fixed);
    return Date(static_cast<std::int32_t>(QDate::currentDate().toJulianDay()));
}

void Date::fixToday(Date day)
{
    g_fixedToday.store(day.m_julian, std::memory_order_relaxed);
}

int Date::year() const
{
    return isEmpty() ? 0 : QDate::fromJulianDay(m_julian).year();
}

int Date::month() const
{
    return isEmpty() ? 0 : QDate::fromJulianDay(m_julian).month();
}

int Date::day() const
{
    return isEmpty() ? 0 : QDate::fromJulianDay(m_julian).day();
}

int Date::dayOfWeek() const
{
    return isEmpty() ? 0 : QDate::fromJulianDay(m_julian).dayOfWeek();
}

} // namespace xbase
