// Navigation in an index order of a shared table runs from the pages and records already read
// while nothing has changed (no lock, no read); a commit by another opening is still seen by the
// reader's next command, and one made while a command runs sends that command back to its start.

#include "platform/table/os_file.h"
#include "platform/table/table_index.h"
#include "platform/table/work_area.h"

#include "table_test_support.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

using table::IoFaults;
using table::OpenResult;
using table::OsFile;
using table::WorkArea;
using xbase::Value;

namespace {

class CountReads final : public IoFaults
{
public:
    std::int64_t beforeRead(const QString &path, std::int64_t, std::int64_t size) override
    {
        ++reads;
        tableReads += path.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive);
        return size;
    }
    int reads = 0;
    int tableReads = 0; // of the DBF file
};

class CountingReads
{
public:
    explicit CountingReads(CountReads &counter) { OsFile::setFaults(&counter); }
    ~CountingReads() { OsFile::setFaults(nullptr); }
};

class NavigationFromMemoryTest : public TableFolderTest
{
protected:
    // CODES: CODICE C 6 ("K0001".. in record order), DESCR C 93 (100-byte records, so that 1000
    // of them span several blocks read ahead); tag CODICE1.
    void SetUp() override
    {
        TableFolderTest::SetUp();
        WorkArea::create("CODES", {{"CODICE", 'C', 6, 0}, {"DESCR", 'C', 93, 0}});
        WorkArea area;
        ASSERT_EQ(area.open("CODES", true), OpenResult::Opened);
        for (int i = 1; i <= kRecords; ++i) {
            ASSERT_TRUE(area.append());
            char code[8];
            std::snprintf(code, sizeof code, "K%04d", i);
            ASSERT_TRUE(area.setValue(u"CODICE", Value(QString::fromLatin1(code))));
        }
        area.createTag("CODICE1", "CODICE");
        area.close();
        OsFile cdx;
        ASSERT_TRUE(cdx.open(QStringLiteral("CODES.CDX"), OsFile::Mode::ReadOnly));
        m_local = cdx.mapStart(512) != nullptr;
    }

    static void deleteRecord(WorkArea &writer, std::uint32_t record)
    {
        writer.goTo(record);
        ASSERT_TRUE(writer.lockRecord());
        writer.markDeleted();
        writer.unlockAll();
    }

    static constexpr int kRecords = 1000;
    bool m_local = false;
};

TEST_F(NavigationFromMemoryTest, StepsReadNothingUntilAnotherOpeningCommits)
{
    if (!m_local)
        GTEST_SKIP() << "the data folder is not on a local file system: every command locks";
    WorkArea reader, writer;
    ASSERT_EQ(reader.open("CODES", false), OpenResult::Opened);
    ASSERT_EQ(writer.open("CODES", false), OpenResult::Opened);
    ASSERT_EQ(reader.order(), 1);
    reader.skip(2); // record 3, its leaf and block read
    CountReads counter;
    {
        const CountingReads counting(counter);
        for (int i = 0; i < 20; ++i)
            reader.skip();
        reader.skip(-2);
    }
    EXPECT_EQ(reader.recordNumber(), 21u);
    EXPECT_EQ(counter.reads, 0) << "no lock, no read: the change counter stands";

    deleteRecord(writer, 22);
    {
        const CountingReads counting(counter);
        reader.skip();
    }
    EXPECT_EQ(reader.recordNumber(), 23u) << "the deletion is seen by the very next step";
    EXPECT_GT(counter.reads, 0);

    counter.reads = 0;
    {
        const CountingReads counting(counter);
        reader.skip(5);
    }
    EXPECT_EQ(reader.recordNumber(), 28u);
    EXPECT_EQ(counter.reads, 0) << "read again once, then from memory";
}

TEST_F(NavigationFromMemoryTest, ACommitWhileACommandRunsStartsItAgainUnderTheLock)
{
    if (!m_local)
        GTEST_SKIP() << "the data folder is not on a local file system: every command locks";
    WorkArea reader, writer;
    ASSERT_EQ(reader.open("CODES", false), OpenResult::Opened);
    ASSERT_EQ(writer.open("CODES", false), OpenResult::Opened);
    reader.skip(); // record 2; records 1..163 are read ahead
    ASSERT_EQ(reader.recordNumber(), 2u);

    // The filter commits a deletion from the other opening while the reader's next step, begun
    // from memory, passes record 100; the step then needs records past the block.
    int trigger = 0;
    bool written = false;
    reader.setFilter([&](const WorkArea &area) {
        const std::uint32_t record = area.recordNumber();
        if (record == 100) {
            ++trigger;
            if (!written) {
                written = true;
                // A reader holding the lock would make the writer wait for ever: fail instead.
                OsFile probe;
                EXPECT_TRUE(probe.open(QStringLiteral("CODES.CDX"), OsFile::Mode::ReadWrite));
                if (!probe.tryLock(table::TableIndex::kUpdateLockByte, 1,
                                   OsFile::LockKind::Exclusive)) {
                    ADD_FAILURE() << "the step runs under the lock";
                    return false;
                }
                probe.unlock(table::TableIndex::kUpdateLockByte, 1);
                deleteRecord(writer, 600);
            }
        }
        return record == 2 || record >= 600;
    });
    reader.skip();
    EXPECT_EQ(reader.recordNumber(), 601u) << "the step ends where the committed table says";
    EXPECT_FALSE(reader.eof());
    EXPECT_EQ(reader.value(u"CODICE").text().trimmed(), QStringLiteral("K0601"));
    EXPECT_EQ(trigger, 2) << "begun from memory, then started again under the lock";

    reader.skip(-1);
    EXPECT_EQ(reader.recordNumber(), 2u);
}

