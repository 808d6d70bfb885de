#include "platform/xbase/date.h"

#include <QDate>

namespace xbase {

Date Date::fromYmd(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1)
        return Date();
    return Date(static_cast<std::int32_t>(date.toJulianDay()));
}

Date Date::today()
{
    return Date(static_cast<std::int32_t>(QDate::currentDate().toJulianDay()));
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
