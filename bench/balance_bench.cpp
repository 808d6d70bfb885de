// The balance's totals (both movement tables read in date order, every code totalled) and the
// cost summary's totals (the cost movements of the headings still in COSTI) beside a plain read
// of the same files in order 1, in the same run. Sizes: 1,000,000 movements, 600,000 costs and
// 400,000 revenues over 200 headings a side; MURENO_BENCH_SCALE divides them (default 1).
// Then the balance as the user runs it, under its progress dialog whose meter follows the
// record numbers, over 100,000 movements (60,000 costs, 40,000 revenues) stored out of date
// order beside the same rows stored in date order (target: at most 1.5 times). The ratios are
// printed after the table.

#include "bench_support.h"
#include "program_tables.h"

#include "costs/balance.h"
#include "costs/ledger_side.h"
#include "costs/schemas.h"
#include "costs/totals.h"
#include "framework/archives.h"
#include "platform/table/work_area.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using table::WorkArea;
using xbase::Date;
using xbase::Value;

namespace {

using bench::createTable;
using bench::createTags;

using bench::scale;
using bench::secondsSince;

// Integer division by scale(), which never returns less than 1, so the divisor is never zero; with
// MURENO_BENCH_SCALE=10 this gives 60,000 cost movements.
int costCount()
{
    return 600000 / scale();
}
int revenueCount()
{
    return 400000 / scale();
}
// Heading codes run from 1 to 200 on each side, and the movements use every one of them.
constexpr int kHeadings = 200;

void writeHeadings(const costs::LedgerSide &side)
{
    WorkArea area;
    area.open(side.headings.table, true);
    // One heading in ten is deleted: the summary leaves its movements out.
    for (int code = 1; code <= kHeadings; ++code) {
        // This skips codes 10, 20, …, 200, so each headings table holds 180 rows while the
        // movements still carry all 200 codes.
        if (code % 10 == 0)
            continue;
        area.append();
        area.setValue(side.codeField, Value(code));
        area.setValue(side.nameField, Value(QStringLiteral("VOCE %1").arg(code)));
    }
}

// Fills one side's movement table with count rows and no tags; the tags are made afterwards in one
// pass.
void writeMovements(const costs::LedgerSide &side, int count)
{
    WorkArea area;
    area.open(side.movements.table, true);
    // Field positions are looked up once, so each row sets its values by index instead of by name.
    const int date = area.fieldIndex(u"DATAREG"), description = area.fieldIndex(u"DES1"),
              amount = area.fieldIndex(u"IMPORTO"), code = area.fieldIndex(side.codeField),
              name = area.fieldIndex(side.nameField);
    for (int i = 0; i < count; ++i) {
        // Since 7 and 200 share no factor, i*7%200+1 visits every code before repeating: i=0 gives
        // 1, i=1 gives 8, i=29 gives 4. Each code therefore gets count/200 movements.
        const int heading = i * 7 % kHeadings + 1;
        area.append();
        // Written out of date order, as movements are typed.
        area.setValue(date, Value(Date::fromYmd(2010, 1, 1).addDays(i * 13 % 3650)));
        area.setValue(description, Value(QStringLiteral("MOVIMENTO %1").arg(i)));
        // Amounts range from -200 to 799.99; for example, i=123456 gives 23456/100-200 = 34.56.
        area.setValue(amount, Value(double(i % 100000) / 100 - 200));
        area.setValue(code, Value(heading));
        area.setValue(name, Value(QStringLiteral("VOCE %1").arg(heading)));
    }
}

// Builds the large set once per process, guarded by the static flag. An existing MOVCOS.DBF in the
// folder (kept through MURENO_BENCH_DIR) is taken to mean that all four tables and their tags are
// already there.
void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QDir::setCurrent(bench::folder());
    if (QFile::exists(QStringLiteral("MOVCOS.DBF")))
        return;
    // All four tables are created empty, then filled, and only then tagged, so each index is built
    // once over its full table.
    for (const table::TableSchema *schema :
         {&costs::COSTI, &costs::RICAVI, &costs::MOVCOS, &costs::MOVRIC})
        createTable(*schema);
    writeHeadings(costs::costSide());
    writeHeadings(costs::revenueSide());
    writeMovements(costs::costSide(), costCount());
    writeMovements(costs::revenueSide(), revenueCount());
    for (const table::TableSchema *schema :
         {&costs::COSTI, &costs::RICAVI, &costs::MOVCOS, &costs::MOVRIC})
        createTags(*schema);
}

