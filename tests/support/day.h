#pragma once

#include "platform/xbase/dates.h"

#include <QString>

// A date written as the program shows it: day("15-03-2026").
inline xbase::Date day(const char *text)
{
    return xbase::ctod(QString::fromLatin1(text));
}
