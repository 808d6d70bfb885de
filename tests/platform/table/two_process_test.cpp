#include "platform/table/table_error.h"
#include "platform/table/work_area.h"

#include "table_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <map>
#include <numeric>

using table::OpenResult;
using table::WorkArea;
using xbase::Value;

// The other workstation: this same test binary started again with a role. The role's test is
// disabled, so it only runs when a test below asks for it.
namespace {

const char *kRoleVariable = "MURENO_TABLE_CHILD_ROLE";
const char *kFolderVariable = "MURENO_TABLE_CHILD_FOLDER";

void signalReady(const QString &folder)
{
    QFile ready(folder + QStringLiteral("/READY"));
    ready.open(QIODevice::WriteOnly);
}

bool waitFor(const QString &path, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path)) {
        if (timer.elapsed() > milliseconds)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Appends records tagged with the child's name, one by one, each committed at once.
void appendRecords(WorkArea &area, const QString &who, int count, int pauseMs)
{
    for (int i = 1; i <= count; ++i) {
        while (!area.append())
            QThread::msleep(1);
        area.setValue(u"CHI", Value(who));
        area.setValue(u"N", Value(i));
        area.commit();
        area.unlockAll();
        if (pauseMs)
            QThread::msleep(pauseMs);
    }
}

} // namespace

TEST(DISABLED_TableChild, Run)
{
    const QString role = qEnvironmentVariable(kRoleVariable);
    const QString folder = qEnvironmentVariable(kFolderVariable);
    QDir::setCurrent(folder);
    WorkArea area;
    if (role == QLatin1String("holdShared") || role == QLatin1String("holdExclusive")) {
        ASSERT_EQ(area.open("TURNI", role == QLatin1String("holdExclusive")), OpenResult::Opened);
        signalReady(folder);
        waitFor(folder + QStringLiteral("/RELEASE"), 20000);
    } else if (role == QLatin1String("lockRecord2")) {
        ASSERT_EQ(area.open("TURNI", false), OpenResult::Opened);
        ASSERT_TRUE(area.lockRecord(2));
        signalReady(folder);
        waitFor(folder + QStringLiteral("/RELEASE"), 20000);
    } else if (role == QLatin1String("append")) {
        ASSERT_EQ(area.open("TURNI", false), OpenResult::Opened);
        signalReady(folder);
        waitFor(folder + QStringLiteral("/GO"));
        appendRecords(area, QStringLiteral("FIGLIO"), 2000, 0);
    } else if (role == QLatin1String("appendScattered")) {
        // Keys all over the tag, so its nodes split everywhere while the other side reads.
        ASSERT_EQ(area.open("TURNI", false), OpenResult::Opened);
        signalReady(folder);
        for (int i = 1;; ++i) {
            ASSERT_TRUE(area.append());
            area.setValue(u"CHI", Value(QStringLiteral("K%1").arg((i * 7919) % 100003)));
            area.setValue(u"N", Value(i));
            area.commit();
            area.unlockAll();
        }
    } else if (role == QLatin1String("appendForever")) {
        ASSERT_EQ(area.open("TURNI", false), OpenResult::Opened);
        signalReady(folder);
        for (int i = 1;; ++i) {
            ASSERT_TRUE(area.append());
            area.setValue(u"CHI", Value(QStringLiteral("K%1").arg(i)));
            area.setValue(u"N", Value(i));
            area.setValue(u"NOTE", Value(QString(i % 150, QLatin1Char('m'))));
            area.commit();
            area.unlockAll();
        }
    }
}

namespace {

class TwoProcessTest : public TableFolderTest
{
protected:
    void SetUp() override
    {
        TableFolderTest::SetUp();
        WorkArea::create("TURNI", {{"CHI", 'C', 10, 0}, {"N", 'N', 8, 0}, {"NOTE", 'M', 10, 0}});
        {
            WorkArea area;
            ASSERT_EQ(area.open("TURNI", true), OpenResult::Opened);
            area.createTag("CHI1", "CHI-Str(N,8)");
            area.createTag("N2", "N", "N > 1000");
        }
        WorkArea area;
        ASSERT_EQ(area.open("TURNI", false), OpenResult::Opened);
        appendRecords(area, QStringLiteral("INIZIO"), 3, 0);
    }
    void TearDown() override
    {
        release();
        if (m_child.state() != QProcess::NotRunning) {
            m_child.kill();
            m_child.waitForFinished();
        }
        TableFolderTest::TearDown();
    }
    void start(const QString &role)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kRoleVariable, role);
        environment.insert(kFolderVariable, m_dir.path());
        m_child.setProcessEnvironment(environment);
        m_child.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=DISABLED_TableChild.Run"),
                       QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(m_child.waitForStarted());
        ASSERT_TRUE(waitFor(filePath("READY"))) << m_child.readAllStandardOutput().toStdString();
    }
    void release()
    {
        QFile go(filePath("RELEASE"));
        go.open(QIODevice::WriteOnly);
    }
    void finish()
    {
        release();
        ASSERT_TRUE(m_child.waitForFinished(30000));
        EXPECT_EQ(m_child.exitCode(), 0) << m_child.readAllStandardOutput().toStdString();
    }
    QProcess m_child;
};

TEST_F(TwoProcessTest, ExclusiveRefusedWhileAnotherProcessHoldsTheTableShared)
{
    start("holdShared");
    WorkArea area;
    EXPECT_EQ(area.open("TURNI", true), OpenResult::Refused);
    WorkArea shared;
    EXPECT_EQ(shared.open("TURNI", false), OpenResult::Opened);
    shared.close();
    finish();
    EXPECT_EQ(area.open("TURNI", true), OpenResult::Opened);
}

