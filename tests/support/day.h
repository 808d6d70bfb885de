#pragma once

#include "platform/xbase/dates.h"

#include <QString>

// A date written as the program shows it: day("15-03-2026").
inline xbase::Date day(const char *text)
{
    return xbase::ctod(QString::fromLatin1(text));
}

// The program's day fixed to fixedDay for a scope, then the run's day again.
class FixedToday
{
public:
    explicit FixedToday(xbase::Date fixedDay) : m_before(xbase::Date::today())
    {
        xbase::Date::fixToday(fixedDay);
    }
    ~FixedToday() { xbase::Date::fixToday(m_before); }
    FixedToday(const FixedToday &) = delete;
    FixedToday &operator=(const FixedToday &) = delete;

private:
    xbase::Date m_before;
};
