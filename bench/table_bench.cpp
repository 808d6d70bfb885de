// The table engine beside SQLite on the same invoice-line rows, in the same run.
// Rows: MURENO_BENCH_ROWS (default 1,000,000); seeks: 100,000. Each pair prints its ratio
// (ours / SQLite, lower is better) after the Google Benchmark table.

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

int rowCount()
{
    const QByteArray env = qgetenv("MURENO_BENCH_ROWS");
    return env.isEmpty() ? 1000000 : env.toInt();
}

constexpr int kSeeks = 100000;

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

Line line(int i)
{
    Line l;
    char code[32];
    std::snprintf(code, sizeof code, "ART%07d", int((std::int64_t(i) * 7919) % 200003));
    l.code = code;
    l.description = "Articolo di prova numero " + std::to_string(i % 1000);
    l.date = Date::fromYmd(2015, 1, 1).addDays(i / 300);
    l.invoice = i / 5 % 1000000;
    l.customer = int((std::int64_t(i) * 31) % 2000) + 1;
    l.quantity = double(i % 50 + 1);
    l.price = double((std::int64_t(i) * 37) % 100000) / 100.0;
    return l;
}

const std::vector<table::FieldSpec> kFields = {
    {"CODART", 'C', 15, 0}, {"DESART", 'C', 40, 0}, {"DATAREG", 'D', 8, 0}, {"FATNUM", 'N', 6, 0},
    {"CODCLI", 'N', 6, 0},  {"QTA", 'N', 10, 3},    {"PREZZO", 'N', 12, 2}};

const char *kTagKeys[3][2] = {{"CODART1", "CODART"},
                              {"DATFAT2", "DTOS(DATAREG)-Str(FATNUM,6)-Str(CODCLI,6)"},
                              {"PREZZO3", "PREZZO"}};

std::map<std::string, double> g_seconds;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The working folder holds the prepared tables; each benchmark works on copies.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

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

void createTags(WorkArea &area)
{
    for (const auto &tag : kTagKeys)
        area.createTag(tag[0], tag[1]);
}

// ---- SQLite

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", error);
        sqlite3_free(error);
        std::abort();
    }
}

sqlite3 *openSqlite(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    return db;
}

const char *kSqliteIndexes[3] = {"CREATE INDEX codart1 ON righe(codart)",
                                 "CREATE INDEX datfat2 ON righe(datareg, fatnum, codcli)",
                                 "CREATE INDEX prezzo3 ON righe(prezzo)"};

