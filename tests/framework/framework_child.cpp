#include "platform/table/os_file.h"
#include "platform/table/table_locks.h"
#include "platform/table/work_area.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "support/other_workstation.h"

#include <gtest/gtest.h>

#include <memory>

// The other workstation of the framework tests: started by RegisterFixture::startChild (support/other_workstation.h), it
// holds a lock on the test register (a record, or the append lock) until told to let go.
TEST(DISABLED_FrameworkChild, Run)
{
    const QString role = qEnvironmentVariable("MURENO_FRAMEWORK_CHILD_ROLE");
    const QString folder = qEnvironmentVariable("MURENO_FRAMEWORK_CHILD_FOLDER");
    QDir::setCurrent(folder);
    table::WorkArea area;
    ASSERT_EQ(area.open(QStringLiteral("VOCI"), false), table::OpenResult::Opened);
    if (role == QLatin1String("lockRecord2"))
        ASSERT_TRUE(area.lockRecord(2));
    // Holds the append lock as another workstation does in the middle of its append.
    table::OsFile file;
    std::unique_ptr<table::TableLocks> appendLock;
    // "holdAppendOneSecond" lets go by itself after a second.
    if (role.startsWith(QLatin1String("holdAppend"))) {
        ASSERT_TRUE(
            file.open(folder + QStringLiteral("/VOCI.DBF"), table::OsFile::Mode::ReadWrite));
        appendLock = std::make_unique<table::TableLocks>(file);
        ASSERT_TRUE(appendLock->lockAppend());
    }
    if (role == QLatin1String("holdAppendOneSecond")) {
        QFile(folder + QStringLiteral("/READY")).open(QIODevice::WriteOnly);
        QThread::msleep(1000);
        return;
    }
    OtherWorkstation::childHold(folder);
}
