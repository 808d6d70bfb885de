// Bulk build of one tag over 1,000,000 keys and 100,000 random seeks, each beside SQLite doing
// the same work (CREATE INDEX over the same rows; indexed point lookups).
#include "platform/table/cdx_file.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace table;

namespace {

constexpr int kRows = 1000000;
constexpr int kSeeks = 100000;
constexpr int kKeyLength = 20;

// Invoice-line-like keys: a customer name and a document number.
std::vector<std::string> makeTexts()
{
    static const char *names[] = {"ROSSI",  "BIANCHI", "VERDI SRL", "FERRARI", "ESPOSITO",
                                  "ROMANO", "COLOMBO", "RICCI",     "MARINO",  "GRECO"};
    std::mt19937 random(1);
    std::vector<std::string> texts;
    texts.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        texts.push_back(std::string(names[random() % 10]) + std::to_string(random() % 1000000));
    return texts;
}

const std::vector<std::string> &texts()
{
    static const std::vector<std::string> all = makeTexts();
    return all;
}

std::vector<IndexEntry> sortedEntries()
{
    std::vector<IndexEntry> entries;
    entries.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        entries.push_back(
            {characterKey(texts()[i], kKeyLength), static_cast<std::uint32_t>(i + 1)});
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<std::string> seekKeys()
{
    std::mt19937 random(2);
    std::vector<std::string> keys;
    for (int i = 0; i < kSeeks; ++i)
        keys.push_back(texts()[random() % kRows]);
    return keys;
}

void BM_CdxBuild(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<IndexEntry> entries;
        entries.reserve(kRows);
        for (int i = 0; i < kRows; ++i)
            entries.push_back(
                {characterKey(texts()[i], kKeyLength), static_cast<std::uint32_t>(i + 1)});
        CdxFile file;
        file.create(dir.filePath("B.CDX"));
        file.addTag({"NOME1", "NOME", "", kKeyLength, KeyType::Character});
        state.ResumeTiming();
        sortIndexEntries(entries); // the sort is part of building an index
        file.tree(0).build(entries);
        file.sync();
    }
}
BENCHMARK(BM_CdxBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor for a build: sorting the same keys in memory.
void BM_SortOnly(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<IndexEntry> entries;
        entries.reserve(kRows);
        for (int i = 0; i < kRows; ++i)
            entries.push_back(
                {characterKey(texts()[i], kKeyLength), static_cast<std::uint32_t>(i + 1)});
        state.ResumeTiming();
        std::sort(entries.begin(), entries.end());
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_SortOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CdxSeek(benchmark::State &state)
{
    QTemporaryDir dir;
    CdxFile file;
    file.create(dir.filePath("S.CDX"));
    file.addTag({"NOME1", "NOME", "", kKeyLength, KeyType::Character});
    file.tree(0).build(sortedEntries());
    const std::vector<std::string> keys = seekKeys();
    for (auto _ : state) {
        std::uint64_t found = 0;
        for (const std::string &key : keys)
            found += file.tree(0).seekAtLeast(characterKey(key, kKeyLength)).entry().record;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kSeeks);
}
BENCHMARK(BM_CdxSeek)->Unit(benchmark::kMillisecond);

// Keys kept current one write at a time, in record order (random key order).
void BM_CdxInsert(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    for (auto _ : state) {
        CdxFile file;
        file.create(dir.filePath("I.CDX"));
        file.addTag({"NOME1", "NOME", "", kKeyLength, KeyType::Character});
        CdxTree &tree = file.tree(0);
        for (int i = 0; i < count; ++i)
            tree.insert(characterKey(texts()[i], kKeyLength), static_cast<std::uint32_t>(i + 1));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CdxInsert)->Arg(100000)->Unit(benchmark::kMillisecond);

sqlite3 *sqliteWithRows(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE t(nome TEXT)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?)", -1, &insert, nullptr);
    for (const std::string &text : texts()) {
        sqlite3_bind_text(insert, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

void BM_SqliteCreateIndex(benchmark::State &state)
{
    QTemporaryDir dir;
    sqlite3 *db = sqliteWithRows(dir.filePath("b.sqlite"));
    for (auto _ : state) {
        sqlite3_exec(db, "CREATE INDEX i ON t(nome)", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_exec(db, "DROP INDEX i", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteCreateIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SqliteSeek(benchmark::State &state)
{
    QTemporaryDir dir;
    sqlite3 *db = sqliteWithRows(dir.filePath("s.sqlite"));
    sqlite3_exec(db, "CREATE INDEX i ON t(nome)", nullptr, nullptr, nullptr);
    sqlite3_stmt *query = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM t WHERE nome >= ? ORDER BY nome LIMIT 1", -1, &query,
                       nullptr);
    const std::vector<std::string> keys = seekKeys();
    for (auto _ : state) {
        std::uint64_t found = 0;
        for (const std::string &key : keys) {
            sqlite3_bind_text(query, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(query) == SQLITE_ROW)
                found += static_cast<std::uint64_t>(sqlite3_column_int64(query, 0));
            sqlite3_reset(query);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kSeeks);
    sqlite3_finalize(query);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteSeek)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