TEST_F(NavigationFromMemoryTest, TheChangeStampMovesWithEveryWriteOfAnyOpeningAndCostsNoRead)
{
    WorkArea reader, writer;
    ASSERT_EQ(reader.open("CODES", false), OpenResult::Opened);
    ASSERT_EQ(writer.open("CODES", false), OpenResult::Opened);
    const std::optional<std::uint32_t> start = reader.changeStamp();
    ASSERT_TRUE(start);

    CountReads counter;
    {
        const CountingReads counting(counter);
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(reader.changeStamp(), start);
        }
    }
    if (m_local) {
        EXPECT_EQ(counter.reads, 0) << "the mapped header tells, without a system call";
    }
    reader.skip(30);
    writer.goTo(500);
    EXPECT_EQ(reader.changeStamp(), start) << "reading moves nothing";

    // A change that leaves every key as it was, an append and a deletion: each moves it.
    std::optional<std::uint32_t> last = start;
    const auto moved = [&] {
        const std::optional<std::uint32_t> now = reader.changeStamp();
        const bool differs = now && now != last;
        last = now;
        return differs;
    };
    writer.goTo(7);
    ASSERT_TRUE(writer.lockRecord());
    ASSERT_TRUE(writer.setValue(u"DESCR", Value(QStringLiteral("CAMBIATA"))));
    writer.unlockAll();
    EXPECT_TRUE(moved()) << "a change of a field outside the keys";
    ASSERT_TRUE(writer.append());
    ASSERT_TRUE(writer.setValue(u"CODICE", Value(QStringLiteral("K9999"))));
    writer.unlockAll();
    EXPECT_TRUE(moved()) << "an append";
    deleteRecord(writer, 9);
    EXPECT_TRUE(moved()) << "a deletion";
    reader.goTop();
    EXPECT_FALSE(moved()) << "the reader's own steps";

    WorkArea::create("SENZATAG", {{"CODICE", 'C', 6, 0}});
    WorkArea plain;
    ASSERT_EQ(plain.open("SENZATAG", false), OpenResult::Opened);
    EXPECT_FALSE(plain.changeStamp()) << "without an index nothing tells";
}

class ScatteredRecordsTest : public TableFolderTest
{
};

TEST_F(ScatteredRecordsTest, AnIndexOrderReadsEachBlockOfRecordsAboutOnce)
{
    // 4,000 records of 200 bytes (81 to a block of 16 KB), their codes in shuffled order: the
    // code order visits the blocks all over the file, as a date order does over movements
    // typed out of date order.
    constexpr int kRecords = 4000;
    WorkArea::create("SPARSE", {{"CODICE", 'C', 6, 0}, {"DESCR", 'C', 193, 0}});
    std::vector<int> codes(kRecords);
    std::iota(codes.begin(), codes.end(), 1);
    std::shuffle(codes.begin(), codes.end(), std::mt19937(38));
    {
        WorkArea area;
        ASSERT_EQ(area.open("SPARSE", true), OpenResult::Opened);
        for (const int code : codes) {
            ASSERT_TRUE(area.append());
            const QString text = QStringLiteral("K%1").arg(code, 4, 10, QLatin1Char('0'));
            ASSERT_TRUE(area.setValue(u"CODICE", Value(text)));
            ASSERT_TRUE(area.setValue(u"DESCR", Value(QStringLiteral("RIGA ") + text)));
        }
        area.createTag("CODICE1", "CODICE");
    }
    WorkArea reader;
    ASSERT_EQ(reader.open("SPARSE", false), OpenResult::Opened);
    reader.setOrder(1);
    CountReads counter;
    int read = 0;
    {
        const CountingReads counting(counter);
        for (reader.goTop(); !reader.eof(); reader.skip()) {
            ++read;
            const QString text = QStringLiteral("K%1").arg(read, 4, 10, QLatin1Char('0'));
            ASSERT_EQ(reader.value(u"CODICE").text(), text + " ");
            ASSERT_EQ(reader.value(u"DESCR").text().trimmed(), QStringLiteral("RIGA ") + text);
            ASSERT_EQ(std::uint32_t(codes[std::size_t(reader.recordNumber() - 1)]),
                      std::uint32_t(read));
        }
    }
    EXPECT_EQ(read, kRecords);
    const int blocks = (kRecords + 80) / 81;
    EXPECT_LE(counter.tableReads, blocks + 5) << "each block read about once, not once a record";
}

} // namespace