void sqliteInsert(sqlite3 *db, int rows)
{
    exec(db, "BEGIN");
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO righe VALUES (?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (int i = 0; i < rows; ++i) {
        const Line l = line(i);
        char day[16];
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
sqlite3 *freshIndexedSqlite(const char *name)
{
    const QString path = folder().filePath(QString::fromLatin1(name));
    QFile::remove(path);
    QFile::remove(path + "-wal");
    sqlite3 *db = openSqlite(path);
    sqliteCreateTable(db);
    for (const char *sql : kSqliteIndexes)
        exec(db, sql);
    return db;
}

// ---- prepared data, built once

const QString &preparedDbf()
{
    static const QString path = [] {
        QDir::setCurrent(folder().path());
        WorkArea::create("BASE", kFields);
        WorkArea area;
        area.open("BASE", true);
        appendLines(area, rowCount());
        area.close();
        return folder().filePath("BASE.DBF");
    }();
    return path;
}

const QString &preparedSqlite()
{
    static const QString path = [] {
        const QString p = folder().filePath("base.sqlite");
        sqlite3 *db = openSqlite(p);
        sqliteCreateTable(db);
        sqliteInsert(db, rowCount());
        sqlite3_close(db);
        return p;
    }();
    return path;
}

void copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    QFile::copy(from, to);
}

// ---- the pairs

void BM_BulkAppend_Table(benchmark::State &state)
{
    for (auto _ : state) {
        QDir::setCurrent(folder().path());
        QFile::remove("APP.DBF");
        QFile::remove("APP.CDX");
        WorkArea::create("APP", kFields);
        WorkArea area;
        area.open("APP", true);
        createTags(area);
        const auto start = std::chrono::steady_clock::now();
        appendLines(area, rowCount());
        area.close();
        g_seconds["append/table"] = secondsSince(start);
    }
}

void BM_BulkAppend_Sqlite(benchmark::State &state)
{
    for (auto _ : state) {
        sqlite3 *db = freshIndexedSqlite("app.sqlite");
        const auto start = std::chrono::steady_clock::now();
        sqliteInsert(db, rowCount());
        sqlite3_close(db);
        g_seconds["append/sqlite"] = secondsSince(start);
    }
}

// Shared use: every append is committed at once and seen by other workstations, with the tags
// written key by key under the index lock; beside SQLite committing every row on its own.
void BM_SharedAppend_Table(benchmark::State &state)
{
    for (auto _ : state) {
        QDir::setCurrent(folder().path());
        QFile::remove("SHR.DBF");
        QFile::remove("SHR.CDX");
        WorkArea::create("SHR", kFields);
        {
            WorkArea area;
            area.open("SHR", true);
            createTags(area);
        }
        WorkArea area;
        area.open("SHR", false);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rowCount() / 10; ++i) {
            appendLines(area, 1);
            area.unlockAll();
        }
        area.close();
        g_seconds["shared/table"] = secondsSince(start);
    }
}

void BM_SharedAppend_Sqlite(benchmark::State &state)
{
    for (auto _ : state) {
        sqlite3 *db = freshIndexedSqlite("shr.sqlite");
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
        g_seconds["shared/sqlite"] = secondsSince(start);
    }
}

void BM_IndexBuild_Table(benchmark::State &state)
{
    preparedDbf();
    for (auto _ : state) {
        QDir::setCurrent(folder().path());
        copyFile(preparedDbf(), folder().filePath("IDX.DBF"));
        QFile::remove("IDX.CDX");
        WorkArea area;
        area.open("IDX", true);
        const auto start = std::chrono::steady_clock::now();
        createTags(area);
        area.close();
        g_seconds["index/table"] = secondsSince(start);
    }
}

void BM_IndexBuild_Sqlite(benchmark::State &state)
{
    preparedSqlite();
    for (auto _ : state) {
        const QString path = folder().filePath("idx.sqlite");
        copyFile(preparedSqlite(), path);
        sqlite3 *db = openSqlite(path);
        const auto start = std::chrono::steady_clock::now();
        for (const char *sql : kSqliteIndexes)
            exec(db, sql);
        sqlite3_close(db);
        g_seconds["index/sqlite"] = secondsSince(start);
    }
}

// The floor for an index build: read every record and sort the three keys in memory.
void BM_IndexBuild_ReadAndSort(benchmark::State &state)
{
    preparedDbf();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        table::DbfFile dbf;
        dbf.open(preparedDbf());
        const std::uint32_t count = dbf.recordCount();
        const int length = dbf.recordLength();
        const auto &f = dbf.fields();
        std::vector<std::pair<std::string, std::uint32_t>> keys[3];
        for (auto &k : keys)
            k.reserve(count);
        std::vector<char> chunk(size_t(length) * 4096);
        for (std::uint32_t first = 1; first <= count; first += 4096) {
            const std::uint32_t n = std::min<std::uint32_t>(4096, count - first + 1);
            dbf.file().readExactlyAt(dbf.headerLength() + std::int64_t(first - 1) * length,
                                     chunk.data(), std::int64_t(n) * length);
            for (std::uint32_t i = 0; i < n; ++i) {
                const char *r = chunk.data() + size_t(i) * length;
                keys[0].emplace_back(std::string(r + f[0].offset(), 15), first + i);
                keys[1].emplace_back(std::string(r + f[2].offset(), 8) +
                                         std::string(r + f[3].offset(), 6) +
                                         std::string(r + f[4].offset(), 6),
                                     first + i);
                keys[2].emplace_back(std::string(r + f[6].offset(), 12), first + i);
            }
        }
        for (auto &k : keys)
            std::sort(k.begin(), k.end());
        benchmark::DoNotOptimize(keys);
        g_seconds["index/floor"] = secondsSince(start);
    }
}

std::vector<int> seekRows()
{
    std::mt19937 random(42);
    std::vector<int> rows(kSeeks);
    for (int &r : rows)
        r = int(random() % unsigned(rowCount()));
    return rows;
}

