#pragma once

#include "platform/xbase/date.h"

#include <QString>
#include <QStringView>

namespace xbase {

// DTOS: "yyyymmdd", eight blanks for the empty date.
QString dtos(const Date &date);
// The reverse of DTOS; blanks or a malformed text give the empty date.
Date stod(QStringView text);

// DTOC / CTOD in the program's format "dd-mm-yyyy"; CTOD reads a two-digit year as 2000-2099
// and accepts '-', '/' or '.' between the parts. Invalid or blank text gives the empty date,
// which DTOC shows as "  -  -    ".
QString dtoc(const Date &date);
Date ctod(QStringView text);

// What a date typed as text stands for. Only a text without digits is the empty date; digits
// that CTOD cannot read are a date typed halfway (a part missing, a three-digit year) or one
// that does not exist (31-02, month 13, day 0).
enum class DateEntry { Empty, Valid, Incomplete, Impossible };
DateEntry readDateEntry(QStringView text);

// Italian names: weekday 1 = "Lunedì" ... 7 = "Domenica"; month 1 = "Gennaio" ... 12 = "Dicembre".
// A number out of range (0 from the empty date) gives an empty text.
QString weekdayName(int weekday);
QString monthName(int month);

// The main window's date label: weekday, ", ", the day in two characters (blank-padded), two
// blanks, the mixed-case month name, two blanks, the year: "Lunedì, 14  Dicembre  2026".
// Empty text for the empty date.
QString dateLabel(const Date &date);

} // namespace xbase
