// The stock recount VER_MAG beside a plain read of the same files, in the same run.
// Movement rows: MURENO_BENCH_ROWS (default 1,000,000) over the five movement tables;
// articles: 20,000. Prints the ratios after the Google Benchmark table (target: at most 3x
// the plain read through the engine).

#include "bench_support.h"

#include "framework/open_table.h"
#include "platform/gui/meter.h"
#include "platform/table/dbf_file.h"
#include "platform/table/table_files.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/numbers.h"
#include "setup/crea_db.h"
#include "setup/indici.h"
#include "warehouse/ver_mag.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

using table::WorkArea;
using xbase::Date;
using xbase::Value;

namespace {

// Article codes run from ART000000 to ART019999. appendRows draws each movement's article from
// this same range, so every movement names an article that exists.
constexpr int kArticles = 20000;

using bench::rowCount;

// How the movement rows spread over the tables (parts of a thousand).
struct Share
{
    const char *prefix;
    const char *table;
    int perThousand;
};
// The five shares add up to 1000, so together the tables get the whole row count, less what
// integer division drops. With 1,000,000 rows, CARICO gets 400,000 and RIMANENZ gets 20,000.
constexpr Share kShares[] = {{"RIM", "RIMANENZ", 20}, {"CAR", "CARICO", 400},
                             {"PRO", "PRODUZIO", 180}, {"RET", "RETTIFI", 50},
                             {"SCA", "SCARICO", 350}};

using bench::secondsSince;

// The number is zero-padded to six digits, so 42 gives ART000042 and codes sort in number order as
// text.
QString articleCode(int i)
{
    return QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Appends rows of random data to table through the engine. MOV, DATAREG, PU/IMP and SCO/CARDEL are
// set only when the table has the checked field, so one function fills all five movement tables.
void appendRows(const char *table, int rows, std::mt19937 &random)
{
    WorkArea area;
    area.open(QString::fromLatin1(table), true);
    const bool movement = area.fieldIndex(u"MOV") >= 0;
    const bool dated = area.fieldIndex(u"DATAREG") >= 0;
    const bool priced = area.fieldIndex(u"PU") >= 0;
    const bool discounted = area.fieldIndex(u"SCO") >= 0;
    for (int i = 0; i < rows; ++i) {
        // Quantities run from 0 to 999.99 and prices from 0 to 99.9999. IMP is their product
        // rounded to two decimals.
        const double quantity = double(random() % 100000) / 100;
        const double price = double(random() % 1000000) / 10000;
        area.append();
        area.setValue(u"CODART", Value(articleCode(int(random() % kArticles))));
        area.setValue(u"QT", Value(quantity));
        area.setValue(u"COLLI", Value(double(random() % 20)));
        // One row in ten gets a blank MOV. The rest choose C or S with a second draw, which is
        // taken only for those rows.
        if (movement)
            area.setValue(u"MOV", Value(random() % 10 == 0 ? " " : random() % 2 ? "C" : "S"));
        // Registration dates fall within 3650 days after the base date.
        if (dated)
            area.setValue(u"DATAREG", Value(Date::fromYmd(2015, 1, 1).addDays(int(random() % 3650))));
        if (priced) {
            area.setValue(u"PU", Value(price));
            area.setValue(u"IMP", Value(xbase::round(quantity * price, 2)));
        }
        if (discounted) {
            area.setValue(u"SCO", Value(double(random() % 30)));
            area.setValue(u"CARDEL", Value(Date::fromYmd(2015, 1, 1).addDays(int(random() % 3650))));
        }
    }
    area.close();
}

// The data folder: the article table and the five movement tables, filled and indexed once.
QTemporaryDir &folder()
{
    // These are function-local statics, so the folder and its tables are made on the first call
    // and reused by every benchmark in the run. The temporary folder is removed when the process
    // ends.
    static QTemporaryDir dir;
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        // The tables are created and opened by bare name, so the temporary folder becomes the
        // current directory first.
        QDir::setCurrent(dir.path());
        gui::MeterLabel label;
        gui::Meter meter;
        // A fixed seed gives the same rows on every run.
        std::mt19937 random(18);
        setup::createArchive("ART");
        {
            // The block ends this work area's life before the archive is rebuilt over ARTICOLI.
            WorkArea articles;
            articles.open(QStringLiteral("ARTICOLI"), true);
            for (int i = 0; i < kArticles; ++i) {
                articles.append();
                articles.setValue(u"CODART", Value(articleCode(i)));
                articles.setValue(u"DESART", Value(QStringLiteral("ARTICOLO %1").arg(i)));
            }
        }
        setup::rebuildArchive("ART", label, meter);
        for (const Share &share : kShares) {
            setup::createArchive(share.prefix);
            // The product is taken in 64 bits because rowCount() times 400 passes the int range
            // once counts go above about 5.3 million.
            appendRows(share.table, int(std::int64_t(rowCount()) * share.perThousand / 1000),
                       random);
            setup::rebuildArchive(share.prefix, label, meter);
        }
    }
    return dir;
}

const char *const kTables[] = {"RIMANENZ", "CARICO", "PRODUZIO", "RETTIFI", "SCARICO",
                               "ARTICOLI"};

// The fields VER_MAG reads of each table (those a table has).
const char16_t *const kReadFields[] = {u"CODART", u"QT",     u"COLLI",   u"PU",     u"SCO",
                                       u"IMP",    u"CARDEL", u"DATAREG", u"MOV",    u"INIQT",
                                       u"CARQT",  u"SCAQT"};

void BM_VerMag(benchmark::State &state)
{
    // Called before the loop, so the one-time filling of the folder falls outside the recorded
    // time. The two plain reads do the same.
    folder();
    for (auto _ : state) {
        gui::MeterLabel label;
        gui::Meter meter;
        const auto start = std::chrono::steady_clock::now();
        // VER_MAG returns what it could not finish. Any entry marks the run as failed.
        const QStringList notDone = warehouse::VER_MAG(label, meter);
        bench::timings().record("recount", secondsSince(start));
        if (!notDone.isEmpty())
            state.SkipWithError("the recount left something undone");
    }
}

// Every row of the six tables in record order through the engine, the same fields read.
void BM_PlainRead_Engine(benchmark::State &state)
{
    folder();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double sum = 0;
        for (const char *name : kTables) {
            WorkArea area;
            area.open(QString::fromLatin1(name), false);
            area.setOrder(0);
            std::vector<int> fields;
            // Fields a table lacks are left out, so each table reads only those names of
            // kReadFields that it has.
            for (const char16_t *field : kReadFields) {
                if (const int index = area.fieldIndex(field); index >= 0)
                    fields.push_back(index);
            }
            for (area.goTop(); !area.eof(); area.skip(1)) {
                for (const int index : fields) {
                    const Value value = area.value(index);
                    // Numbers add their value and texts add their length, so every read feeds sum.
                    // DoNotOptimize below keeps the reads from being dropped.
                    sum += value.isNumber() ? value.number() : double(value.text().size());
                }
            }
        }
        bench::timings().record("plain/engine", secondsSince(start));
        benchmark::DoNotOptimize(sum);
    }
}

