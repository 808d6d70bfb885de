#include "platform/table/work_area.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

// The other workstation of the stock tests, started by StockTest::startOtherWorkstation: holds
// a record lock or a whole table until the test lets it go.
TEST(DISABLED_StockChild, Hold)
{
    const QString folder = qEnvironmentVariable("MURENO_STOCK_CHILD_FOLDER");
    const QString role = qEnvironmentVariable("MURENO_STOCK_CHILD_ROLE");
    QDir::setCurrent(folder);
    table::WorkArea area;
    const bool exclusive = role == QLatin1String("exclusive");
    ASSERT_EQ(area.open(qEnvironmentVariable("MURENO_STOCK_CHILD_TABLE"), exclusive),
              table::OpenResult::Opened);
    if (role == QLatin1String("lock"))
        ASSERT_TRUE(area.lockRecord(qEnvironmentVariableIntValue("MURENO_STOCK_CHILD_RECORD")));
    QFile(folder + QStringLiteral("/READY")).open(QIODevice::WriteOnly);
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(folder + QStringLiteral("/RELEASE")) && timer.elapsed() < 30000)
        QThread::msleep(5);
}
