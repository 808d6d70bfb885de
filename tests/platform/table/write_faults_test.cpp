/*
 * Injects I/O faults through OsFile::setFaults and checks that each write-heavy WorkArea operation
 * either reports the failure with TableError or ends as if it had run without faults, leaving no
 * half-done records and no stale index used in silence. FailNthWrite fails one numbered write,
 * DiskFull simulates limited free space, and Injected installs either one for its scope. Each
 * operation first runs under a counting FailNthWrite to learn its number of writes and the rows it
 * leaves. It then reruns from the restored table once for every write position and every disk
 * budget, with rows and checkIndex judging each outcome.
 */
#include "platform/table/os_file.h"
#include "platform/table/table_error.h"
#include "platform/table/work_area.h"

#include "table_test_support.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <tuple>

using table::IndexUse;
using table::IoFaults;
using table::OpenResult;
using table::OsFile;
using table::WorkArea;
using xbase::Value;

// Writes that fail in the middle of a save (an I/O error at any one write, a disk that fills
// up): the failure reaches the caller, the table stays readable, no committed record is lost,
// and the index is either whole or reported out of date.
namespace {

// Counts the writes; fails the Nth with an I/O error (nothing written).
class FailNthWrite final : public IoFaults
{
public:
    // With failing 0 no write fails, because the count starts at 1; the object then only counts.
    explicit FailNthWrite(int failing = 0) : m_failing(failing) {}
    // Returns the bytes to let through and an errno; the failing write lets none through and sets
    // EIO.
    WriteFault beforeWrite(const QString &, std::int64_t, std::int64_t size) override
    {
        ++m_writes;
        if (m_writes == m_failing)
            return {0, EIO};
        return {size, 0};
    }
    int writes() const { return m_writes; }

private:
    int m_failing;
    int m_writes = 0;
};

// A disk with budget bytes free: a write that would grow files past it writes what fits, then
// fails with "no space left".
class DiskFull final : public IoFaults
{
public:
    explicit DiskFull(std::int64_t budget) : m_free(budget) {}
    WriteFault beforeWrite(const QString &path, std::int64_t offset, std::int64_t size) override
    {
        // Only bytes beyond the current end of file use the budget; overwriting inside the file is
        // free.
        const std::int64_t end = QFileInfo(path).size();
        const std::int64_t growth = std::max<std::int64_t>(0, offset + size - end);
        if (growth <= m_free) {
            m_free -= growth;
            return {size, 0};
        }
        // Example: a 1000-byte file, a write of 20 at offset 990 and 4 bytes free give 14 bytes
        // written and ENOSPC. The budget then drops to 0, so later growing writes fail while
        // writes inside the file still pass.
        const std::int64_t fits = std::max<std::int64_t>(0, end + m_free - offset);
        m_free = 0;
        return {std::min(fits, size), ENOSPC};
    }

private:
    std::int64_t m_free;
};

// Installs faults for its lifetime.
class Injected
{
public:
    // The faults are installed globally for OsFile, and the destructor removes them even when an
    // assertion leaves the scope early.
    explicit Injected(IoFaults &faults) { OsFile::setFaults(&faults); }
    ~Injected() { OsFile::setFaults(nullptr); }
};

using Row = std::tuple<QString, double, QString>; // code, amount, note

// Tag name, key expression and FOR condition; the third key mixes a memo prefix with the code.
const char *const kTags[][3] = {{"CODICE", "CODICE", ""},
                                {"IMPORTO", "IMPORTO", "IMPORTO > 0"},
                                {"NOTE", "Left(NOTE, 10)-CODICE", ""}};

class WriteFaults : public TableFolderTest
{
protected:
    void SetUp() override
    {
        TableFolderTest::SetUp();
        WorkArea::create("SALDI",
                         {{"CODICE", 'C', 8, 0}, {"IMPORTO", 'N', 10, 2}, {"NOTE", 'M', 10, 0}});
        WorkArea area;
        ASSERT_EQ(area.open("SALDI", true), OpenResult::Opened);
        // Sixty records with distinct codes, since 7 and 61 share no factor; every ninth record is
        // deleted, and notes run from 0 to 39 characters.
        for (int i = 1; i <= 60; ++i) {
            ASSERT_TRUE(area.append());
            area.setValue(u"CODICE", Value(QStringLiteral("C%1").arg(i * 7 % 61)));
            area.setValue(u"IMPORTO", Value(i * 1.25 - 20));
            area.setValue(u"NOTE", Value(QString(i % 40, QLatin1Char('a' + i % 26))));
            if (i % 9 == 0)
                area.markDeleted();
        }
        for (const auto &tag : kTags)
            area.createTag(tag[0], tag[1], tag[2]);
        area.close();
        // Every run starts with restore(), which uses what is taken here.
        m_base.take("SALDI");
    }
    void restore() { m_base.restore(); }
    // The records not deleted and not blank, read without the index.
    static std::vector<Row> rows()
    {
        WorkArea area;
        // IndexUse::Ignore reads the table even when the index is damaged or stale. Rows with
        // blank codes are left out, so a blank record left by a failed append does not count as a
        // change, and sorting makes the comparison ignore record order.
        EXPECT_EQ(area.open("SALDI", false, QString(), IndexUse::Ignore), OpenResult::Opened);
        std::vector<Row> found;
        for (area.goTop(); !area.eof(); area.skip()) {
            const QString code = area.value(u"CODICE").text().trimmed();
            if (!code.isEmpty())
                found.emplace_back(code, area.value(u"IMPORTO").number(),
                                   area.value(u"NOTE").text());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    // After a fault: the index is whole or reported; the rebuild makes it whole.
    static void checkIndex(const std::string &what)
    {
        // A shared open must either succeed with an index that matches the table or throw naming
        // SALDI.CDX. In the second case the index is removed and rebuilt from kTags, which must
        // give a whole index.
        try {
            WorkArea area;
            ASSERT_EQ(area.open("SALDI", false), OpenResult::Opened);
            EXPECT_TRUE(area.indexMatchesTable()) << what << ": a stale index used in silence";
            return;
        } catch (const table::TableError &e) {
            EXPECT_TRUE(e.file().endsWith(QStringLiteral("SALDI.CDX"))) << what << ": " << e.what();
        }
        ASSERT_TRUE(QFile::remove("SALDI.CDX"));
        WorkArea area;
        ASSERT_EQ(area.open("SALDI", true), OpenResult::Opened);
        for (const auto &tag : kTags)
            area.createTag(tag[0], tag[1], tag[2]);
        EXPECT_TRUE(area.indexMatchesTable()) << what;
    }

    TableFiles m_base;
};

struct Operation
{
    const char *name;
    bool exclusive;
    std::function<void(WorkArea &)> run; // ends with the write that must report its fault
};

// The shared operations end with commit. The exclusive ones end with close, pack, a tag build or a
// reindex, since under exclusive use an appended record is written at close.
const Operation kOperations[] = {
    {"append", false,
     [](WorkArea &area) {
         ASSERT_TRUE(area.append());
         area.setValue(u"CODICE", Value("NUOVO"));
         area.setValue(u"IMPORTO", Value(12.5));
         area.setValue(u"NOTE", Value(QString(300, QLatin1Char('x'))));
         area.commit();
     }},
    {"replace", false,
     [](WorkArea &area) {
         area.goTo(5);
         ASSERT_TRUE(area.lockRecord());
         area.setValue(u"CODICE", Value("CAMBIATO"));
         area.setValue(u"IMPORTO", Value(-3.0));
         area.commit();
     }},
    {"memo write", false,
     [](WorkArea &area) {
         area.goTo(7);
         ASSERT_TRUE(area.lockRecord());
         area.setValue(u"NOTE", Value(QString(700, QLatin1Char('m'))));
         area.commit();
     }},
    {"delete", false,
     [](WorkArea &area) {
         area.goTo(12);
         ASSERT_TRUE(area.lockRecord());
         area.markDeleted();
         area.commit();
     }},
    {"exclusive append", true,
     [](WorkArea &area) {
         ASSERT_TRUE(area.append());
         area.setValue(u"CODICE", Value("ESC"));
         area.setValue(u"IMPORTO", Value(100.0));
         area.setValue(u"NOTE", Value(QString(90, QLatin1Char('e'))));
         area.close();
     }},
    {"pack", true, [](WorkArea &area) { area.pack(); }},
    {"tag build", true, [](WorkArea &area) { area.createTag("IMPNEG", "IMPORTO", "IMPORTO < 0"); }},
    {"reindex", true, [](WorkArea &area) { area.reindex(); }},
};

TEST_F(WriteFaults, AFailedWriteAnywhereInASaveIsReportedAndLosesNothing)
{
    const std::vector<Row> before = rows();
    for (const Operation &operation : kOperations) {
        // The operation without faults: how many writes it makes, and what it leaves.
        restore();
        // The counting run never fails a write.
        FailNthWrite counter;
        {
            WorkArea area;
            ASSERT_EQ(area.open("SALDI", operation.exclusive), OpenResult::Opened);
            // The faults are installed after the open, so only the operation's writes are counted
            // and failed.
            const Injected counting(counter);
            operation.run(area);
        }
        const std::vector<Row> after = rows();
        ASSERT_GT(counter.writes(), 0) << operation.name;

        std::vector<std::unique_ptr<IoFaults>> faults;
        for (int n = 1; n <= counter.writes(); ++n)
            faults.push_back(std::make_unique<FailNthWrite>(n));
        // Disk budgets from 0 to 2500 bytes of file growth, some below and some likely above what
        // the operation needs.
        for (std::int64_t budget : {0, 100, 700, 2500})
            faults.push_back(std::make_unique<DiskFull>(budget));
        for (size_t i = 0; i < faults.size(); ++i) {
            const std::string what = std::string(operation.name) + ", fault " + std::to_string(i);
            restore();
            bool reported = false;
            {
                WorkArea area;
                ASSERT_EQ(area.open("SALDI", operation.exclusive), OpenResult::Opened);
                const Injected injected(*faults[i]);
                try {
                    operation.run(area);
                } catch (const table::TableError &e) {
                    reported = true;
                    // The message must contain the word "error".
                    EXPECT_NE(std::string(e.what()).find("error"), std::string::npos) << what;
                }
                // A closing that fails again is reported too, and drops what it could not write.
                try {
                    area.close();
                } catch (const table::TableError &) {
                    reported = true;
                }
            }
            const std::vector<Row> now = rows();
            // A budget the operation fits in leaves no fault to report.
            const bool untouched = now == before;
            if (!reported)
                EXPECT_EQ(now, after) << what << ": a failure not reported";
            else
                EXPECT_TRUE(untouched || now == after) << what << ": records lost or half done";
            checkIndex(what);
        }
    }
}

TEST_F(WriteFaults, AShortReadIsReportedNamingTheFile)
{
    // Every read of a .DBF file returns half the bytes asked for; other files read whole.
    struct ShortReads final : IoFaults
    {
        std::int64_t beforeRead(const QString &path, std::int64_t, std::int64_t size) override
        {
            return path.endsWith(QStringLiteral(".DBF")) ? size / 2 : size;
        }
    } faults;
    const Injected injected(faults);
    WorkArea area;
    try {
        area.open("SALDI", false);
        // The open must throw before reaching this line.
        FAIL() << "a short read went unnoticed";
    } catch (const table::TableError &e) {
        EXPECT_TRUE(e.file().endsWith(QStringLiteral("SALDI.DBF"))) << e.what();
    }
}

} // namespace
