#include "platform/table/work_area.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

// The other workstation of the framework tests: started by RegisterFixture::startChild, it
// holds a lock on the test register until told to let go.
TEST(DISABLED_ShellChild, Run)
{
    const QString role = qEnvironmentVariable("MURENO_SHELL_CHILD_ROLE");
    const QString folder = qEnvironmentVariable("MURENO_SHELL_CHILD_FOLDER");
    QDir::setCurrent(folder);
    table::WorkArea area;
    ASSERT_EQ(area.open(QStringLiteral("VOCI"), false), table::OpenResult::Opened);
    if (role == QLatin1String("lockRecord2"))
        ASSERT_TRUE(area.lockRecord(2));
    else if (role == QLatin1String("lockFile"))
        ASSERT_TRUE(area.lockFile());
    QFile ready(folder + QStringLiteral("/READY"));
    ready.open(QIODevice::WriteOnly);
    ready.close();
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(folder + QStringLiteral("/RELEASE")) && timer.elapsed() < 30000)
        QThread::msleep(5);
}
