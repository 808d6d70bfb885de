// The job-accounting summary by customer (RMUR2_PA's grouping: charges marked "X", every
// receipt, per customer) beside a plain read of the same file through the engine in the same
// order (registration date), reading the same fields, in the same run. Sizes: a CONTAMUR of
// 1,000,000 rows, one charge and four receipts per job card, 5,000 customers;
// MURENO_BENCH_SCALE divides them (default 1). The ratio (summary / read) is printed at the end;
// the target is at most 3.

#include "bench_support.h"
#include "program_tables.h"

#include "accounts/ledger_book.h"
#include "accounts/open_items.h"
#include "framework/archives.h"
#include "jobs/job_accounting.h"
#include "jobs/schemas.h"
#include "platform/table/work_area.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

using table::WorkArea;
using xbase::Date;
using xbase::Value;

namespace {

int rowCount()
{
    return 1000000 / bench::scale();
}

constexpr int kRowsPerJob = 5;
constexpr int kCustomers = 5000;

std::size_t g_customers = 0;

// Every job card: its charge, then four receipts picked on it over the following weeks, so the
// registration order mixes the jobs and the customers.
void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::enterScratchFolder();
    bench::createTable(jobs::CONTAMUR);
    WorkArea area;
    area.open(QStringLiteral("CONTAMUR"), true);
    const int link = area.fieldIndex(u"LINK"), registered = area.fieldIndex(u"DATAREG"),
              received = area.fieldIndex(u"INCASSO"), customer = area.fieldIndex(u"CODCLI"),
              name = area.fieldIndex(u"DESCLI"), type = area.fieldIndex(u"DOCTIPO"),
              number = area.fieldIndex(u"DOCNUM"), letter = area.fieldIndex(u"DOCLET"),
              jobDate = area.fieldIndex(u"DOCDEL"), total = area.fieldIndex(u"TOTDOC"),
              site = area.fieldIndex(u"MURDES");
    for (int i = 0; i < rowCount(); ++i) {
        const int job = i / kRowsPerJob;
        const int step = i % kRowsPerJob;
        const int code = job * 37 % kCustomers + 1;
        const Date date = Date::fromYmd(2012, 1, 1).addDays(job / 60);
        area.append();
        area.setValue(registered, Value(date.addDays(step * 11)));
        area.setValue(customer, Value(code));
        area.setValue(name, Value(QStringLiteral("CLIENTE %1 S.N.C.").arg(code)));
        area.setValue(type, Value("L"));
        area.setValue(number, Value(job / kCustomers + 1));
        area.setValue(letter, Value(job % 2 ? "VI" : "PI"));
        area.setValue(jobDate, Value(date));
        area.setValue(site, Value(job % 2 ? "VIA ROMA" : "PIAZZA DUOMO"));
        if (step == 0) {
            area.setValue(link, Value("X"));
            area.setValue(total, Value(double(job % 50000) + 0.75));
        } else {
            area.setValue(received, Value(double(job % 900) + 0.05));
        }
    }
    area.close();
    bench::createTags(jobs::CONTAMUR);
}

void BM_Summary_JobAccounting(benchmark::State &state)
{
    prepare();
    const auto customers = bench::timeEachRun(state, "summary", "CONTAMUR not opened", [] {
        return accounts::summaryItems(jobs::jobAccounting(), {});
    });
    if (customers)
        g_customers = customers->size();
}

// The floor: every row read once in registration order, the fields the grouping reads taken
// from each through the same reader.
void BM_Read_InRegistrationOrder(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        WorkArea area;
        area.open(QStringLiteral("CONTAMUR"), false);
        area.setOrder(1);
        const accounts::EntryReader reader(area, jobs::jobAccounting());
        const int registered = area.fieldIndex(u"DATAREG");
        accounts::Cents sum = 0;
        for (area.goTop(); !area.eof(); area.skip()) {
            const accounts::LedgerEntry row = reader.read();
            sum += row.credit - row.paid + area.value(registered).date().julianDay();
        }
        benchmark::DoNotOptimize(sum);
        bench::timings().record("read", bench::secondsSince(start));
    }
}

} // namespace

BENCHMARK(BM_Summary_JobAccounting)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_InRegistrationOrder)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::runBenchmarks(argc, argv);
    std::printf("\n%d job-accounting rows, %zu customers\n", rowCount(), g_customers);
    bench::timings().printPair(
        "job-accounting summary / plain read in registration order (target: at most 3)", "summary",
        "read", "both only read");
    return 0;
}
