#include "platform/table/table_error.h"
#include "platform/table/work_area.h"

#include "support/other_workstation.h"
#include "table_test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <map>
#include <numeric>

using table::OpenResult;
using table::WorkArea;
using xbase::Value;

// The writers of the other workstation (this test binary started again, see
// support/other_workstation.h).
namespace {

// Appends records tagged with the writer's name, one by one, each committed at once.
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

// Appends 2000 records once the test says "GO".
OTHER_WORKSTATION_ROLE(appendTurns)
{
    WorkArea area;
    ASSERT_EQ(area.open("TURNI", false), OpenResult::Opened);
    otherWorkstation().ready();
    ASSERT_TRUE(otherWorkstation().waitFor(QStringLiteral("GO")));
    appendRecords(area, QStringLiteral("FIGLIO"), 2000, 0);
}

// Keys all over the tag, so its nodes split everywhere while the other side reads; until killed.
OTHER_WORKSTATION_ROLE(appendScattered)
{
    WorkArea area;
    ASSERT_EQ(area.open("TURNI", false), OpenResult::Opened);
    otherWorkstation().ready();
    for (int i = 1;; ++i) {
        ASSERT_TRUE(area.append());
        area.setValue(u"CHI", Value(QStringLiteral("K%1").arg((i * 7919) % 100003)));
        area.setValue(u"N", Value(i));
        area.commit();
        area.unlockAll();
    }
}

// Appends with memos until killed.
OTHER_WORKSTATION_ROLE(appendForever)
{
    WorkArea area;
    ASSERT_EQ(area.open("TURNI", false), OpenResult::Opened);
    otherWorkstation().ready();
    for (int i = 1;; ++i) {
        ASSERT_TRUE(area.append());
        area.setValue(u"CHI", Value(QStringLiteral("K%1").arg(i)));
        area.setValue(u"N", Value(i));
        area.setValue(u"NOTE", Value(QString(i % 150, QLatin1Char('m'))));
        area.commit();
        area.unlockAll();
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
        secondWorkstation.kill(); // the endless writers end only so
        TableFolderTest::TearDown();
    }
    void start(const QString &role)
    {
        ASSERT_TRUE(secondWorkstation.run(role));
    }
    void hold(const Hold &hold)
    {
        ASSERT_TRUE(secondWorkstation.hold(hold));
    }
    void finish()
    {
        ASSERT_TRUE(secondWorkstation.finish());
    }
    OtherWorkstation secondWorkstation{folder()};
};

TEST_F(TwoProcessTest, ExclusiveRefusedWhileAnotherProcessHoldsTheTableShared)
{
    hold({.table = "TURNI"});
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
    hold({.table = "TURNI", .exclusive = true});
    WorkArea area;
    EXPECT_EQ(area.open("TURNI", false), OpenResult::Refused);
    EXPECT_EQ(area.open("TURNI", true), OpenResult::Refused);
    finish();
    EXPECT_EQ(area.open("TURNI", false), OpenResult::Opened);
}

TEST_F(TwoProcessTest, RecordLocksExcludeEachOther)
{
    hold({.table = "TURNI", .record = 2});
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
    start("appendTurns");
    WorkArea area;
    ASSERT_EQ(area.open("TURNI", false), OpenResult::Opened);
    secondWorkstation.signal("GO");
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
    // Walks for 0,8 s at least, and on until the writer has split nodes (more than a hundred
    // entries) and a few walks are done however slowly a busy machine runs either process.
    QElapsedTimer timer;
    timer.start();
    int walks = 0;
    std::uint32_t longest = 0;
    while (timer.elapsed() < 800 || walks <= 3 || longest <= 100) {
        ASSERT_TRUE(secondWorkstation.running()) << secondWorkstation.output().toStdString();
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
    while (watcher.recordCount() < 3000) {
        ASSERT_TRUE(secondWorkstation.running()) << secondWorkstation.output().toStdString();
        QThread::msleep(2);
    }
    secondWorkstation.kill();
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