// The floor: the six files read in large chunks and the same fields decoded from the bytes.
void BM_PlainRead_Bytes(benchmark::State &state)
{
    folder();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double sum = 0;
        for (const char *name : kTables) {
            table::DbfFile dbf;
            dbf.open(table::tableFilePath(QString::fromLatin1(name), QStringLiteral("DBF")));
            std::vector<const table::DbfField *> fields;
            for (const char16_t *field : kReadFields) {
                if (const int index = dbf.fieldIndex(field); index >= 0)
                    fields.push_back(&dbf.fields()[std::size_t(index)]);
            }
            const std::uint32_t count = dbf.recordCount();
            const int length = dbf.recordLength();
            // Reads 4096 records at a time. Record numbers start at 1, so record first lies at
            // headerLength + (first - 1) * length. With 10,000 records, reads start at 1, 4097 and
            // 8193, and the last one covers 1,808 records.
            constexpr std::uint32_t kChunk = 4096;
            std::vector<char> chunk(std::size_t(length) * kChunk);
            for (std::uint32_t first = 1; first <= count; first += kChunk) {
                const std::uint32_t n = std::min(kChunk, count - first + 1);
                dbf.file().readExactlyAt(dbf.headerLength() + std::int64_t(first - 1) * length,
                                         chunk.data(), std::int64_t(n) * length);
                for (std::uint32_t i = 0; i < n; ++i) {
                    // Each record is decoded straight from the chunk, with no per-record call into
                    // the work area.
                    const char *record = chunk.data() + std::size_t(i) * std::size_t(length);
                    for (const table::DbfField *field : fields) {
                        const Value value = field->decode(record);
                        sum += value.isNumber() ? value.number() : double(value.text().size());
                    }
                }
            }
        }
        bench::timings().record("plain/bytes", secondsSince(start));
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(BM_PlainRead_Engine)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead_Bytes)->Iterations(1)->Unit(benchmark::kMillisecond);
// Each benchmark runs once, and each records its own wall time in bench::timings(), which main
// compares after the table.
BENCHMARK(BM_VerMag)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv); // the recount moves a meter
    bench::runBenchmarks(argc, argv);
    // Closes whatever the benchmarks left open in the work areas before the summary is printed.
    table::workAreas().closeAll();
    std::printf("\n%d movement rows, %d articles (ratio = recount / reference)\n", rowCount(),
                kArticles);
    bench::Timings &t = bench::timings();
    const char *writes = "the recount writes its counters without syncing; the reads write nothing";
    // Each pair names two timings recorded above. The writes note is printed with both pairs.
    t.printPair("VER_MAG / plain read of the same files (engine)", "recount", "plain/engine", writes);
    t.printPair("VER_MAG / the same fields decoded from file bytes", "recount", "plain/bytes", writes);
    return 0;
}
