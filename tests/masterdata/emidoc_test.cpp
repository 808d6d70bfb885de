/*
 * Tests EMI_PRG, which reads or takes the next number of a document series of a given type and
 * returns an outcome, the number, a two-character letter and any failure message. The fixture
 * fills the EMIDOC series table with addSeries, and counters() reports each series code's stored
 * counter, so each test compares the counters before and after. Taking returns the current counter
 * and stores one more, while reading stores nothing. The remaining tests cover the table or a
 * record being held by this process, another workstation or an exclusive opening, the six-digit
 * limit, and two workstations taking numbers at once.
 */
#include "series_fixture.h"

#include "framework/zefofw.h"

#include <algorithm>
#include <set>

using masterdata::EMI_PRG;
using masterdata::SeriesNumber;
using Outcome = SeriesNumber::Outcome;

namespace {

// One parameterized case: the series rows to add, the type asked, whether to take, and the
// expected result and counters.
struct NumberCase
{
    const char *name;
    std::vector<Series> series;
    const char *type;
    bool take;
    Outcome outcome;
    int number;
    const char *letter;
    // Stored counter for each series code after the call; only a take on a matching series changes
    // one.
    std::map<int, int> countersAfter; // by code
};

} // namespace

class SeriesNumberCases : public SeriesTest, public testing::WithParamInterface<NumberCase>
{};

TEST_P(SeriesNumberCases, ReadOrTake)
{
    const NumberCase &c = GetParam();
    addSeries(c.series);
    // A call with take set to false only reads.
    const SeriesNumber result = EMI_PRG(QString::fromLatin1(c.type), c.take);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.number, c.number);
    EXPECT_EQ(result.letter, QString::fromLatin1(c.letter));
    EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
    EXPECT_EQ(counters(), c.countersAfter);
    // The table opened under the work-area name EMI_1 must not be left open after the call.
    EXPECT_TRUE(table::workAreas().find(QStringLiteral("EMI_1")) == nullptr)
        << "the table is closed again";
}

INSTANTIATE_TEST_SUITE_P(
    Series, SeriesNumberCases,
    testing::Values(
        NumberCase{"ReadChangesNothing", {{"F", 1, 15, "A"}}, "F", false, Outcome::Number, 15,
                   "A ", {{1, 15}}},
        NumberCase{"TakeLeavesTheNext", {{"F", 1, 15, "A"}}, "F", true, Outcome::Number, 15,
                   "A ", {{1, 16}}},
        NumberCase{"LowestCodeOfTheTypeIsUsed",
                   {{"F", 3, 40, "C"}, {"D", 2, 7}, {"F", 1, 15, "A"}},
                   "F",
                   true,
                   Outcome::Number,
                   15,
                   "A ",
                   {{1, 16}, {2, 7}, {3, 40}}},
        NumberCase{"NoSeriesOfTheTypeRead", {{"F", 1, 15, "A"}}, "O", false, Outcome::NoSeries,
                   0, "  ", {{1, 15}}},
        NumberCase{"NoSeriesOfTheTypeTakeStoresNothing",
                   {{"F", 1, 15, "A"}},
                   "O",
                   true,
                   Outcome::NoSeries,
                   0,
                   "  ",
                   {{1, 15}}},
        NumberCase{"SeriesWithoutTypeIsUsedByNothing",
                   {{" ", 1, 5, "X"}, {"F", 2, 9}},
                   "F",
                   true,
                   Outcome::Number,
                   9,
                   "  ",
                   {{1, 5}, {2, 10}}},
        NumberCase{"BlankTypeAskedFindsNothing", {{" ", 1, 5, "X"}}, " ", true,
                   Outcome::NoSeries, 0, "  ", {{1, 5}}},
        NumberCase{"DeletedSeriesIsSkipped",
                   {{"F", 1, 15, "A", "", true}, {"F", 2, 30, "B"}},
                   "F",
                   true,
                   Outcome::Number,
                   30,
                   "B ",
                   {{1, 15}, {2, 31}}},
        NumberCase{"EmptyTable", {}, "F", true, Outcome::NoSeries, 0, "  ", {}},
        NumberCase{"LastSixDigitNumberIsRead", {{"F", 1, 999999, "A"}}, "F", false,
                   Outcome::Number, 999999, "A ", {{1, 999999}}}),
    [](const testing::TestParamInfo<NumberCase> &info) { return std::string(info.param.name); });

// With the counter at 999999, taking would have to store 1000000, seven digits, so the take fails,
// returns 0, names the series and leaves the counter at 999999.
TEST_F(SeriesTest, TakeThatWouldNotFitSixDigitsFailsAndStoresNothing)
{
    addSeries({{"F", 1, 999999, "A", "FATTURE"}});
    const SeriesNumber result = EMI_PRG(QStringLiteral("F"), true);
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.number, 0);
    EXPECT_TRUE(result.message.contains(QStringLiteral("\"FATTURE\""))) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("999999")));
    EXPECT_EQ(counters(), (std::map<int, int>{{1, 999999}}));
}

TEST_F(SeriesTest, TakeWhileTheTableIsOpenInThisProcessSucceeds)
{
    addSeries({{"F", 1, 15, "A"}});
    // What a series list window holds: a shared opening of its own.
    framework::OpenTable window = framework::APRI_DB(QStringLiteral("EMIDOC"));
    ASSERT_TRUE(window);
    const SeriesNumber result = EMI_PRG(QStringLiteral("F"), true);
    EXPECT_EQ(result.outcome, Outcome::Number);
    EXPECT_EQ(result.number, 15);
    window.close();
    // The counter is checked after the window's opening is closed.
    EXPECT_EQ(counters(), (std::map<int, int>{{1, 16}}));
    EXPECT_TRUE(script->unexpected.isEmpty());
}

