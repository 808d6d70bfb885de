/*
 * Converts between Date and the texts the program stores and shows: "yyyymmdd" for DTOS and STOD,
 * "dd-mm-yyyy" for DTOC and CTOD, and the Italian weekday and month names with the window's date
 * label. CTOD and readDateEntry both walk day, separator, month, separator and year with
 * readNumber, which moves a position owned by the caller over a bounded run of digits. Text that
 * cannot be read gives the empty date, never an error.
 */
#include "platform/xbase/dates.h"

#include <algorithm>
#include <array>

namespace xbase {

namespace {

const std::array<const char *, 7> kWeekdays = {
    "Lunedì", "Martedì", "Mercoledì", "Giovedì", "Venerdì", "Sabato", "Domenica",
};

const std::array<const char *, 12> kMonths = {
    "Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
    "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre",
};

// A typed year below 100 belongs to 2000-2099.
constexpr int kEpoch = 2000;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.');
}

// Reads 1..maxDigits digits at pos; -1 when there is none.
int readNumber(QStringView text, qsizetype &pos, int maxDigits)
{
    int value = 0;
    int count = 0;
    // The digit cap stops reading inside a longer run. For "123-4-26" the day reads "12", and the
    // '3' left where a separator must stand makes the text fail.
    while (pos < text.size() && isDigit(text[pos]) && count < maxDigits) {
        value = value * 10 + (text[pos].unicode() - '0');
        ++pos;
        ++count;
    }
    return count == 0 ? -1 : value;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString dtos(const Date &date)
{
    if (date.isEmpty())
        return QString(8, QLatin1Char(' '));
    // The year is zero-padded to four characters so that the text keeps eight characters and sorts
    // in date order.
    return QString::number(date.year()).rightJustified(4, QLatin1Char('0')) +
           twoDigits(date.month()) + twoDigits(date.day());
}

Date stod(QStringView text)
{
    // The eight blanks that dtos gives for the empty date fail the digit check and come back as
    // the empty date.
    if (text.size() != 8)
        return Date();
    for (const QChar c : text) {
        if (!isDigit(c))
            return Date();
    }
    const int year = text.left(4).toInt();
    const int month = text.mid(4, 2).toInt();
    const int day = text.mid(6, 2).toInt();
    // A well-formed text naming no real date, such as "20260231", becomes empty through fromYmd.
    return Date::fromYmd(year, month, day);
}

QString dtoc(const Date &date)
{
    if (date.isEmpty())
        return QStringLiteral("  -  -    ");
    return twoDigits(date.day()) + QLatin1Char('-') + twoDigits(date.month()) + QLatin1Char('-') +
           QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
}

Date ctod(QStringView text)
{
    // Only outer blanks are removed; a blank inside the text fails the separator or digit checks.
    const QStringView trimmed = text.trimmed();
    qsizetype pos = 0;
    const int day = readNumber(trimmed, pos, 2);
    // pos++ runs only after the bounds check, so it consumes exactly the separator just tested.
    // For "5/3/26" this gives day 5 and month 3, and the year 26 becomes 2026.
    if (day < 0 || pos >= trimmed.size() || !isSeparator(trimmed[pos++]))
        return Date();
    const int month = readNumber(trimmed, pos, 2);
    if (month < 0 || pos >= trimmed.size() || !isSeparator(trimmed[pos++]))
        return Date();
    const qsizetype yearStart = pos;
    int year = readNumber(trimmed, pos, 4);
    const qsizetype yearDigits = pos - yearStart;
    // Three digits are a year typed halfway, not the third century.
    if (year < 0 || yearDigits == 3 || pos != trimmed.size())
        return Date();
    // One or two year digits fall in 2000-2099: "7" gives 2007 and "26" gives 2026.
    if (year < 100)
        year += kEpoch;
    return Date::fromYmd(year, month, day);
}

DateEntry readDateEntry(QStringView text)
{
    // A text with no digits at all, such as the "  -  -    " of dtoc, counts as empty rather than
    // incomplete.
    if (std::none_of(text.begin(), text.end(), isDigit))
        return DateEntry::Empty;
    if (!ctod(text).isEmpty())
        return DateEntry::Valid;
    // Three parts of digits alone (a blank inside one is a digit missing), the year of one, two
    // or four digits: a date written in full that the calendar does not have.
    const QStringView trimmed = text.trimmed();
    qsizetype pos = 0;
    for (int part = 0; part < 3; ++part) {
        const qsizetype start = pos;
        // Only the number of digits matters here, so the value read is dropped and out-of-calendar
        // parts such as month 13 pass.
        readNumber(trimmed, pos, part == 2 ? 4 : 2);
        const qsizetype digits = pos - start;
        if (digits == 0 || (part == 2 && digits == 3))
            return DateEntry::Incomplete;
        if (part < 2 && (pos >= trimmed.size() || !isSeparator(trimmed[pos++])))
            return DateEntry::Incomplete;
    }
    // "31-02-2026" fails ctod but has all three parts and nothing after them, so it is Impossible.
    // "31-02-" has no year digits, so it is Incomplete.
    return pos == trimmed.size() ? DateEntry::Impossible : DateEntry::Incomplete;
}

QString weekdayName(int weekday)
{
    if (weekday < 1 || weekday > 7)
        return QString();
    // Weekday 1 (Monday) is index 0. The literals are read as UTF-8, which matters for the
    // accented names.
    return QString::fromUtf8(kWeekdays[weekday - 1]);
}

QString monthName(int month)
{
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf8(kMonths[month - 1]);
}

QString dateLabel(const Date &date)
{
    if (date.isEmpty())
        return QString();
    // The day is padded with a blank, not a zero, so the label reads "Lunedì,  5  …" for
    // single-digit days.
    return weekdayName(date.dayOfWeek()) + QStringLiteral(", ") +
           QString::number(date.day()).rightJustified(2, QLatin1Char(' ')) + QStringLiteral("  ") +
           monthName(date.month()) + QStringLiteral("  ") + QString::number(date.year());
}

} // namespace xbase
