/*
 * Lets a test start its own binary a second time as another workstation on the same data folder,
 * and talks with it through empty files in a temporary folder. The parent passes the role, data
 * folder, signals folder and joined arguments in environment variables, and runs only the disabled
 * test DISABLED_OtherWorkstation.Run. That test looks the role up in the registry filled by
 * OTHER_WORKSTATION_ROLE and runs it in the data folder. A signal is a file named after it, and
 * waiting polls until that file exists.
 */
#include "support/other_workstation.h"

#include "platform/table/work_area.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

namespace {

const char *const kRoleVariable = "MURENO_WORKSTATION_ROLE";
const char *const kFolderVariable = "MURENO_WORKSTATION_FOLDER";
const char *const kSignalsVariable = "MURENO_WORKSTATION_SIGNALS";
const char *const kArgumentsVariable = "MURENO_WORKSTATION_ARGUMENTS";
// All arguments travel in one environment variable joined by this character, so no argument may
// contain it.
const QChar kSeparator = QChar(0x1f);

std::map<QString, WorkstationRole> &roles()
{
    // A function-local static, so registrations made during static initialization of other files
    // find the map already built.
    static std::map<QString, WorkstationRole> registered;
    return registered;
}

// Creating or truncating the file is the whole signal; its contents are never read, and a failed
// open goes unreported.
void touch(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

// Waits for a file to appear. The other workstation lets its events run meanwhile (its windows
// keep painting); the test's side does not, so no timer of the test runs early.
bool waitForFile(const QString &path, int milliseconds, bool withEvents)
{
    QElapsedTimer timer;
    timer.start();
    // Checks at least once, then every 5 ms, and gives up once more than the given milliseconds
    // have passed.
    while (!QFile::exists(path)) {
        if (timer.elapsed() > milliseconds)
            return false;
        if (withEvents)
            QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

class ChildSide final : public WorkstationSide
{
public:
    QStringList arguments() const override
    {
        const QString joined = qEnvironmentVariable(kArgumentsVariable);
        // An empty variable gives no arguments, not one empty string; empty arguments in the
        // middle of a list still survive the split.
        return joined.isEmpty() ? QStringList() : joined.split(kSeparator);
    }
    void signal(const QString &name) override { touch(signalPath(name)); }
    void tell(const QString &text) override
    {
        // Each tell() overwrites the file, so told() returns only the last text.
        QFile file(signalPath(QStringLiteral("TOLD")));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }
    bool waitFor(const QString &name, int milliseconds) override
    {
        return waitForFile(signalPath(name), milliseconds, true);
    }

private:
    static QString signalPath(const QString &name)
    {
        return qEnvironmentVariable(kSignalsVariable) + QLatin1Char('/') + name;
    }
};

// The hold of a Hold, its fields passed as arguments.
QStringList holdArguments(const Hold &hold)
{
    // Six positional arguments in the order the hold role reads them as arguments[0] to [5]; an
    // empty string stands for an unset flag.
    return {hold.table,
            hold.exclusive ? QStringLiteral("exclusive") : QStringLiteral("shared"),
            QString::number(hold.record),
            hold.firstRecord ? QStringLiteral("first") : QString(),
            hold.appendLock ? QStringLiteral("append") : QString(),
            QString::number(hold.forMs)};
}

} // namespace

OTHER_WORKSTATION_ROLE(hold)
{
    const QStringList arguments = otherWorkstation().arguments();
    // A failed assertion here ends the role before ready(), so the parent's run() fails after
    // waiting for READY.
    ASSERT_EQ(arguments.size(), 6);
    table::WorkArea area;
    ASSERT_EQ(area.open(arguments[0], arguments[1] == QLatin1String("exclusive")),
              table::OpenResult::Opened);
    // Record 0 means no record lock: toUInt() gives 0 both for "0" and for text it cannot read.
    if (const std::uint32_t record = arguments[2].toUInt()) {
        ASSERT_TRUE(area.lockRecord(record));
    }
    if (arguments[3] == QLatin1String("first")) {
        area.goTop();
        ASSERT_TRUE(area.lockRecord());
    }
    if (arguments[4] == QLatin1String("append")) {
        ASSERT_TRUE(area.lockAppend());
    }
    // Signalled only after every lock is taken, so hold() in the test returns with the locks in
    // place.
    otherWorkstation().ready();
    const int forMs = arguments[5].toInt();
    // With forMs 0 the default 30 s wait for RELEASE applies; either way the role ends when the
    // wait runs out.
    if (forMs > 0)
        otherWorkstation().waitForRelease(forMs);
    else
        otherWorkstation().waitForRelease();
}

WorkstationSide &otherWorkstation()
{
    static ChildSide side;
    return side;
}

bool registerWorkstationRole(const char *name, WorkstationRole role)
{
    roles()[QString::fromLatin1(name)] = std::move(role);
    return true;
}

// The other workstation's own test, run only when a test starts this binary again for it.
TEST(DISABLED_OtherWorkstation, Run)
{
    const QString role = qEnvironmentVariable(kRoleVariable);
    const auto found = roles().find(role);
    ASSERT_NE(found, roles().end()) << "no workstation role " << role.toStdString();
    // The role runs in the data folder, so table names resolve there as they do for the test.
    QDir::setCurrent(qEnvironmentVariable(kFolderVariable));
    found->second();
}

OtherWorkstation::OtherWorkstation(QString folder) : m_folder(std::move(folder)) {}

OtherWorkstation::~OtherWorkstation()
{
    if (!running())
        return;
    release();
    if (!m_process->waitForFinished(10000))
        kill();
}

bool OtherWorkstation::hold(const Hold &hold)
{
    return run(QStringLiteral("hold"), holdArguments(hold));
}

bool OtherWorkstation::run(const QString &role, const QStringList &arguments, bool waitReady)
{
    EXPECT_TRUE(m_signals.isValid());
    if (running()) {
        ADD_FAILURE() << "the other workstation is still running";
        return false;
    }
    // Signals of an earlier run are gone.
    QDir signalFolder(m_signals.path());
    // Leftover files would make a READY or RELEASE from an earlier run count at once.
    for (const QString &name : signalFolder.entryList(QDir::Files))
        signalFolder.remove(name);
    m_process = std::make_unique<QProcess>();
    // Merged channels let output() show stdout and stderr together in failure messages.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kRoleVariable, role);
    environment.insert(kFolderVariable, m_folder);
    environment.insert(kSignalsVariable, m_signals.path());
    environment.insert(kArgumentsVariable, arguments.join(kSeparator));
    m_process->setProcessEnvironment(environment);
    // Starts this same executable; the filter picks only the role test, and the second flag lets
    // the disabled test run.
    m_process->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=DISABLED_OtherWorkstation.Run"),
                      QStringLiteral("--gtest_also_run_disabled_tests")});
    if (!m_process->waitForStarted()) {
        ADD_FAILURE() << "the other workstation did not start";
        return false;
    }
    if (waitReady && !waitFor(QStringLiteral("READY"))) {
        ADD_FAILURE() << "the other workstation (" << role.toStdString()
                      << ") was not ready: " << output().toStdString();
        return false;
    }
    return true;
}

void OtherWorkstation::signal(const QString &name)
{
    touch(m_signals.filePath(name));
}

bool OtherWorkstation::waitFor(const QString &name, int milliseconds)
{
    // No event processing on the test's side, so none of the test's timers fire during the wait.
    return waitForFile(m_signals.filePath(name), milliseconds, false);
}

QString OtherWorkstation::told() const
{
    QFile file(m_signals.filePath(QStringLiteral("TOLD")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void OtherWorkstation::release()
{
    signal(QStringLiteral("RELEASE"));
}

bool OtherWorkstation::finish(int milliseconds)
{
    if (!m_process)
        return false;
    release();
    // A process already ended skips the wait, yet its exit status and code are still checked.
    if (running() && !m_process->waitForFinished(milliseconds)) {
        ADD_FAILURE() << "the other workstation did not end";
        kill();
        return false;
    }
    EXPECT_EQ(m_process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process->exitCode(), 0) << output().toStdString();
    return m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
}

void OtherWorkstation::kill()
{
    if (!running())
        return;
    m_process->kill();
    m_process->waitForFinished();
}

bool OtherWorkstation::running() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

QString OtherWorkstation::output()
{
    // readAll() drains what was read so far, so a later call returns only newer output.
    return m_process ? QString::fromUtf8(m_process->readAll()) : QString();
}
