// The table engine beside SQLite on the same invoice-line rows, in the same run, through the
// calls the program makes (WorkArea). Rows: MURENO_BENCH_ROWS (default 1,000,000); seeks:
// 100,000; MURENO_BENCH_DIR keeps the prepared tables between runs. Run several times with
// --benchmark_repetitions=N: each pair prints min and median of both sides, the ratio (ours /
// SQLite, lower is better) and the durability both sides had.

#include "bench_support.h"

#include "platform/table/cdx_key.h"
#include "platform/table/dbf_file.h"
#include "platform/table/work_area.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

using table::OpenResult;
using table::WorkArea;
using xbase::Date;
using xbase::Value;

namespace {

using bench::Durability;
using bench::exec;
using bench::rowCount;
using bench::secondsSince;

// Both seek benchmarks compare their hit count against this, so every looked-up code must exist in
// the table.
constexpr int kSeeks = 100000;

// One invoice line as both engines store it, derived from a row number so each side, and the seek
// keys, agree.
struct Line
{
    std::string code; // CODART C 15
    std::string description;
    Date date;       // DATAREG
    int invoice;     // FATNUM N 6
    int customer;    // CODCLI N 6
    double quantity; // QTA N 10.3
    double price;    // PREZZO N 12.2
};

// The same i always yields the same line, which lets the seek benchmarks rebuild the codes of rows
// they look for. For i=1: code ART0007919, description ending in 1, date 2015-01-01, invoice 0,
// customer 32, quantity 2, price 0.37.
Line line(int i)
{
    Line l;
    char code[32];
    // The 64-bit product keeps i*7919 from overflowing int for a million rows; the modulus keeps
    // codes below 200003, so beyond that many rows codes repeat.
    std::snprintf(code, sizeof code, "ART%07d", int((std::int64_t(i) * 7919) % 200003));
    l.code = code;
    l.description = "Articolo di prova numero " + std::to_string(i % 1000);
    // One day per 300 rows, so i=600 falls on 2015-01-03.
    l.date = Date::fromYmd(2015, 1, 1).addDays(i / 300);
    // Five consecutive rows share an invoice number, wrapping after a million invoices.
    l.invoice = i / 5 % 1000000;
    l.customer = int((std::int64_t(i) * 31) % 2000) + 1;
    l.quantity = double(i % 50 + 1);
    // Prices run from 0.00 to 999.99 in steps of 0.01.
    l.price = double((std::int64_t(i) * 37) % 100000) / 100.0;
    return l;
}

// Each spec is name, type, width, decimals, matching the widths noted on Line.
const std::vector<table::FieldSpec> kFields = {
    {"CODART", 'C', 15, 0}, {"DESART", 'C', 40, 0}, {"DATAREG", 'D', 8, 0}, {"FATNUM", 'N', 6, 0},
    {"CODCLI", 'N', 6, 0},  {"QTA", 'N', 10, 3},    {"PREZZO", 'N', 12, 2}};

// The second tag joins the date as text with fixed-width invoice and customer numbers, so it
// orders by date, then invoice, then customer, the order the SQLite datfat2 index and scan query
// use.
const std::vector<table::TagDefinition> kTags = {
    {"CODART1", "CODART", ""},
    {"DATFAT2", "DTOS(DATAREG)-Str(FATNUM,6)-Str(CODCLI,6)", ""},
    {"PREZZO3", "PREZZO", ""}};

void record(const char *name, double seconds)
{
    bench::timings().record(name, seconds);
}

QString folderPath(const char *name)
{
    return bench::inFolder(QString::fromLatin1(name));
}

// Field indexes are looked up once outside the loop; rows are generated from line(0) upward and
// committed once after the last append.
void appendLines(WorkArea &area, int rows)
{
    const int code = area.fieldIndex(u"CODART"), desc = area.fieldIndex(u"DESART"),
              date = area.fieldIndex(u"DATAREG"), invoice = area.fieldIndex(u"FATNUM"),
              customer = area.fieldIndex(u"CODCLI"), quantity = area.fieldIndex(u"QTA"),
              price = area.fieldIndex(u"PREZZO");
    for (int i = 0; i < rows; ++i) {
        const Line l = line(i);
        area.append();
        area.setValue(code, Value(QString::fromLatin1(l.code.c_str())));
        area.setValue(desc, Value(QString::fromLatin1(l.description.c_str())));
        area.setValue(date, Value(l.date));
        area.setValue(invoice, Value(l.invoice));
        area.setValue(customer, Value(l.customer));
        area.setValue(quantity, Value(l.quantity));
        area.setValue(price, Value(l.price));
    }
    area.commit();
}

// As the program builds them (reindex, pack, "Verifica Archivi"): all three in one pass.
void createTags(WorkArea &area)
{
    area.createTags(kTags);
}

// ---- SQLite

const char *kSqliteIndexes[3] = {"CREATE INDEX codart1 ON righe(codart)",
                                 "CREATE INDEX datfat2 ON righe(datareg, fatnum, codcli)",
                                 "CREATE INDEX prezzo3 ON righe(prezzo)"};

// One transaction around all inserts and one prepared statement reused for every row;
// SQLITE_TRANSIENT makes SQLite copy each value, since the Line and day buffer change every
// iteration.
void sqliteInsert(sqlite3 *db, int rows)
{
    exec(db, "BEGIN");
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO righe VALUES (?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (int i = 0; i < rows; ++i) {
        const Line l = line(i);
        char day[16];
        // Dates go in as YYYYMMDD text, e.g. 2015-01-03 becomes 20150103, so text order equals
        // date order as in the DTOS tag key.
        std::snprintf(day, sizeof day, "%04d%02d%02d", l.date.year(), l.date.month(), l.date.day());
        sqlite3_bind_text(insert, 1, l.code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, l.description.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, day, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 4, l.invoice);
        sqlite3_bind_int(insert, 5, l.customer);
        sqlite3_bind_double(insert, 6, l.quantity);
        sqlite3_bind_double(insert, 7, l.price);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
}

void sqliteCreateTable(sqlite3 *db)
{
    exec(db, "CREATE TABLE righe (codart TEXT, desart TEXT, datareg TEXT, fatnum INTEGER, "
             "codcli INTEGER, qta REAL, prezzo REAL)");
}

// A new database with the invoice-line table and its three indexes, replacing any earlier one.
sqlite3 *freshIndexedSqlite(const char *name, Durability durability)
{
    const QString path = folderPath(name);
    bench::removeSqlite(path);
    sqlite3 *db = bench::openSqlite(path, durability);
    sqliteCreateTable(db);
    for (const char *sql : kSqliteIndexes)
        exec(db, sql);
    return db;
}

// ---- prepared data, built once (kept in MURENO_BENCH_DIR when set)

// The rows of the prepared files, so that a kept folder made for another row count is not used.
QString prepared(const char *name)
{
    // With 1,000,000 rows, BASE.DBF is kept as BASE.DBF.1000000.
    return folderPath(name) + QStringLiteral(".%1").arg(rowCount());
}

const QString &preparedDbf()
{
    // Static local, initialised once per process: the file is built only when the suffixed name is
    // missing, then reused by every benchmark that copies it.
    static const QString path = [] {
        const QString done = prepared("BASE.DBF");
        if (!QFile::exists(done)) {
            // WorkArea creates and opens by bare name, so the current folder must be the bench
            // folder first.
            QDir::setCurrent(bench::folder());
            QFile::remove("BASE.DBF");
            WorkArea::create("BASE", kFields);
            WorkArea area;
            area.open("BASE", true);
            appendLines(area, rowCount());
            area.close();
            // Renamed only after close, so an interrupted build never leaves a file under the
            // finished name.
            QFile::rename(folderPath("BASE.DBF"), done);
        }
        return done;
    }();
    return path;
}

const QString &preparedSqlite()
{
    // Same scheme as the DBF: an unindexed table filled once and kept under the row-count suffix.
    static const QString path = [] {
        const QString done = prepared("base.sqlite");
        if (!QFile::exists(done)) {
            const QString p = folderPath("base.sqlite");
            bench::removeSqlite(p);
            sqlite3 *db = bench::openSqlite(p, Durability::SyncAtEnd);
            sqliteCreateTable(db);
            sqliteInsert(db, rowCount());
            sqlite3_close(db);
            QFile::rename(p, done);
        }
        return done;
    }();
    return path;
}

// ---- the pairs

// Bulk append under exclusive use with the three tags kept current, made durable at the end;
// beside SQLite inserting the rows in one transaction into the indexed table.
void BM_BulkAppend_Table(benchmark::State &state)
{
    // File removal, creation and tag creation stay outside the clock; the appends, close and sync
    // are timed.
    for (auto _ : state) {
        QDir::setCurrent(bench::folder());
        QFile::remove("APP.DBF");
        QFile::remove("APP.CDX");
        WorkArea::create("APP", kFields);
        WorkArea area;
        area.open("APP", true);
        // Tags exist on the empty table, so each append has to insert its keys into all three.
        createTags(area);
        const auto start = std::chrono::steady_clock::now();
        appendLines(area, rowCount());
        area.close();
        // Sync after close so the timing includes getting both files to disk, as SQLite's
        // SyncAtEnd does.
        bench::syncFiles({folderPath("APP.DBF"), folderPath("APP.CDX")});
        record("append/table", secondsSince(start));
    }
}

void BM_BulkAppend_Sqlite(benchmark::State &state)
{
    for (auto _ : state) {
        // The indexes exist before the inserts, as the tags do on the table side.
        sqlite3 *db = freshIndexedSqlite("app.sqlite", Durability::SyncAtEnd);
        const auto start = std::chrono::steady_clock::now();
        sqliteInsert(db, rowCount());
        sqlite3_close(db);
        record("append/sqlite", secondsSince(start));
    }
}

// Shared use: every append is committed at once and seen by other workstations, with the tags
// written key by key under the index lock; beside SQLite committing every row on its own.
// Neither side syncs a commit.
void BM_SharedAppend_Table(benchmark::State &state)
{
    for (auto _ : state) {
        QDir::setCurrent(bench::folder());
        QFile::remove("SHR.DBF");
        QFile::remove("SHR.CDX");
        WorkArea::create("SHR", kFields);
        {
            WorkArea area;
            area.open("SHR", true);
            createTags(area);
        }
        WorkArea area;
        // Opened shared (false) this time, so each append runs under shared use.
        area.open("SHR", false);
        const auto start = std::chrono::steady_clock::now();
        // A tenth of the rows, e.g. 100,000 appends for the default million.
        for (int i = 0; i < rowCount() / 10; ++i) {
            appendLines(area, 1);
            // Each append's locks are released at once, so the loop pays a commit per row.
            area.unlockAll();
        }
        area.close();
        record("shared/table", secondsSince(start));
    }
}

void BM_SharedAppend_Sqlite(benchmark::State &state)
{
    for (auto _ : state) {
        // NoSync to match the table side, which syncs nothing here.
        sqlite3 *db = freshIndexedSqlite("shr.sqlite", Durability::NoSync);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO righe VALUES (?,?,?,?,?,?,?)", -1, &insert, nullptr);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rowCount() / 10; ++i) {
            const Line l = line(i);
            char day[16];
            std::snprintf(day, sizeof day, "%04d%02d%02d", l.date.year(), l.date.month(),
                          l.date.day());
            sqlite3_bind_text(insert, 1, l.code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, l.description.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, day, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 4, l.invoice);
            sqlite3_bind_int(insert, 5, l.customer);
            sqlite3_bind_double(insert, 6, l.quantity);
            sqlite3_bind_double(insert, 7, l.price);
            sqlite3_step(insert); // autocommit: one transaction per row
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_close(db);
        record("shared/sqlite", secondsSince(start));
    }
}

// The three tags built as reindex, pack and the rebuild build them, made durable at the end.
void BM_IndexBuild_Table(benchmark::State &state)
{
    // Called before the loop so building the prepared file is never timed.
    preparedDbf();
    for (auto _ : state) {
        QDir::setCurrent(bench::folder());
        // A fresh copy of the unindexed rows each iteration; only tag creation, close and sync are
        // timed.
        bench::copyFile(preparedDbf(), folderPath("IDX.DBF"));
        QFile::remove("IDX.CDX");
        WorkArea area;
        area.open("IDX", true);
        const auto start = std::chrono::steady_clock::now();
        createTags(area);
        area.close();
        bench::syncFiles({folderPath("IDX.CDX")});
        record("index/table", secondsSince(start));
    }
}

void BM_IndexBuild_Sqlite(benchmark::State &state)
{
    preparedSqlite();
    for (auto _ : state) {
        const QString path = folderPath("idx.sqlite");
        bench::removeSqlite(path);
        bench::copyFile(preparedSqlite(), path);
        sqlite3 *db = bench::openSqlite(path, Durability::SyncAtEnd);
        const auto start = std::chrono::steady_clock::now();
        // All three CREATE INDEX statements in one transaction, committed once.
        exec(db, "BEGIN");
        for (const char *sql : kSqliteIndexes)
            exec(db, sql);
        exec(db, "COMMIT");
        sqlite3_close(db);
        record("index/sqlite", secondsSince(start));
    }
}

// The floor for an index build: read every record in large blocks and sort the three keys
// (their stored bytes) with the engine's fastest sort; nothing written.
void BM_IndexBuild_ReadAndSort(benchmark::State &state)
{
    preparedDbf();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        table::DbfFile dbf;
        // Read through DbfFile directly, below WorkArea, with no value conversion or index.
        dbf.open(preparedDbf());
        const std::uint32_t count = dbf.recordCount();
        const int length = dbf.recordLength();
        const auto &f = dbf.fields();
        // Key widths: CODART 15, date 8 plus invoice 6 plus customer 6 gives 20, PREZZO 12.
        table::KeyBatch keys[3] = {table::KeyBatch(15), table::KeyBatch(20),
                                   table::KeyBatch(12)};
        for (auto &k : keys)
            k.reserve(count);
        // About 1 MiB per read, and at least one record per block.
        const std::uint32_t block = std::max(1, (1 << 20) / length);
        std::vector<char> chunk(size_t(length) * block);
        std::string key;
        for (std::uint32_t first = 1; first <= count; first += block) {
            // The last block may be short: with 10 records and blocks of 4, reads start at 1, 5
            // and 9, and the last reads 2 records.
            const std::uint32_t n = std::min(block, count - first + 1);
            // Record numbers start at 1, so record first lies at headerLength + (first - 1) *
            // length.
            dbf.file().readExactlyAt(dbf.headerLength() + std::int64_t(first - 1) * length,
                                     chunk.data(), std::int64_t(n) * length);
            for (std::uint32_t i = 0; i < n; ++i) {
                const char *r = chunk.data() + size_t(i) * length;
                // Keys are the stored bytes at each field's offset; f follows kFields order, so 0
                // is CODART, 2 DATAREG, 3 FATNUM, 4 CODCLI, 6 PREZZO.
                keys[0].add(table::KeyView(r + f[0].offset(), 15), first + i);
                // The composite key is rebuilt in one reused string from the three stored fields,
                // mirroring the parts of the DATFAT2 expression.
                key.assign(r + f[2].offset(), 8);
                key.append(r + f[3].offset(), 6);
                key.append(r + f[4].offset(), 6);
                keys[1].add(key, first + i);
                keys[2].add(table::KeyView(r + f[6].offset(), 12), first + i);
            }
        }
        for (auto &k : keys)
            k.sort();
        benchmark::DoNotOptimize(keys);
        record("index/floor", secondsSince(start));
    }
}

std::vector<int> seekRows()
{
    // Fixed seed, so both seek benchmarks look up the same rows in the same order on every run.
    std::mt19937 random(42);
    std::vector<int> rows(kSeeks);
    for (int &r : rows)
        r = int(random() % unsigned(rowCount()));
    return rows;
}

// SEEK.DBF with its three tags, for the seeks and the scan.
void prepareSeekTable()
{
    // Static lambda, so SEEK.DBF and its tags are built once per process and shared by the seek
    // and scan benchmarks.
    static const bool done = [] {
        preparedDbf();
        QDir::setCurrent(bench::folder());
        bench::copyFile(preparedDbf(), folderPath("SEEK.DBF"));
        QFile::remove("SEEK.CDX");
        WorkArea area;
        area.open("SEEK", true);
        createTags(area);
        return true;
    }();
    (void)done;
}

// seek.sqlite with its three indexes.
void prepareSeekSqlite()
{
    // The indexes are built here, outside any timed code, once per process.
    static const bool done = [] {
        preparedSqlite();
        const QString path = folderPath("seek.sqlite");
        bench::removeSqlite(path);
        bench::copyFile(preparedSqlite(), path);
        sqlite3 *db = bench::openSqlite(path, Durability::SyncAtEnd);
        for (const char *sql : kSqliteIndexes)
            exec(db, sql);
        sqlite3_close(db);
        return true;
    }();
    (void)done;
}

// Seeks through WorkArea::seek on a shared table, as the program seeks, reading a field of the
// record found; beside a prepared SQLite statement doing the same.
void BM_Seek_Table(benchmark::State &state)
{
    prepareSeekTable();
    const auto rows = seekRows();
    std::vector<Value> codes;
    // Codes are turned into Values before the loop, so the conversion is not timed.
    for (int r : rows)
        codes.push_back(Value(QString::fromLatin1(line(r).code.c_str())));
    for (auto _ : state) {
        WorkArea area;
        area.open("SEEK", false);
        // Order 1, matched on the SQLite side by a lookup on codart.
        area.setOrder(1);
        const int price = area.fieldIndex(u"PREZZO");
        const auto start = std::chrono::steady_clock::now();
        double sum = 0;
        int found = 0;
        for (const Value &code : codes) {
            if (area.seek(code)) {
                ++found;
                sum += area.value(price).number();
            }
        }
        record("seek/table", secondsSince(start));
        // Any miss marks the run as an error, since every code was generated from an existing row.
        if (found != kSeeks)
            state.SkipWithError("a seek failed");
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Seek_Sqlite(benchmark::State &state)
{
    prepareSeekSqlite();
    const QString path = folderPath("seek.sqlite");
    const auto rows = seekRows();
    std::vector<std::string> codes;
    for (int r : rows)
        codes.push_back(line(r).code);
    for (auto _ : state) {
        sqlite3 *db = bench::openSqlite(path, Durability::NoSync);
        sqlite3_stmt *query = nullptr;
        // ORDER BY rowid LIMIT 1 picks the lowest rowid among rows sharing a code, as codes repeat
        // once rows pass 200003.
        sqlite3_prepare_v2(db, "SELECT prezzo FROM righe WHERE codart = ? ORDER BY rowid LIMIT 1",
                           -1, &query, nullptr);
        const auto start = std::chrono::steady_clock::now();
        double sum = 0;
        int found = 0;
        for (const std::string &code : codes) {
            // SQLITE_STATIC is enough: each string stays in codes for the whole loop, and the
            // statement is reset before the next bind.
            sqlite3_bind_text(query, 1, code.c_str(), int(code.size()), SQLITE_STATIC);
            if (sqlite3_step(query) == SQLITE_ROW) {
                ++found;
                sum += sqlite3_column_double(query, 0);
            }
            sqlite3_reset(query);
        }
        record("seek/sqlite", secondsSince(start));
        sqlite3_finalize(query);
        sqlite3_close(db);
        if (found != kSeeks)
            state.SkipWithError("a query failed");
        benchmark::DoNotOptimize(sum);
    }
}

// A shared table walked in an index order with a filter, one skip() at a time as a report does.
void BM_OrderedScanFilter_Table(benchmark::State &state)
{
    prepareSeekTable();
    for (auto _ : state) {
        WorkArea area;
        area.open("SEEK", false);
        // Walked in order 2 under an xBase filter; the SQLite query below repeats the same
        // condition in its WHERE.
        area.setOrder(2);
        area.setFilter(QStringLiteral("PREZZO > 500 .AND. CODCLI < 1000"));
        const int quantity = area.fieldIndex(u"QTA");
        const auto start = std::chrono::steady_clock::now();
        double sum = 0;
        for (area.goTop(); !area.eof(); area.skip())
            sum += area.value(quantity).number();
        record("scan/table", secondsSince(start));
        benchmark::DoNotOptimize(sum);
    }
}

void BM_OrderedScanFilter_Sqlite(benchmark::State &state)
{
    prepareSeekSqlite();
    const QString path = folderPath("seek.sqlite");
    for (auto _ : state) {
        sqlite3 *db = bench::openSqlite(path, Durability::NoSync);
        sqlite3_stmt *query = nullptr;
        // INDEXED BY makes SQLite walk datfat2, the same order as the table's second tag, instead
        // of choosing another plan.
        sqlite3_prepare_v2(db,
                           "SELECT qta FROM righe INDEXED BY datfat2 WHERE prezzo > 500 AND "
                           "codcli < 1000 ORDER BY datareg, fatnum, codcli, rowid",
                           -1, &query, nullptr);
        const auto start = std::chrono::steady_clock::now();
        double sum = 0;
        while (sqlite3_step(query) == SQLITE_ROW)
            sum += sqlite3_column_double(query, 0);
        record("scan/sqlite", secondsSince(start));
        sqlite3_finalize(query);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

// One iteration each; run with --benchmark_repetitions to get the min and median the pairs print.
BENCHMARK(BM_BulkAppend_Table)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkAppend_Sqlite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedAppend_Table)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedAppend_Sqlite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexBuild_Table)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexBuild_Sqlite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexBuild_ReadAndSort)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Seek_Table)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Seek_Sqlite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderedScanFilter_Table)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderedScanFilter_Sqlite)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::runBenchmarks(argc, argv);
    std::printf("\n%d rows, %d seeks (ratio = table engine / reference; below 1 is faster)\n",
                rowCount(), kSeeks);
    bench::Timings &t = bench::timings();
    // The durability text is printed beside each pair, naming what both sides made durable.
    const char *atEnd = bench::durabilityText(Durability::SyncAtEnd);
    const char *never = bench::durabilityText(Durability::NoSync);
    t.printPair("bulk append, 3 tags kept current / SQLite, 3 indexes", "append/table",
                "append/sqlite", atEnd);
    t.printPair("shared appends (rows/10), each committed / SQLite autocommit", "shared/table",
                "shared/sqlite", never);
    t.printPair("index build, 3 tags / SQLite CREATE INDEX", "index/table", "index/sqlite", atEnd);
    t.printPair("index build / floor: read the DBF and sort the keys", "index/table",
                "index/floor", "the floor writes nothing");
    t.printPair("100,000 random seeks (WorkArea::seek) / SQLite prepared lookups", "seek/table",
                "seek/sqlite", nullptr);
    t.printPair("ordered scan with filter (skip) / SQLite", "scan/table", "scan/sqlite", nullptr);
    return 0;
}