TEST_F(SeriesTest, TakeWhileAnotherWorkstationHasTheTableOpenSucceeds)
{
    addSeries({{"F", 1, 15, "A"}});
    // Another workstation holding the whole table open does not stop a take.
    ASSERT_TRUE(secondWorkstation.hold({.table = "EMIDOC"}));
    const SeriesNumber result = EMI_PRG(QStringLiteral("F"), true);
    EXPECT_EQ(result.outcome, Outcome::Number);
    EXPECT_EQ(result.number, 15);
    EXPECT_EQ(counters(), (std::map<int, int>{{1, 16}}));
}

TEST_F(SeriesTest, SeriesHeldByAnotherWorkstationPastTheRetryCannotBeTaken)
{
    addSeries({{"D", 1, 3}, {"F", 2, 15, "A", "FATTURE"}});
    // Record 2 is the "F" series, because the "D" series is added first as record 1.
    ASSERT_TRUE(secondWorkstation.hold({.table = "EMIDOC", .record = 2}));
    script->answer(QStringLiteral("Riprova"));
    const SeriesNumber result = EMI_PRG(QStringLiteral("F"), true);
    // A single "Riprova" is answered and only one question appears, so after that one retry the
    // take fails without asking again.
    ASSERT_EQ(script->seen.size(), 1u);
    EXPECT_EQ(script->seen[0].caption, QStringLiteral("Modifica Record"));
    EXPECT_EQ(script->seen[0].text, QStringLiteral("Il Record è occupato da un altro utente !"));
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.number, 0);
    EXPECT_TRUE(result.message.contains(QStringLiteral("\"FATTURE\" è occupato")))
        << result.message.toStdString();
    // Once the other workstation finishes, it lets go of the record and the same number 15 can be
    // taken.
    secondWorkstation.finish();
    EXPECT_EQ(counters(), (std::map<int, int>{{1, 3}, {2, 15}}));
    // Once let go, the number is there to take.
    EXPECT_EQ(EMI_PRG(QStringLiteral("F"), true).number, 15);
}

TEST_F(SeriesTest, TableHeldExclusiveElsewhereCannotBeTakenNorRead)
{
    addSeries({{"F", 1, 15, "A"}});
    table::WorkArea rebuild; // the index rebuild holds every table exclusive
    ASSERT_EQ(rebuild.open(QStringLiteral("EMIDOC"), true), table::OpenResult::Opened);
    // Each call meets an "Apertura Archivio" question, which is answered "Annulla", so both the
    // take and the read fail.
    script->answer(QStringLiteral("Annulla"));
    const SeriesNumber taken = EMI_PRG(QStringLiteral("F"), true);
    EXPECT_TRUE(taken.failed());
    EXPECT_TRUE(taken.message.contains(QStringLiteral("EMIDOC"))) << taken.message.toStdString();
    script->answer(QStringLiteral("Annulla"));
    const SeriesNumber read = EMI_PRG(QStringLiteral("F"));
    EXPECT_TRUE(read.failed());
    ASSERT_EQ(script->seen.size(), 2u);
    EXPECT_EQ(script->seen[0].caption, QStringLiteral("Apertura Archivio"));
    rebuild.close();
    EXPECT_EQ(counters(), (std::map<int, int>{{1, 15}}));
}

TEST_F(SeriesTest, TwoWorkstationsTakingAtOnceNeverShareANumber)
{
    // Both workstations take 200 numbers each from the "F" series starting at 1000, so together
    // they must cover exactly 1000 to 1399 and leave the counter at 1400.
    constexpr int kEach = 200;
    constexpr int kStart = 1000;
    addSeries({{"D", 1, 50}, {"F", 2, kStart, "A"}});
    ASSERT_TRUE(secondWorkstation.run(QStringLiteral("takeInvoiceNumbers"),
                                      {QString::number(kEach)}));
    // A question about a busy record is answered "Riprova" here too.
    script->answerEveryBox(QStringLiteral("Riprova"));
    // The other workstation waits for "GO" so that both start taking at about the same time.
    secondWorkstation.signal(QStringLiteral("GO"));
    std::vector<int> mine;
    for (int i = 0; i < kEach; ++i) {
        const SeriesNumber taken = EMI_PRG(QStringLiteral("F"), true);
        ASSERT_EQ(taken.outcome, Outcome::Number) << taken.message.toStdString();
        mine.push_back(taken.number);
    }
    ASSERT_TRUE(secondWorkstation.finish());
    // The other workstation reports one number per line.
    const QStringList theirs = secondWorkstation.told().split(QLatin1Char('\n'));
    ASSERT_EQ(theirs.size(), kEach);

    std::set<int> all(mine.begin(), mine.end());
    for (const QString &line : theirs) {
        bool number = false;
        // A line that is not a number is inserted as 0, which the EXPECT beside it flags.
        all.insert(line.toInt(&number));
        EXPECT_TRUE(number) << line.toStdString();
    }
    // Any number given twice would shrink the set below 400.
    ASSERT_EQ(all.size(), size_t(2 * kEach)) << "a number was given twice";
    EXPECT_EQ(*all.begin(), kStart);
    EXPECT_EQ(*all.rbegin(), kStart + 2 * kEach - 1);
    // The "D" series, code 1, keeps its 50, so only the series of the asked type moves.
    EXPECT_EQ(counters(), (std::map<int, int>{{1, 50}, {2, kStart + 2 * kEach}}));
    // Each workstation's own numbers grow.
    EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
}