// SEEK.DBF with its three tags, for the seeks and the scan.
void prepareSeekTable()
{
    static const bool done = [] {
        preparedDbf();
        QDir::setCurrent(folder().path());
        copyFile(preparedDbf(), folder().filePath("SEEK.DBF"));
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
    static const bool done = [] {
        preparedSqlite();
        const QString path = folder().filePath("seek.sqlite");
        copyFile(preparedSqlite(), path);
        sqlite3 *db = openSqlite(path);
        for (const char *sql : kSqliteIndexes)
            exec(db, sql);
        sqlite3_close(db);
        return true;
    }();
    (void)done;
}

void BM_Seek_Table(benchmark::State &state)
{
    prepareSeekTable();
    const auto rows = seekRows();
    for (auto _ : state) {
        WorkArea area;
        area.open("SEEK", false);
        area.setOrder(1);
        const int price = area.fieldIndex(u"PREZZO");
        const auto start = std::chrono::steady_clock::now();
        double sum = 0;
        int found = 0;
        for (int r : rows) {
            if (area.seek(Value(QString::fromLatin1(line(r).code.c_str())))) {
                ++found;
                sum += area.value(price).number();
            }
        }
        g_seconds["seek/table"] = secondsSince(start);
        if (found != kSeeks)
            state.SkipWithError("a seek failed");
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Seek_Sqlite(benchmark::State &state)
{
    prepareSeekSqlite();
    const QString path = folder().filePath("seek.sqlite");
    const auto rows = seekRows();
    for (auto _ : state) {
        sqlite3 *db = openSqlite(path);
        sqlite3_stmt *query = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM righe WHERE codart = ? ORDER BY rowid LIMIT 1", -1,
                           &query, nullptr);
        const auto start = std::chrono::steady_clock::now();
        double sum = 0;
        int found = 0;
        for (int r : rows) {
            const std::string code = line(r).code;
            sqlite3_bind_text(query, 1, code.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW) {
                ++found;
                sum += sqlite3_column_double(query, 6);
            }
            sqlite3_reset(query);
        }
        g_seconds["seek/sqlite"] = secondsSince(start);
        sqlite3_finalize(query);
        sqlite3_close(db);
        if (found != kSeeks)
            state.SkipWithError("a query failed");
        benchmark::DoNotOptimize(sum);
    }
}

void BM_OrderedScanFilter_Table(benchmark::State &state)
{
    prepareSeekTable();
    for (auto _ : state) {
        WorkArea area;
        area.open("SEEK", false);
        area.setOrder(2);
        area.setFilter(QStringLiteral("PREZZO > 500 .AND. CODCLI < 1000"));
        const int quantity = area.fieldIndex(u"QTA");
        const auto start = std::chrono::steady_clock::now();
        double sum = 0;
        for (area.goTop(); !area.eof(); area.skip())
            sum += area.value(quantity).number();
        g_seconds["scan/table"] = secondsSince(start);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_OrderedScanFilter_Sqlite(benchmark::State &state)
{
    prepareSeekSqlite();
    const QString path = folder().filePath("seek.sqlite");
    for (auto _ : state) {
        sqlite3 *db = openSqlite(path);
        sqlite3_stmt *query = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT qta FROM righe INDEXED BY datfat2 WHERE prezzo > 500 AND "
                           "codcli < 1000 ORDER BY datareg, fatnum, codcli, rowid",
                           -1, &query, nullptr);
        const auto start = std::chrono::steady_clock::now();
        double sum = 0;
        while (sqlite3_step(query) == SQLITE_ROW)
            sum += sqlite3_column_double(query, 0);
        g_seconds["scan/sqlite"] = secondsSince(start);
        sqlite3_finalize(query);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto ratio = [](const char *label, const char *ours, const char *theirs) {
        if (!g_seconds.count(ours) || !g_seconds.count(theirs))
            return;
        std::printf("%-46s %9.3f s  vs %9.3f s  ratio %.2f\n", label, g_seconds[ours],
                    g_seconds[theirs], g_seconds[ours] / g_seconds[theirs]);
    };
    std::printf("\n%d rows, %d seeks (ratio = table engine / reference; below 1 is faster)\n",
                rowCount(), kSeeks);
    ratio("bulk append, 3 tags kept current / SQLite", "append/table", "append/sqlite");
    ratio("shared appends (rows/10), each committed / SQLite", "shared/table", "shared/sqlite");
    ratio("index build, 3 tags / SQLite CREATE INDEX", "index/table", "index/sqlite");
    ratio("index build / read the DBF and sort the keys", "index/table", "index/floor");
    ratio("100,000 random seeks / SQLite point lookups", "seek/table", "seek/sqlite");
    ratio("ordered scan with filter / SQLite", "scan/table", "scan/sqlite");
    return 0;
}
