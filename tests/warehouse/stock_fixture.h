/*
 * Shared helpers for the stock tests: day builds dates, Counters holds an article's counters with
 * a field-by-field ==, PrintTo lets gtest print them when a comparison fails, and countersOf and
 * valuesOf convert between Counters and a record's fields. StockTest builds on DataFolderTest:
 * SetUp creates and reindexes the archives, addArticle writes an article record from a Counters
 * value, and article reads one back by code, so tests seed with one and check with the other.
 */
#pragma once

#include "framework/open_table.h"
#include "platform/gui/meter.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/date.h"
#include "setup/crea_db.h"
#include "setup/indici.h"
#include "support/data_folder.h"
#include "support/modal_answerer.h"
#include "support/other_workstation.h"
#include "support/qt_print.h"


#include <map>

inline xbase::Date day(int year, int month, int dayOfMonth)
{
    return xbase::Date::fromYmd(year, month, dayOfMonth);
}

// The eleven stock counters of one article, as read back from its record.
struct Counters
{
    double PRCOS = 0, MEDCOS = 0, IMPCOS = 0;
    double INIQT = 0, CARQT = 0, SCAQT = 0;
    double INICOL = 0, CARCOL = 0, SCACOL = 0;
    xbase::Date ULTCAR, ULTSCA;
    friend bool operator==(const Counters &, const Counters &) = default;
};

// Dates print as day-month-year with two-digit day and month, or as - when empty.
inline void PrintTo(const Counters &c, std::ostream *out)
{
    auto date = [](const xbase::Date &d) {
        return d.isEmpty() ? std::string("-")
                           : QStringLiteral("%1-%2-%3")
                                 .arg(d.day(), 2, 10, QLatin1Char('0'))
                                 .arg(d.month(), 2, 10, QLatin1Char('0'))
                                 .arg(d.year())
                                 .toStdString();
    };
    *out << "{PRCOS " << c.PRCOS << ", MEDCOS " << c.MEDCOS << ", IMPCOS " << c.IMPCOS
         << ", INIQT " << c.INIQT << ", CARQT " << c.CARQT << ", SCAQT " << c.SCAQT << ", INICOL "
         << c.INICOL << ", CARCOL " << c.CARCOL << ", SCACOL " << c.SCACOL << ", ULTCAR "
         << date(c.ULTCAR) << ", ULTSCA " << date(c.ULTSCA) << "}";
}

// Reads the record the area is on; the caller must position it first.
inline Counters countersOf(const table::WorkArea &area)
{
    Counters c;
    c.PRCOS = area.value(u"PRCOS").number();
    c.MEDCOS = area.value(u"MEDCOS").number();
    c.IMPCOS = area.value(u"IMPCOS").number();
    c.INIQT = area.value(u"INIQT").number();
    c.CARQT = area.value(u"CARQT").number();
    c.SCAQT = area.value(u"SCAQT").number();
    c.INICOL = area.value(u"INICOL").number();
    c.CARCOL = area.value(u"CARCOL").number();
    c.SCACOL = area.value(u"SCACOL").number();
    c.ULTCAR = area.value(u"ULTCAR").date();
    c.ULTSCA = area.value(u"ULTSCA").date();
    return c;
}

inline std::map<QString, xbase::Value> valuesOf(const Counters &c)
{
    return {{"PRCOS", c.PRCOS},   {"MEDCOS", c.MEDCOS}, {"IMPCOS", c.IMPCOS},
            {"INIQT", c.INIQT},   {"CARQT", c.CARQT},   {"SCAQT", c.SCAQT},
            {"INICOL", c.INICOL}, {"CARCOL", c.CARCOL}, {"SCACOL", c.SCACOL},
            {"ULTCAR", c.ULTCAR}, {"ULTSCA", c.ULTSCA}};
}

// A data folder with the article table and the five movement tables, empty and indexed; another
// workstation can hold a table or a record of it.
class StockTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        gui::MeterLabel label;
        gui::Meter meter;
        // Each prefix gets its archive created and then rebuilt, with a throwaway meter and label
        // for the progress display.
        for (const char *prefix : {"ART", "RIM", "CAR", "PRO", "RET", "SCA"}) {
            setup::createArchive(prefix);
            setup::rebuildArchive(prefix, label, meter);
        }
    }

    void TearDown() override
    {
        // Closes every open work area before the base TearDown runs.
        table::workAreas().closeAll();
        DataFolderTest::TearDown();
    }

    // The description is ARTICOLO followed by the code, so A1 gets ARTICOLO A1; deleted is passed
    // through to addRecord.
    void addArticle(const QString &code, const Counters &counters = {}, bool deleted = false)
    {
        std::map<QString, xbase::Value> values = valuesOf(counters);
        values["CODART"] = code;
        values["DESART"] = QStringLiteral("ARTICOLO ") + code;
        addRecord("ARTICOLI", values, deleted);
    }

    // The counters of the article of this code (stored code, trimmed); fails when missing.
    Counters article(const QString &code, const QString &table = QStringLiteral("ARTICOLI"))
    {
        table::WorkArea area;
        EXPECT_EQ(area.open(table, false), table::OpenResult::Opened);
        // Scans in the table's current order; the first record whose trimmed code matches is
        // returned.
        for (area.goTop(); !area.eof(); area.skip(1)) {
            if (area.value(u"CODART").text().trimmed() == code)
                return countersOf(area);
        }
        // A miss records a failure but still returns all-zero Counters, so the test carries on.
        ADD_FAILURE() << "no article " << code.toStdString();
        return {};
    }

    // Opened on this test's folder, for tests that need a table or a record held by another
    // process.
    OtherWorkstation secondWorkstation{folder()};
};
