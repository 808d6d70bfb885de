#include "platform/table/table_error.h"
#include "platform/table/work_area.h"

#include "table_test_support.h"


#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using table::IndexUse;
using table::OpenResult;
using table::WorkArea;
using xbase::Date;
using xbase::Value;

// A workstation killed at any instant of its saves while a colleague works on: the next open
// either finds every tag consistent with the table or reports the index out of date. Never a
// stale index used in silence, never an open refused while the colleague appends, never a
// committed record lost. MURENO_KILL_TRIALS runs longer by hand (e.g. 5000).
namespace {

constexpr int kBaseRecords = 20;
constexpr int kColleagueBase = 900000;

void fillRecord(WorkArea &area, std::mt19937 &random)
{
    const int pick = int(random() % 1000);
    area.setValue(u"CHI", Value(QStringLiteral("K%1").arg(pick)));
    area.setValue(u"DATA", Value(Date::fromYmd(2024, 1, 1).addDays(pick % 300)));
    area.setValue(u"VALORE", Value(double(pick % 7) - 2.5));
    if (pick % 3 == 0)
        area.setValue(u"NOTE", Value(QString(pick % 90, QLatin1Char('n'))));
}

// The killed workstation: appends and replaces until the signal comes. After each committed
// append it writes the append's number to the pipe.
[[noreturn]] void writeUntilKilled(int ready, int committed, unsigned seed)
{
    std::mt19937 random(seed);
    WorkArea area;
    if (area.open("CRASH", false) != OpenResult::Opened)
        _exit(2);
    const char byte = 1;
    if (write(ready, &byte, 1) != 1)
        _exit(3);
    try {
        for (std::int32_t appended = 1;;) {
            if (random() % 3 != 0) {
                if (!area.append())
                    continue;
                area.setValue(u"N", Value(appended));
                fillRecord(area, random);
                area.commit();
                area.unlockAll();
                if (write(committed, &appended, sizeof appended) != sizeof appended)
                    _exit(4);
                ++appended;
            } else {
                area.goTo(1 + random() % area.recordCount());
                if (!area.lockRecord())
                    continue;
                fillRecord(area, random);
                if (random() % 5 == 0)
                    area.markDeleted();
                area.commit();
                area.unlockAll();
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "writer: %s\n", e.what());
        _exit(5);
    }
}

struct Outcome
{
    int trials = 0;
    int consistent = 0;
    int reported = 0;  // the open (or the colleague's work) reported the index
    int missed = 0;    // opened without a word while a tag disagreed with the table
    int refused = 0;   // the colleague's open failed while the writer was alive
    int lost = 0;      // committed appends missing from the table
};

class KillHarness : public TableFolderTest
{
protected:
    void SetUp() override
    {
        TableFolderTest::SetUp();
        WorkArea::create("CRASH", {{"CHI", 'C', 10, 0},
                                   {"N", 'N', 8, 0},
                                   {"DATA", 'D', 8, 0},
                                   {"VALORE", 'N', 8, 2},
                                   {"NOTE", 'M', 10, 0}});
        WorkArea area;
        ASSERT_EQ(area.open("CRASH", true), OpenResult::Opened);
        std::mt19937 random(1);
        for (int i = 1; i <= kBaseRecords; ++i) {
            ASSERT_TRUE(area.append());
            area.setValue(u"N", Value(-i));
            fillRecord(area, random);
        }
        area.createTag("CHI", "CHI-Str(N,8)");
        area.createTag("N", "N");
        area.createTag("DATA", "DTOS(DATA)-CHI");
        area.createTag("VALORE", "VALORE", "VALORE > 0");
        area.close();
        m_base.take("CRASH");
    }
    void restore() { m_base.restore(); }

    // One trial: a writer killed after killAfterUs microseconds of work.
    void trial(unsigned seed, int killAfterUs, Outcome &outcome)
    {
        restore();
        int ready[2], committed[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(committed), 0);
        // Large enough that the writer never blocks on it before the kill.
        fcntl(committed[1], F_SETPIPE_SZ, 1 << 20);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            close(committed[0]);
            writeUntilKilled(ready[1], committed[1], seed);
        }
        close(ready[1]);
        close(committed[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer did not open the table";
        close(ready[0]);

        // The colleague opens while the writer saves: never refused.
        WorkArea colleague;
        try {
            if (colleague.open("CRASH", false) != OpenResult::Opened)
                ++outcome.refused;
        } catch (const table::TableError &e) {
            ++outcome.refused;
            ADD_FAILURE() << "open refused while another workstation appends: " << e.what();
        }
        usleep(useconds_t(killAfterUs));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        std::int32_t lastCommitted = 0;
        for (std::int32_t n; read(committed[0], &n, sizeof n) == sizeof n;)
            lastCommitted = n;
        close(committed[0]);

        // The colleague appends on; an index it finds damaged is reported, not used.
        bool reported = false;
        if (colleague.isOpen()) {
            try {
                for (int i = 1; i <= 5; ++i) {
                    ASSERT_TRUE(colleague.append());
                    colleague.setValue(u"N", Value(kColleagueBase + i));
                    colleague.setValue(u"CHI", Value(QStringLiteral("COLLEGA")));
                    colleague.commit();
                    colleague.unlockAll();
                }
                colleague.close();
            } catch (const table::TableError &) {
                reported = true;
                // Closing drops the append the damage stopped and may report the damage again.
                try {
                    colleague.close();
                } catch (const table::TableError &) {
                }
            }
        }

        // The next open.
        if (!reported) {
            try {
                WorkArea area;
                ASSERT_EQ(area.open("CRASH", false), OpenResult::Opened);
                if (area.indexMatchesTable())
                    ++outcome.consistent;
                else
                    ++outcome.missed;
            } catch (const table::TableError &e) {
                EXPECT_TRUE(e.file().endsWith(QStringLiteral("CRASH.CDX"))) << e.what();
                reported = true;
            }
        }
        if (reported)
            ++outcome.reported;

        // Every committed append is in the table.
        WorkArea table;
        ASSERT_EQ(table.open("CRASH", false, QString(), IndexUse::Ignore), OpenResult::Opened);
        std::set<int> present; // deleted records too: the writer deletes some
        const std::uint32_t count = table.recordCount();
        for (std::uint32_t r = 1; r <= count; ++r) {
            table.goTo(r);
            present.insert(int(table.value(u"N").number()));
        }
        for (int n = 1; n <= lastCommitted; ++n) {
            if (!present.count(n)) {
                ++outcome.lost;
                break;
            }
        }
        ++outcome.trials;
    }

    TableFiles m_base;
};

TEST_F(KillHarness, AKilledWriterNeverLeavesASilentlyStaleIndex)
{
    const QByteArray wanted = qgetenv("MURENO_KILL_TRIALS");
    const int trials = wanted.isEmpty() ? 200 : wanted.toInt();
    std::mt19937 random(2026);
    Outcome outcome;
    for (int i = 0; i < trials && !HasFatalFailure(); ++i)
        trial(unsigned(random()), int(random() % 4000), outcome);
    std::printf("kill harness: %d trials, %d consistent, %d stale reported, %d stale missed, "
                "%d opens refused, %d trials losing a committed record\n",
                outcome.trials, outcome.consistent, outcome.reported, outcome.missed,
                outcome.refused, outcome.lost);
    EXPECT_EQ(outcome.trials, trials);
    EXPECT_EQ(outcome.missed, 0);
    EXPECT_EQ(outcome.refused, 0);
    EXPECT_EQ(outcome.lost, 0);
    // The kills land in the middle of saves, and between them.
    EXPECT_GT(outcome.reported, trials / 20);
    EXPECT_GT(outcome.consistent, trials / 20);
}

} // namespace
