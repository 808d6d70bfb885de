/*
 * Checks xbase::Date and xbase::Value. The empty date sorts before every real date, impossible
 * days give the empty date, and day arithmetic works. The fixable today() and each value type's
 * empty form and type letter are checked too.
 */
#include "platform/xbase/date.h"
#include "platform/xbase/value.h"
#include "support/day.h"

#include <QDate>

#include <gtest/gtest.h>

using xbase::Date;
using xbase::Value;

TEST(Date, EmptyDateIsEarlierThanEveryDate)
{
    EXPECT_TRUE(Date().isEmpty());
    EXPECT_LT(Date(), Date::fromYmd(1, 1, 1));
    EXPECT_LT(Date(), Date::fromYmd(2000, 1, 1));
}

TEST(Date, JulianDayOfTheEpochMatchesTheIndexEncoding)
{
    EXPECT_EQ(Date::fromYmd(2000, 1, 1).julianDay(), 2451545);
}

TEST(Date, InvalidDayGivesTheEmptyDate)
{
    // 2023 is not a leap year, so 29 February is rejected; 2024 is, so the same day is kept.
    EXPECT_TRUE(Date::fromYmd(2023, 2, 29).isEmpty());
    EXPECT_FALSE(Date::fromYmd(2024, 2, 29).isEmpty());
    EXPECT_TRUE(Date::fromYmd(2024, 13, 1).isEmpty());
}

TEST(Date, ArithmeticAndParts)
{
    const Date d = Date::fromYmd(2026, 12, 14);
    // dayOfWeek numbers Monday as 1.
    EXPECT_EQ(d.dayOfWeek(), 1); // a Monday
    // From 14 December, 17 days reach the 31st and one more reaches 1 January.
    EXPECT_EQ(d.addDays(18), Date::fromYmd(2027, 1, 1));
    EXPECT_EQ(Date::fromYmd(2027, 1, 1).daysSince(d), 18);
    // Arithmetic on the empty date stays empty and never yields a real date.
    EXPECT_TRUE(Date().addDays(7).isEmpty());
    EXPECT_EQ(Date().year(), 0);
}

TEST(Date, TodayIsTheRunsDayAndMayBeFixedForAScope)
{
    // The test main fixes the day the run started on, so a run across midnight sees one day.
    const Date runDay = Date::today();
    EXPECT_EQ(runDay.julianDay(), qEnvironmentVariableIntValue("MURENO_TEST_RUN_DAY"));
    {
        // FixedToday holds today() at the given day only until the scope ends.
        const FixedToday fixed(day("05-03-2027"));
        EXPECT_EQ(Date::today(), Date::fromYmd(2027, 3, 5));
    }
    EXPECT_EQ(Date::today(), runDay);
    // The empty date gives the clock back.
    Date::fixToday(Date());
    // Reading the clock before and after brackets today(), so the check holds even if midnight
    // passes between the calls.
    const qint64 before = QDate::currentDate().toJulianDay();
    const qint64 clock = Date::today().julianDay();
    const qint64 after = QDate::currentDate().toJulianDay();
    // Restores the run's day so later tests still see the same today().
    Date::fixToday(runDay);
    EXPECT_GE(clock, before);
    EXPECT_LE(clock, after);
}

TEST(Value, EmptyValuesPerType)
{
    // Blank-only text counts as empty, as do zero, the empty date, false and an untyped value.
    EXPECT_TRUE(Value(QStringLiteral("   ")).isEmpty());
    EXPECT_TRUE(Value(0.0).isEmpty());
    EXPECT_TRUE(Value(Date()).isEmpty());
    EXPECT_TRUE(Value(false).isEmpty());
    EXPECT_TRUE(Value().isEmpty());
    EXPECT_FALSE(Value(QStringLiteral(" a")).isEmpty());
    EXPECT_EQ(Value::emptyOf(xbase::ValueType::Number), Value(0.0));
    // Reading a number as text gives the empty string, not a conversion.
    EXPECT_EQ(Value(12.5).text(), QString()); // wrong-type access gives the empty value
}

TEST(Value, TypeLetters)
{
    EXPECT_EQ(xbase::typeLetter(Value(QStringLiteral("a"))), "C");
    EXPECT_EQ(xbase::typeLetter(Value(1.5)), "N");
    EXPECT_EQ(xbase::typeLetter(Value(Date::fromYmd(2026, 12, 14))), "D");
    EXPECT_EQ(xbase::typeLetter(Value(true)), "L");
    EXPECT_EQ(xbase::typeLetter(Value()), "U");
}
