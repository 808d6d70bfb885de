/*
 * Exercises the text forms of dates. dtos and stod use eight digits, year first. dtoc and ctod use
 * day-month-year with separators. readDateEntry sorts a typed entry into empty, valid, impossible
 * or incomplete, and weekdayName, monthName and dateLabel give the Italian names and the long
 * label. The round-trip test checks that each pair inverts the other over about ten years of days
 * and for the empty date.
 */
#include "platform/xbase/dates.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

using xbase::ctod;
using xbase::Date;
using xbase::dtoc;
using xbase::dtos;
using xbase::stod;

namespace {

// Builds QStrings from UTF-8, so the accented weekday names compare correctly.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(Dtos, EightDigitsOrEightBlanks)
{
    EXPECT_EQ(dtos(Date::fromYmd(2026, 12, 14)), u("20261214"));
    EXPECT_EQ(dtos(Date::fromYmd(2027, 3, 5)), u("20270305"));
    // The year is zero-padded to four digits, so every real date gives exactly eight characters.
    EXPECT_EQ(dtos(Date::fromYmd(1, 1, 1)), u("00010101"));
    // The empty date gives eight blanks, the same width as a real date.
    EXPECT_EQ(dtos(Date()), u("        "));
}

TEST(Stod, ReadsEightDigitsOnly)
{
    struct Case
    {
        const char *text;
        Date expected;
    };
    // stod accepts exactly eight digits that form a real day. Other lengths, blanks inside,
    // non-digits and impossible days such as 29 February 2023 all give the empty date.
    const std::vector<Case> cases = {
        {"20261214", Date::fromYmd(2026, 12, 14)},
        {"20240229", Date::fromYmd(2024, 2, 29)},
        {"        ", Date()},
        {"", Date()},
        {"2026121", Date()},
        {"202612140", Date()},
        {"20261314", Date()},
        {"20230229", Date()},
        {"2026121x", Date()},
        {"2026 214", Date()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stod(u(c.text)), c.expected) << c.text;
}

TEST(Dtoc, DayMonthYearWithDashes)
{
    EXPECT_EQ(dtoc(Date::fromYmd(2026, 12, 14)), u("14-12-2026"));
    EXPECT_EQ(dtoc(Date::fromYmd(2027, 3, 5)), u("05-03-2027"));
    EXPECT_EQ(dtoc(Date::fromYmd(999, 1, 2)), u("02-01-0999"));
    // The empty date keeps the dashes, with blanks where the digits go.
    EXPECT_EQ(dtoc(Date()), u("  -  -    "));
}

TEST(Ctod, FormatsSeparatorsAndTheCenturyEpoch)
{
    struct Case
    {
        const char *text;
        Date expected;
    };
    // Dash, slash and dot all separate the parts, and surrounding blanks are ignored. A one- or
    // two-digit year is placed from 2000 on, so 99 gives 2099 and 7 gives 2007. A three-digit
    // year, the year-first order and blank separators give the empty date.
    const std::vector<Case> cases = {
        {"14-12-2026", Date::fromYmd(2026, 12, 14)},
        {"14/12/2026", Date::fromYmd(2026, 12, 14)},
        {"14.12.2026", Date::fromYmd(2026, 12, 14)},
        {"01-03-2011", Date::fromYmd(2011, 3, 1)},
        {" 5-3-2027 ", Date::fromYmd(2027, 3, 5)},
        {"14-12-26", Date::fromYmd(2026, 12, 14)},
        {"14-12-26  ", Date::fromYmd(2026, 12, 14)},
        {"01-03-11", Date::fromYmd(2011, 3, 1)},
        {"01-01-00", Date::fromYmd(2000, 1, 1)},
        {"31-12-99", Date::fromYmd(2099, 12, 31)},
        {"05-03-7", Date::fromYmd(2007, 3, 5)},
        {"01-01-1999", Date::fromYmd(1999, 1, 1)},
        {"29-02-2024", Date::fromYmd(2024, 2, 29)},
        {"29-02-24", Date::fromYmd(2024, 2, 29)},
        {"29-02-2023", Date()},
        {"31-04-2026", Date()},
        {"00-01-2026", Date()},
        {"01-13-2026", Date()},
        {"  -  -    ", Date()},
        {"", Date()},
        {"14-12", Date()},
        {"14-12-", Date()},
        {"14-12-202", Date()}, // a year typed halfway
        {"14-12-2026x", Date()},
        {"14 12 2026", Date()},
        {"2026-12-14", Date()},
        {"abc", Date()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ctod(u(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(Dates, TextFormsRoundTripOverTenYears)
{
    const Date first = Date::fromYmd(1998, 1, 1);
    // 3700 days from 1 January 1998 run into 2008, crossing the leap days of 2000 and 2004.
    for (int i = 0; i < 3700; ++i) {
        const Date d = first.addDays(i);
        ASSERT_EQ(stod(dtos(d)), d) << dtos(d).toStdString();
        ASSERT_EQ(ctod(dtoc(d)), d) << dtoc(d).toStdString();
    }
    // Both round trips also hold for the empty date.
    EXPECT_EQ(ctod(dtoc(Date())), Date());
    EXPECT_EQ(stod(dtos(Date())), Date());
}

TEST(Dates, ATypedDateIsEmptyOnlyWithoutDigits)
{
    using xbase::DateEntry;
    struct Case
    {
        const char *text;
        DateEntry expected;
    };
    // Empty means no digits at all, and Valid a real day. Impossible has every part typed but no
    // such day. Incomplete has digits in some parts while a part is unfinished, as a one-digit day
    // or a three-digit year.
    const std::vector<Case> cases = {
        {"  -  -    ", DateEntry::Empty},
        {"", DateEntry::Empty},
        {"14-12-2026", DateEntry::Valid},
        {"01-03-26  ", DateEntry::Valid}, // two-digit year: 2026
        {"29-02-2028", DateEntry::Valid},
        {"31-02-2026", DateEntry::Impossible},
        {"30-02-2026", DateEntry::Impossible},
        {"31-04-2026", DateEntry::Impossible},
        {"31-11-2026", DateEntry::Impossible},
        {"15-13-2026", DateEntry::Impossible},
        {"00-00-2026", DateEntry::Impossible},
        {"29-02-2027", DateEntry::Impossible},
        {"31-02-27  ", DateEntry::Impossible},
        {"3 -  -    ", DateEntry::Incomplete},
        {"31-12-202 ", DateEntry::Incomplete},
        {"  -  -2026", DateEntry::Incomplete},
        {"3 -02-2026", DateEntry::Incomplete},
    };
    for (const Case &c : cases)
        EXPECT_EQ(xbase::readDateEntry(u(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(Names, ItalianWeekdaysAndMonths)
{
    const QStringList weekdays = {u("Lunedì"),  u("Martedì"), u("Mercoledì"), u("Giovedì"),
                                  u("Venerdì"), u("Sabato"),  u("Domenica")};
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(xbase::weekdayName(i), weekdays[i - 1]);
    const QStringList months = {u("Gennaio"),   u("Febbraio"), u("Marzo"),    u("Aprile"),
                                u("Maggio"),    u("Giugno"),   u("Luglio"),   u("Agosto"),
                                u("Settembre"), u("Ottobre"),  u("Novembre"), u("Dicembre")};
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(xbase::monthName(i), months[i - 1]);
    // Numbers outside 1 to 7 and 1 to 12 give the empty string.
    EXPECT_EQ(xbase::weekdayName(0), QString());
    EXPECT_EQ(xbase::weekdayName(8), QString());
    EXPECT_EQ(xbase::monthName(0), QString());
    EXPECT_EQ(xbase::monthName(13), QString());
    // Monday 14 December 2026 is the first day of its week.
    EXPECT_EQ(xbase::weekdayName(Date::fromYmd(2026, 12, 14).dayOfWeek()), u("Lunedì"));
}

TEST(DateLabel, WeekdayBlankPaddedDayMonthAndYear)
{
    // The day is padded to two characters with a leading blank, and two blanks separate the day,
    // the month and the year.
    EXPECT_EQ(xbase::dateLabel(Date::fromYmd(2026, 12, 14)), u("Lunedì, 14  Dicembre  2026"));
    EXPECT_EQ(xbase::dateLabel(Date::fromYmd(2027, 3, 5)), u("Venerdì,  5  Marzo  2027"));
    EXPECT_EQ(xbase::dateLabel(Date::fromYmd(2027, 1, 31)), u("Domenica, 31  Gennaio  2027"));
    // The empty date has no label.
    EXPECT_EQ(xbase::dateLabel(Date()), QString());
}
