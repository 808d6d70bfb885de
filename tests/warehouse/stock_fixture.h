#pragma once

#include "framework/open_table.h"
#include "platform/gui/meter.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/date.h"
#include "setup/crea_db.h"
#include "setup/indici.h"
#include "setup/setup_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <map>
#include <memory>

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

// A data folder with the article table and the five movement tables, empty and indexed.
class StockTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        gui::MeterLabel label;
        gui::Meter meter;
        for (const char *prefix : {"ART", "RIM", "CAR", "PRO", "RET", "SCA"}) {
            setup::createArchive(prefix);
            setup::rebuildArchive(prefix, label, meter);
        }
    }

    void TearDown() override
    {
        table::workAreas().closeAll();
        if (m_child && m_child->state() != QProcess::NotRunning) {
            QFile(path("RELEASE")).open(QIODevice::WriteOnly);
            m_child->waitForFinished(10000);
        }
        DataFolderTest::TearDown();
    }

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
        for (area.goTop(); !area.eof(); area.skip(1)) {
            if (area.value(u"CODART").text().trimmed() == code)
                return countersOf(area);
        }
        ADD_FAILURE() << "no article " << code.toStdString();
        return {};
    }

    // Starts the other workstation: role "lock" holds the record of the article numbered
    // record in ARTICOLI, "exclusive" holds table exclusive. Returns when it holds it.
    void startOtherWorkstation(const QString &role, const QString &table, std::uint32_t record = 0)
    {
        m_child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MURENO_STOCK_CHILD_ROLE", role);
        environment.insert("MURENO_STOCK_CHILD_TABLE", table);
        environment.insert("MURENO_STOCK_CHILD_RECORD", QString::number(record));
        environment.insert("MURENO_STOCK_CHILD_FOLDER", folder());
        m_child->setProcessEnvironment(environment);
        m_child->start(QCoreApplication::applicationFilePath(),
                       {"--gtest_filter=DISABLED_StockChild.Hold",
                        "--gtest_also_run_disabled_tests"});
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(path("READY")) && timer.elapsed() < 15000)
            QThread::msleep(5);
        ASSERT_TRUE(QFile::exists(path("READY")));
    }

    std::unique_ptr<QProcess> m_child;
};