void BM_Balance_Totals(benchmark::State &state)
{
    prepare();
    costs::BalancePeriod period = costs::BalancePeriod::startingOn(Date::fromYmd(2015, 6, 30));
    period.NPER = costs::BalancePeriod::Between;
    period.AINIZ = Date::fromYmd(2011, 1, 1);
    // Each run is timed under "balance" and paired with "read both" in main. An empty result skips
    // the benchmark, and totals holds the last run's result.
    const auto totals = bench::timeEachRun(state, "balance", "tables not opened",
                                           [&period] { return costs::balanceTotals(period); });
    if (totals)
        benchmark::DoNotOptimize(totals->costs.total + totals->revenues.total);
}

void BM_CostSummary_Totals(benchmark::State &state)
{
    prepare();
    const auto totals = bench::timeEachRun(state, "summary", "table not opened", [] {
        // The codes still in COSTI are read inside the timed lambda, so reading them counts toward
        // the summary's time.
        const std::set<double> headings = costs::headingCodes(costs::costSide());
        return costs::totalByHeading(costs::costSide(), {}, &headings);
    });
    if (totals)
        benchmark::DoNotOptimize(totals->total);
}

// What the totals cannot go below: each movement read once in date order, the fields they use
// taken from it.
double readInOrder(const QString &table, const QString &codeField)
{
    WorkArea area;
    area.open(table, false);
    // The walk follows order 1 instead of record order, so its reads land in the same order as the
    // totals' date-ordered walk.
    area.setOrder(1);
    const int date = area.fieldIndex(u"DATAREG"), amount = area.fieldIndex(u"IMPORTO"),
              code = area.fieldIndex(codeField);
    double sum = 0;
    // Each field read feeds the sum, so no read can be optimised away; the sum itself has no
    // meaning.
    for (area.goTop(); !area.eof(); area.skip())
        sum += area.value(date).date().julianDay() + area.value(amount).number() +
               area.value(code).number();
    return sum;
}

void BM_Read_BothTables(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Both movement tables are read inside one timed region, so they can be compared with the
        // balance, which reads both.
        double sum = readInOrder(QStringLiteral("MOVCOS"), QStringLiteral("CODCOS"));
        sum += readInOrder(QStringLiteral("MOVRIC"), QStringLiteral("CODRIC"));
        benchmark::DoNotOptimize(sum);
        bench::timings().record("read both", secondsSince(start));
    }
}

void BM_Read_CostTable(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Only MOVCOS is read, to match the cost summary, which covers the cost side alone.
        benchmark::DoNotOptimize(readInOrder(QStringLiteral("MOVCOS"), QStringLiteral("CODCOS")));
        bench::timings().record("read costs", secondsSince(start));
    }
}

// The same movements stored in date order or out of it, each set in a folder of its own.
constexpr int kOrderCosts = 60000;
// These counts are fixed and not divided by MURENO_BENCH_SCALE, so the stored-order comparison
// always uses 100,000 rows.
constexpr int kOrderRevenues = 40000;

// One generated row: number drives the description and the amount, and heading drives the code,
// using the same formulas as writeMovements.
struct Movement
{
    Date date;
    int number;
    int heading;
};

std::vector<Movement> movementsFor(int count, bool inDateOrder)
{
    std::vector<Movement> rows;
    rows.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        rows.push_back(
            {Date::fromYmd(2010, 1, 1).addDays(i * 13 % 3650), i, i * 7 % kHeadings + 1});
    // stable_sort keeps rows with equal dates in the order they were generated. The shuffle's
    // fixed seed, 38, gives the same out-of-order layout on every build, so both folders hold
    // identical rows that differ only in storage order.
    if (inDateOrder)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Movement &a, const Movement &b) { return a.date < b.date; });
    else
        std::shuffle(rows.begin(), rows.end(), std::mt19937(38));
    return rows;
}

void writeRows(const costs::LedgerSide &side, const std::vector<Movement> &rows)
{
    WorkArea area;
    area.open(side.movements.table, true);
    const int date = area.fieldIndex(u"DATAREG"), description = area.fieldIndex(u"DES1"),
              amount = area.fieldIndex(u"IMPORTO"), code = area.fieldIndex(side.codeField),
              name = area.fieldIndex(side.nameField);
    for (const Movement &row : rows) {
        area.append();
        area.setValue(date, Value(row.date));
        area.setValue(description, Value(QStringLiteral("MOVIMENTO %1").arg(row.number)));
        area.setValue(amount, Value(double(row.number % 100000) / 100 - 200));
        area.setValue(code, Value(row.heading));
        area.setValue(name, Value(QStringLiteral("VOCE %1").arg(row.heading)));
    }
}

