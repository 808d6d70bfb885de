// The customer open-items summary (the items of every ledger row, grouped by customer, document
// and type) beside a plain read of the same file through the engine in the same order (the
// registration date, order 1), in the same run. Sizes: a CONTACLI of 1,000,000 rows for 200,000
// documents; MURENO_BENCH_SCALE divides them (default 1). The ratio (summary / read) is printed
// after the table.

#include "bench_support.h"
#include "program_tables.h"

#include "accounts/ledger_book.h"
#include "accounts/open_items.h"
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

int documentCount()
{
    return 200000 / scale();
}
int ledgerCount()
{
    return 1000000 / scale();
}

std::size_t g_items = 0;

Date documentDate(int document)
{
    return Date::fromYmd(2015, 1, 1).addDays(document / 80);
}

// Every document: its generated row, then four receipts referring to it, registered over the
// following days, so the registration order mixes the documents.
void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::enterScratchFolder();
    bench::createTable(accounts::CONTACLI);
    WorkArea area;
    area.open(QStringLiteral("CONTACLI"), true);
    const int link = area.fieldIndex(u"LINK"), registered = area.fieldIndex(u"DATAREG"),
              description = area.fieldIndex(u"DES1"), received = area.fieldIndex(u"INCASSO"),
              customer = area.fieldIndex(u"CODCLI"), name = area.fieldIndex(u"DESCLI"),
              type = area.fieldIndex(u"DOCTIPO"), number = area.fieldIndex(u"DOCNUM"),
              letter = area.fieldIndex(u"DOCLET"), docDate = area.fieldIndex(u"DOCDEL"),
              total = area.fieldIndex(u"TOTDOC");
    const int perDocument = std::max(1, ledgerCount() / documentCount());
    for (int i = 0; i < ledgerCount(); ++i) {
        const int document = i / perDocument % documentCount();
        const int step = i % perDocument;
        const int code = document * 37 % 5000 + 1;
        area.append();
        area.setValue(registered, Value(documentDate(document).addDays(step * 9)));
        area.setValue(customer, Value(code));
        area.setValue(name, Value(QStringLiteral("CLIENTE %1 S.R.L.").arg(code)));
        area.setValue(type, Value(document % 10 == 0 ? "N" : "F"));
        area.setValue(number, Value(document % 999999 + 1));
        area.setValue(letter, Value(document % 3 == 0 ? "A" : ""));
        area.setValue(docDate, Value(documentDate(document)));
        if (step == 0) {
            area.setValue(link, Value("X"));
            area.setValue(total, Value(double(document % 100000) + 0.25));
        } else {
            area.setValue(description, Value("Incasso"));
            area.setValue(received, Value(double(document % 1000) + 0.10));
        }
    }
    area.close();
    bench::createTags(accounts::CONTACLI);
}

using bench::secondsSince;

void BM_Summary_Customers(benchmark::State &state)
{
    prepare();
    const auto items = bench::timeEachRun(state, "summary", "CONTACLI not opened", [] {
        return accounts::summaryItems(accounts::customerLedger(), {});
    });
    if (items)
        g_items = items->size();
}

// The floor: every row read once in registration order, the fields the summary reads taken
// from each.
void BM_Read_InRegistrationOrder(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        WorkArea area;
        area.open(QStringLiteral("CONTACLI"), false);
        const int link = area.fieldIndex(u"LINK"), registered = area.fieldIndex(u"DATAREG"),
                  received = area.fieldIndex(u"INCASSO"), customer = area.fieldIndex(u"CODCLI"),
                  name = area.fieldIndex(u"DESCLI"), type = area.fieldIndex(u"DOCTIPO"),
                  number = area.fieldIndex(u"DOCNUM"), letter = area.fieldIndex(u"DOCLET"),
                  docDate = area.fieldIndex(u"DOCDEL"), total = area.fieldIndex(u"TOTDOC");
        area.setOrder(1);
        double sum = 0;
        for (area.goTop(); !area.eof(); area.skip()) {
            sum += area.value(registered).date().julianDay() + area.value(link).text().size() +
                   area.value(received).number() + area.value(customer).number() +
                   area.value(name).text().size() + area.value(type).text().size() +
                   area.value(number).number() + area.value(letter).text().size() +
                   area.value(docDate).date().julianDay() + area.value(total).number();
        }
        benchmark::DoNotOptimize(sum);
        bench::timings().record("read", secondsSince(start));
    }
}

} // namespace

BENCHMARK(BM_Summary_Customers)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_InRegistrationOrder)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::runBenchmarks(argc, argv);
    std::printf("\n%d ledger rows, %d documents, %zu summary items\n", ledgerCount(),
                documentCount(), g_items);
    bench::timings().printPair("open-items summary / plain read in registration order", "summary",
                               "read", "both only read");
    return 0;
}
