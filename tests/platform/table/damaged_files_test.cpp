#include "platform/table/table_error.h"
#include "platform/table/work_area.h"

#include "table_test_support.h"

#include <QFile>

#include <map>
#include <random>

using table::OpenResult;
using table::WorkArea;
using xbase::Date;
using xbase::Value;

// Tables whose DBF, FPT or CDX bytes were damaged at random give a TableError naming the file,
// or read on; they never crash, hang or throw anything else.
namespace {

class DamagedFiles : public TableFolderTest
{
protected:
    void SetUp() override
    {
        TableFolderTest::SetUp();
        WorkArea::create("BASE", {{"CODICE", 'C', 8, 0},
                                  {"IMPORTO", 'N', 9, 2},
                                  {"DATA", 'D', 8, 0},
                                  {"NOTE", 'M', 10, 0}});
        WorkArea area;
        ASSERT_EQ(area.open("BASE", true), OpenResult::Opened);
        for (int i = 1; i <= 400; ++i) {
            ASSERT_TRUE(area.append());
            area.setValue(u"CODICE", Value(QStringLiteral("C%1").arg(i * 37 % 401)));
            area.setValue(u"IMPORTO", Value(i * 1.5 - 300));
            area.setValue(u"DATA", Value(Date::fromYmd(2020, 1, 1).addDays(i)));
            if (i % 5 == 0)
                area.setValue(u"NOTE", Value(QString(i % 200, QLatin1Char('n'))));
        }
        area.createTag("CODICE1", "CODICE");
        area.createTag("IMPORT2", "IMPORTO", "IMPORTO > 0");
        area.createTag("DATA3", "DTOS(DATA)-CODICE");
        area.close();
        m_good.take("BASE");
    }
    // Opens the table and reads everything it can: every order forwards and backwards, seeks,
    // every field and memo.
    static void readEverything()
    {
        WorkArea area;
        if (area.open("BASE", false) != OpenResult::Opened)
            return;
        for (int order = 0; order <= area.orderCount(); ++order) {
            area.setOrder(order);
            int steps = 0;
            for (area.goTop(); !area.eof() && steps < 2000; area.skip(), ++steps) {
                for (int f = 0; f < area.fieldCount(); ++f)
                    area.value(f);
            }
            steps = 0;
            for (area.goBottom(); !area.bof() && !area.eof() && steps < 2000; area.skip(-1))
                ++steps;
            if (order > 0)
                area.seek(area.tagKey(order, {{"CODICE", Value("C1")}}));
        }
        area.indexMatchesTable();
    }

    TableFiles m_good;
};

TEST_F(DamagedFiles, RandomDamageIsReportedNeverACrash)
{
    // MURENO_DAMAGE_SEED and MURENO_DAMAGE_ROUNDS explore further by hand.
    const QByteArray seed = qgetenv("MURENO_DAMAGE_SEED");
    const QByteArray rounds = qgetenv("MURENO_DAMAGE_ROUNDS");
    std::mt19937 random(seed.isEmpty() ? 77u : seed.toUInt());
    const int roundCount = rounds.isEmpty() ? 120 : rounds.toInt();
    int reported = 0;
    int readOn = 0;
    const char *extensions[] = {"DBF", "FPT", "CDX"};
    for (int round = 0; round < roundCount; ++round) {
        m_good.restore();
        const QString victim = extensions[round % 3];
        QByteArray bytes = m_good.bytes(victim);
        const int damage = int(random() % 3);
        if (damage == 0) { // a few random bytes
            for (int i = 0; i < 1 + int(random() % 8); ++i)
                bytes[qsizetype(random() % bytes.size())] = char(random());
        } else if (damage == 1) { // cut short
            bytes.truncate(qsizetype(random() % bytes.size()));
        } else { // a run of garbage in the first part (headers)
            const qsizetype at = qsizetype(random() % std::min<qsizetype>(bytes.size(), 2048));
            for (qsizetype i = at; i < std::min<qsizetype>(bytes.size(), at + 16); ++i)
                bytes[i] = char(random());
        }
        TableFiles::writeFile(m_good.fileName(victim), bytes);
        try {
            readEverything();
            ++readOn;
        } catch (const table::TableError &e) {
            ++reported;
            EXPECT_FALSE(e.file().isEmpty()) << e.what();
        }
    }
    // Both outcomes occur: the damage is not always where it shows.
    EXPECT_GT(reported, roundCount / 6);
    EXPECT_GT(readOn, roundCount / 30);
}

} // namespace

#include <csignal>
#include <sys/resource.h>

namespace {

// Writes refused by the system (here: the file-size limit) are reported as TableError and leave
// the table as it was.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved;
    void (*m_handler)(int);
};

TEST_F(DamagedFiles, RefusedWritesAreReportedAndLeaveTheTableWhole)
{
    const qint64 size = QFile("BASE.DBF").size();
    {
        WorkArea area;
        ASSERT_EQ(area.open("BASE", false), OpenResult::Opened);
        const FileSizeLimit limit{rlim_t(size)};
        EXPECT_THROW(area.append(), table::TableError);
    }
    {
        const FileSizeLimit limit{rlim_t(size)}; // outlives the area: its close fails too
        WorkArea area;
        ASSERT_EQ(area.open("BASE", true), OpenResult::Opened);
        ASSERT_TRUE(area.append());
        area.setValue(u"CODICE", Value("NUOVO"));
        EXPECT_THROW(area.commit(), table::TableError); // gathered appends reach the file here
        EXPECT_THROW(area.close(), table::TableError);
        EXPECT_FALSE(area.isOpen());
    }
    WorkArea area;
    ASSERT_EQ(area.open("BASE", false), OpenResult::Opened);
    EXPECT_EQ(area.recordCount(), 400u);
    EXPECT_TRUE(area.indexMatchesTable());
    EXPECT_FALSE(area.seek(Value("NUOVO")));
}

} // namespace
