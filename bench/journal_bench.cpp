// The journal ("Prima Nota") of one month beside a plain read of the same two files through the
// engine in the same order (record order), in the same run. Sizes: 1,000,000 ledger rows, half
// in CONTACLI and half in CONTAFOR, registered over five years; MURENO_BENCH_SCALE divides them
// (default 1). The ratio (journal / read) is printed after the table.

#include "bench_support.h"
#include "program_tables.h"

#include "accounts/journal.h"
#include "accounts/schemas.h"
#include "platform/table/work_area.h"
#include "setup/crea_db.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

using table::WorkArea;
using xbase::Date;
using xbase::Value;

namespace {

using bench::scale;

int rowsPerLedger()
{
    return 500000 / scale();
}

std::size_t g_entries = 0;

constexpr int kDays = 5 * 365;

// Every ledger: rows registered day after day over five years, a third of them receipts or
// payments, the others documents with their reference.
void prepareLedger(const table::TableSchema &schema, const char *partyName, const char *amount)
{
    bench::createTable(schema);
    WorkArea area;
    area.open(QString::fromLatin1(schema.name), true);
    const int registered = area.fieldIndex(u"DATAREG"), description = area.fieldIndex(u"DES1"),
              paid = area.fieldIndex(QString::fromLatin1(amount)),
              party = area.fieldIndex(QString::fromLatin1(partyName)),
              type = area.fieldIndex(u"DOCTIPO"), number = area.fieldIndex(u"DOCNUM"),
              letter = area.fieldIndex(u"DOCLET"), docDate = area.fieldIndex(u"DOCDEL"),
              total = area.fieldIndex(u"TOTDOC");
    const Date first = Date::fromYmd(2015, 1, 1);
    for (int i = 0; i < rowsPerLedger(); ++i) {
        const Date date = first.addDays(int(std::int64_t(i) * kDays / rowsPerLedger()));
        area.append();
        area.setValue(registered, Value(date));
        area.setValue(party, Value(QStringLiteral("NOMINATIVO %1 S.R.L.").arg(i % 5000)));
        area.setValue(type, Value("F"));
        area.setValue(number, Value(i % 999999 + 1));
        area.setValue(letter, Value(i % 3 == 0 ? "A" : ""));
        area.setValue(docDate, Value(date));
        if (i % 3 == 0) {
            area.setValue(description, Value("Incasso"));
            area.setValue(paid, Value(double(i % 1000) + 0.10));
        } else {
            area.setValue(total, Value(double(i % 100000) + 0.25));
        }
    }
    area.close();
    bench::createTags(schema);
}

void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::enterScratchFolder();
    prepareLedger(accounts::CONTACLI, "DESCLI", "INCASSO");
    prepareLedger(accounts::CONTAFOR, "DESFOR", "PAGATO");
}

using bench::secondsSince;

const accounts::JournalPeriod kMonth{Date::fromYmd(2017, 3, 1), Date::fromYmd(2017, 3, 31)};

void BM_Journal_OneMonth(benchmark::State &state)
{
    prepare();
    const auto entries = bench::timeEachRun(state, "journal", "ledger not opened",
                                            [] { return accounts::journalEntries(kMonth); });
    if (entries)
        g_entries = entries->size();
}

// The floor: every row of both files read once in record order, its registration date taken,
// and the fields the journal reads taken from the rows of the month.
void BM_Read_BothLedgers(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double sum = 0;
        for (const char *table : {"CONTACLI", "CONTAFOR"}) {
            WorkArea area;
            area.open(QString::fromLatin1(table), false);
            area.setOrder(0);
            const int registered = area.fieldIndex(u"DATAREG"), total = area.fieldIndex(u"TOTDOC"),
                      description = area.fieldIndex(u"DES1");
            for (area.goTop(); !area.eof(); area.skip()) {
                const Date date = area.value(registered).date();
                if (date < kMonth.start || date > kMonth.end)
                    continue;
                sum += area.value(total).number() + area.value(description).text().size();
            }
        }
        benchmark::DoNotOptimize(sum);
        bench::timings().record("read", secondsSince(start));
    }
}

} // namespace

BENCHMARK(BM_Journal_OneMonth)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_BothLedgers)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    bench::runBenchmarks(argc, argv);
    std::printf("\n%d rows in each ledger, %zu journal entries for March 2017\n", rowsPerLedger(),
                g_entries);
    bench::timings().printPair("journal / plain read of both files (target: at most 3)", "journal",
                               "read", "both only read");
    return 0;
}