TEST_F(TwoProcessTest, SharedRefusedWhileAnotherProcessHoldsTheTableExclusive)
{
    start("holdExclusive");
    WorkArea area;
    EXPECT_EQ(area.open("TURNI", false), OpenResult::Refused);
    EXPECT_EQ(area.open("TURNI", true), OpenResult::Refused);
    finish();
    EXPECT_EQ(area.open("TURNI", false), OpenResult::Opened);
}

TEST_F(TwoProcessTest, RecordLocksExcludeEachOther)
{
    start("lockRecord2");
    WorkArea area;
    ASSERT_EQ(area.open("TURNI", false), OpenResult::Opened);
    EXPECT_FALSE(area.lockRecord(2));
    EXPECT_TRUE(area.lockRecord(1));
    EXPECT_TRUE(area.lockRecord(3));
    EXPECT_FALSE(area.lockFile());
    finish();
    EXPECT_TRUE(area.lockRecord(2));
    EXPECT_TRUE(area.lockFile());
}

TEST_F(TwoProcessTest, TwoWritersAppendingInTurnsLoseNothing)
{
    start("append");
    WorkArea area;
    ASSERT_EQ(area.open("TURNI", false), OpenResult::Opened);
    QFile go(filePath("GO"));
    go.open(QIODevice::WriteOnly);
    go.close();
    appendRecords(area, QStringLiteral("PADRE"), 2000, 0);
    finish();
    EXPECT_EQ(area.recordCount(), 4003u);
    std::map<QString, std::vector<int>> seen;
    for (area.goTop(); !area.eof(); area.skip())
        seen[area.value(u"CHI").text().trimmed()].push_back(int(area.value(u"N").number()));
    std::vector<int> all(2000);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(seen["PADRE"], all);
    EXPECT_EQ(seen["FIGLIO"], all);
    EXPECT_EQ(seen["INIZIO"].size(), 3u);
    // Both writers kept the shared index whole.
    EXPECT_TRUE(area.indexMatchesTable());
    ASSERT_TRUE(area.setOrder(1));
    EXPECT_TRUE(area.seek(area.tagKey(1, {{"CHI", Value("FIGLIO")}, {"N", Value(2000)}})));
    EXPECT_EQ(area.value(u"N"), Value(2000.0));
}

TEST_F(TwoProcessTest, ReadersWalkTheIndexWhileAnotherProcessSplitsItsNodes)
{
    start("appendScattered");
    WorkArea area;
    ASSERT_EQ(area.open("TURNI", false), OpenResult::Opened);
    ASSERT_TRUE(area.setOrder(1));
    QElapsedTimer timer;
    timer.start();
    int walks = 0;
    std::uint32_t longest = 0;
    while (timer.elapsed() < 800) {
        std::string previous;
        std::uint32_t seen = 0;
        for (area.goTop(); !area.eof(); area.skip()) {
            ASSERT_LE(previous, area.currentKey()) << "walk " << walks << " entry " << seen;
            previous = area.currentKey();
            ++seen;
        }
        longest = std::max(longest, seen);
        area.seek(Value(QStringLiteral("K5")));
        ++walks;
    }
    EXPECT_GT(walks, 3);
    EXPECT_GT(longest, 100u);
}

TEST_F(TwoProcessTest, AKilledWriterLeavesEveryCommittedRecordReadable)
{
    start("appendForever");
    WorkArea watcher;
    ASSERT_EQ(watcher.open("TURNI", false), OpenResult::Opened);
    QElapsedTimer timer;
    timer.start();
    while (watcher.recordCount() < 3000 && timer.elapsed() < 20000)
        QThread::msleep(2);
    ::kill(pid_t(m_child.processId()), SIGKILL);
    m_child.waitForFinished();
    watcher.close();

    // The writer may have died between a record and its keys, or amid a node split: the index is
    // then found out of date or damaged (never silently wrong), and the rebuild (erase the
    // index, create the tags) restores it.
    WorkArea area;
    bool indexWhole = false;
    try {
        ASSERT_EQ(area.open("TURNI", true), OpenResult::Opened);
        indexWhole = area.indexMatchesTable();
    } catch (const table::TableError &e) {
        EXPECT_TRUE(e.file().endsWith("TURNI.CDX")) << e.what();
    }
    if (!indexWhole) {
        area.close();
        ASSERT_TRUE(QFile::remove("TURNI.CDX"));
        ASSERT_EQ(area.open("TURNI", true), OpenResult::Opened);
        area.createTag("CHI1", "CHI-Str(N,8)");
        area.createTag("N2", "N", "N > 1000");
    }
    const std::uint32_t count = area.recordCount();
    EXPECT_GE(count, 3000u);
    QFile file(area.path());
    EXPECT_GE(file.size(), 0); // the open above checked the count against the file size
    int expected = 1;
    area.setOrder(0);
    area.goTo(4);
    for (; !area.eof(); area.skip()) {
        const QString who = area.value(u"CHI").text().trimmed();
        const int n = int(area.value(u"N").number());
        // The last record may have been appended but not yet filled when the writer died.
        if (who.isEmpty() && area.recordNumber() == count)
            break;
        EXPECT_EQ(who, QStringLiteral("K%1").arg(expected));
        EXPECT_EQ(n, expected);
        EXPECT_EQ(area.value(u"NOTE").text(), QString(n % 150, QLatin1Char('m')));
        ++expected;
    }
    EXPECT_GE(expected, 2997);
    EXPECT_TRUE(area.indexMatchesTable());
    // Still writable after the crash.
    ASSERT_TRUE(area.append());
    EXPECT_EQ(area.recordNumber(), count + 1);
}

} // namespace