// The folder of one storage order, made once (kept with MURENO_BENCH_DIR).
QString orderFolder(bool inDateOrder)
{
    // Each storage order has its own folder name, so both sets live side by side under
    // bench::folder() and are built only when their MOVCOS.DBF is missing.
    const QString path = bench::inFolder(inDateOrder ? QStringLiteral("balance-in-date-order")
                                                     : QStringLiteral("balance-out-of-date-order"));
    if (QFile::exists(QDir(path).filePath(QStringLiteral("MOVCOS.DBF"))))
        return path;
    QDir().mkpath(path);
    // Tables are created and opened by bare name, so the new folder must be the current one before
    // createTable and writeRows run.
    QDir::setCurrent(path);
    for (const table::TableSchema *schema :
         {&costs::COSTI, &costs::RICAVI, &costs::MOVCOS, &costs::MOVRIC})
        createTable(*schema);
    writeHeadings(costs::costSide());
    writeHeadings(costs::revenueSide());
    writeRows(costs::costSide(), movementsFor(kOrderCosts, inDateOrder));
    writeRows(costs::revenueSide(), movementsFor(kOrderRevenues, inDateOrder));
    for (const table::TableSchema *schema :
         {&costs::COSTI, &costs::RICAVI, &costs::MOVCOS, &costs::MOVRIC})
        createTags(*schema);
    return path;
}

void shownBalance(benchmark::State &state, bool inDateOrder)
{
    // orderFolder returns the same path whether or not it built the set, so the balance always
    // reads that folder's tables.
    QDir::setCurrent(orderFolder(inDateOrder));
    const costs::BalancePeriod period =
        costs::BalancePeriod::startingOn(Date::fromYmd(2019, 12, 31));
    const auto totals = bench::timeEachRun(
        state, inDateOrder ? "shown/in order" : "shown/out of order", "tables not opened",
        [&period] { return costs::balanceTotalsShown(period); });
    if (totals)
        benchmark::DoNotOptimize(totals->costs.total + totals->revenues.total);
    // This restores the large set's folder, so the benchmarks that run after this one find its
    // MOVCOS and MOVRIC.
    QDir::setCurrent(bench::folder());
}

void BM_Balance_Shown_InDateOrder(benchmark::State &state)
{
    shownBalance(state, true);
}

void BM_Balance_Shown_OutOfDateOrder(benchmark::State &state)
{
    shownBalance(state, false);
}

} // namespace

// Runs of tens of milliseconds: more of them, for steadier medians.
BENCHMARK(BM_Balance_Shown_InDateOrder)
    ->Iterations(1)
    ->Repetitions(9)
    ->Unit(benchmark::kMillisecond);
// Benchmarks run in the order they are registered. Nine repetitions of one iteration give nine
// timings a side, which printPair pairs by index for its lowest and highest ratio.
BENCHMARK(BM_Balance_Shown_OutOfDateOrder)
    ->Iterations(1)
    ->Repetitions(9)
    ->Unit(benchmark::kMillisecond);
// Each read is registered just before the totals it bounds, and both get three repetitions, so
// their timings pair run by run.
BENCHMARK(BM_Read_BothTables)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Balance_Totals)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_CostTable)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CostSummary_Totals)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    bench::runBenchmarks(argc, argv);
    std::printf("\n%d cost movements, %d revenue movements, %d headings a side\n", costCount(),
                revenueCount(), kHeadings);
    // printPair prints nothing for a pair if either name has no recorded timings, for example when
    // a benchmark was filtered out on the command line.
    bench::timings().printPair("balance totals / plain read of both tables in order 1",
                               "balance", "read both", "both only read");
    bench::timings().printPair("cost summary totals / plain read of MOVCOS in order 1", "summary",
                               "read costs", "both only read");
    std::printf("\n%d cost movements, %d revenue movements, under the progress dialog\n",
                kOrderCosts, kOrderRevenues);
    // The ratio divides the out-of-order median by the in-order median; a value of 1.5 or less
    // meets the target.
    bench::timings().printPair("balance, movements stored out of date order / in date order "
                               "(target: at most 1.5)",
                               "shown/out of order", "shown/in order", "both only read");
    return 0;
}
