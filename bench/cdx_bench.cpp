// One tag over 1,000,000 keys built the way reindex, pack and "Verifica Archivi" build it
// (WorkArea::createTags), and 100,000 random seeks through WorkArea::seek, each beside SQLite
// doing the same work (CREATE INDEX over the same rows; a prepared lookup) and the build beside
// its floor (read the table and sort its keys with the engine's fastest sort). Rows:
// MURENO_BENCH_ROWS; MURENO_BENCH_DIR keeps the prepared files; --benchmark_repetitions=N.
#include "bench_support.h"

#include "platform/table/cdx_file.h"
#include "platform/table/cdx_key.h"
#include "platform/table/dbf_file.h"
#include "platform/table/work_area.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace table;
using bench::Durability;

namespace {

// The same 100,000 keys are looked up by the engine and by SQLite.
constexpr int kSeeks = 100000;
// Twenty bytes is both the width of field NOME and the tag key length; the longest text, "VERDI
// SRL" followed by six digits, is 15 characters and fits.
constexpr int kKeyLength = 20;

// Invoice-line-like keys: a customer name and a document number.
std::vector<std::string> makeTexts()
{
    static const char *names[] = {"ROSSI",  "BIANCHI", "VERDI SRL", "FERRARI", "ESPOSITO",
                                  "ROMANO", "COLOMBO", "RICCI",     "MARINO",  "GRECO"};
    // The fixed seed 1 gives the same texts on every run and to both sides, and texts may repeat,
    // so the tag holds duplicate keys.
    std::mt19937 random(1);
    std::vector<std::string> texts;
    texts.reserve(size_t(bench::rowCount()));
    for (int i = 0; i < bench::rowCount(); ++i)
        texts.push_back(std::string(names[random() % 10]) + std::to_string(random() % 1000000));
    return texts;
}

const std::vector<std::string> &texts()
{
    // Built once on first use and shared by every benchmark, so the engine and SQLite index
    // identical rows.
    static const std::vector<std::string> all = makeTexts();
    return all;
}

std::vector<std::string> seekKeys()
{
    // Seed 2 makes each call return the same list, so both seek benchmarks look up identical keys,
    // and each key exists in the table.
    std::mt19937 random(2);
    std::vector<std::string> keys;
    for (int i = 0; i < kSeeks; ++i)
        keys.push_back(texts()[random() % texts().size()]);
    return keys;
}

// NOMI.DBF (one field NOME C 20) with the texts, made once.
const QString &preparedDbf()
{
    // The lambda runs once. The file name carries the row count, for example NOMI.DBF.1000000, so
    // another MURENO_BENCH_ROWS value builds its own file.
    static const QString path = [] {
        const QString done = bench::inFolder(QStringLiteral("NOMI.DBF.%1").arg(bench::rowCount()));
        if (!QFile::exists(done)) {
            QDir::setCurrent(bench::folder());
            // An old NOMI.DBF is removed so that create starts from an empty table.
            QFile::remove("NOMI.DBF");
            WorkArea::create("NOMI", {{"NOME", 'C', kKeyLength, 0}});
            WorkArea area;
            area.open("NOMI", true);
            for (const std::string &text : texts()) {
                area.append();
                area.setValue(0, xbase::Value(QString::fromLatin1(text.c_str())));
            }
            area.close();
            // The rename happens only after close, so the row-count-named file exists only once it
            // has been fully written, and its presence is what skips the build next time.
            QFile::rename(bench::inFolder("NOMI.DBF"), done);
        }
        return done;
    }();
    return path;
}

const std::vector<TagDefinition> kTag = {{"NOME1", "NOME", ""}};

void BM_CdxBuild(benchmark::State &state)
{
    for (auto _ : state) {
        // Copying the table and opening it are excluded from Google Benchmark's timing, and the
        // program's own timer starts only after ResumeTiming.
        state.PauseTiming();
        QDir::setCurrent(bench::folder());
        bench::copyFile(preparedDbf(), bench::inFolder("B.DBF"));
        // B.CDX is removed so createTags builds the tag from nothing rather than over an older
        // index.
        QFile::remove("B.CDX");
        WorkArea area;
        area.open("B", true);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        area.createTags(kTag);
        area.close();
        // The sync is inside the timed region, matching SQLite's synchronous=FULL on the other
        // side of the pair.
        bench::syncFiles({bench::inFolder("B.CDX")});
        bench::timings().record("build/table", bench::secondsSince(start));
    }
}
BENCHMARK(BM_CdxBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor for a build: read the table in large blocks and sort its keys.
void BM_ReadAndSort(benchmark::State &state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DbfFile dbf;
        dbf.open(preparedDbf());
        const std::uint32_t count = dbf.recordCount();
        const int length = dbf.recordLength();
        const int offset = dbf.fields()[0].offset();
        KeyBatch keys(kKeyLength);
        keys.reserve(count);
        // The number of records per read of about 1 MiB, never less than 1; for a 21-byte record
        // this is 1048576/21 = 49,932.
        const std::uint32_t block = std::max(1, (1 << 20) / length);
        std::vector<char> chunk(size_t(length) * block);
        for (std::uint32_t first = 1; first <= count; first += block) {
            // The last block is shorter: n is the number of records left, count - first + 1.
            const std::uint32_t n = std::min(block, count - first + 1);
            // Record numbers start at 1, so record first begins at headerLength +
            // (first-1)*length.
            dbf.file().readExactlyAt(dbf.headerLength() + std::int64_t(first - 1) * length,
                                     chunk.data(), std::int64_t(n) * length);
            for (std::uint32_t i = 0; i < n; ++i)
                keys.add(KeyView(chunk.data() + size_t(i) * length + offset, kKeyLength), first + i);
        }
        keys.sort();
        benchmark::DoNotOptimize(keys);
        bench::timings().record("build/floor", bench::secondsSince(start));
    }
}
BENCHMARK(BM_ReadAndSort)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CdxSeek(benchmark::State &state)
{
    // The tag is built before the loop and outside any timing; only the seeks are measured.
    QDir::setCurrent(bench::folder());
    bench::copyFile(preparedDbf(), bench::inFolder("S.DBF"));
    QFile::remove("S.CDX");
    {
        WorkArea area;
        area.open("S", true);
        area.createTags(kTag);
    }
    std::vector<xbase::Value> keys;
    for (const std::string &key : seekKeys())
        keys.push_back(xbase::Value(QString::fromLatin1(key.c_str())));
    for (auto _ : state) {
        // The table is opened in each iteration before the timer starts, so opening cost is
        // excluded.
        WorkArea area;
        area.open("S", false);
        const auto start = std::chrono::steady_clock::now();
        std::uint64_t found = 0;
        for (const xbase::Value &key : keys) {
            area.seek(key);
            // Summing the record numbers keeps every seek observable to the compiler.
            found += area.recordNumber();
        }
        bench::timings().record("seek/table", bench::secondsSince(start));
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kSeeks);
}
BENCHMARK(BM_CdxSeek)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keys kept current one write at a time, in record order (random key order): the tree alone.
void BM_CdxInsert(benchmark::State &state)
{
    // The count comes from Arg(100000) at registration.
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    for (auto _ : state) {
        CdxFile file;
        file.create(dir.filePath("I.CDX"));
        file.addTag({"NOME1", "NOME", "", kKeyLength, KeyType::Character});
        CdxTree &tree = file.tree(0);
        // Texts are taken modulo their number, so count may exceed the row count; record numbers
        // start at 1.
        for (int i = 0; i < count; ++i)
            tree.insert(characterKey(texts()[size_t(i) % texts().size()], kKeyLength),
                        static_cast<std::uint32_t>(i + 1));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CdxInsert)->Arg(100000)->Unit(benchmark::kMillisecond);

sqlite3 *sqliteWithRows(const QString &path)
{
    // Leftover database, journal and WAL files from earlier runs are removed, so every run starts
    // from an empty database.
    bench::removeSqlite(path);
    sqlite3 *db = bench::openSqlite(path, Durability::SyncAtEnd);
    bench::exec(db, "CREATE TABLE t(nome TEXT)");
    // All rows are inserted in one transaction, so the load is a single commit.
    bench::exec(db, "BEGIN");
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?)", -1, &insert, nullptr);
    for (const std::string &text : texts()) {
        sqlite3_bind_text(insert, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    bench::exec(db, "COMMIT");
    return db;
}

void BM_SqliteCreateIndex(benchmark::State &state)
{
    sqlite3 *db = sqliteWithRows(bench::inFolder("b.sqlite"));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // In autocommit mode, CREATE INDEX commits under synchronous=FULL, so the timed build
        // includes its sync.
        bench::exec(db, "CREATE INDEX i ON t(nome)");
        bench::timings().record("build/sqlite", bench::secondsSince(start));
        state.PauseTiming();
        // The drop is untimed, so each iteration times a full build.
        bench::exec(db, "DROP INDEX i");
        state.ResumeTiming();
    }
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteCreateIndex)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SqliteSeek(benchmark::State &state)
{
    sqlite3 *db = sqliteWithRows(bench::inFolder("s.sqlite"));
    bench::exec(db, "CREATE INDEX i ON t(nome)");
    sqlite3_stmt *query = nullptr;
    // Lands on the first key not below the one sought, taking the lowest rowid among equal keys,
    // which is the position the engine's seek is compared with.
    sqlite3_prepare_v2(db, "SELECT rowid FROM t WHERE nome >= ? ORDER BY nome, rowid LIMIT 1", -1,
                       &query, nullptr);
    const std::vector<std::string> keys = seekKeys();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::uint64_t found = 0;
        for (const std::string &key : keys) {
            sqlite3_bind_text(query, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(query) == SQLITE_ROW)
                found += static_cast<std::uint64_t>(sqlite3_column_int64(query, 0));
            // The reset lets the same prepared statement be bound and stepped again for the next
            // key.
            sqlite3_reset(query);
        }
        bench::timings().record("seek/sqlite", bench::secondsSince(start));
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kSeeks);
    sqlite3_finalize(query);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteSeek)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // A QCoreApplication is enough here, since nothing in this program opens a window.
    QCoreApplication app(argc, argv);
    bench::runBenchmarks(argc, argv);
    std::printf("\n%d keys of %d bytes, %d seeks\n", bench::rowCount(), kKeyLength, kSeeks);
    bench::Timings &t = bench::timings();
    t.printPair("tag build (createTags) / SQLite CREATE INDEX", "build/table", "build/sqlite",
                bench::durabilityText(Durability::SyncAtEnd));
    t.printPair("tag build / floor: read the table and sort its keys", "build/table",
                "build/floor", "the floor writes nothing");
    // A null durability makes printPair print "no writes", since neither side writes.
    t.printPair("100,000 seeks (WorkArea::seek) / SQLite prepared lookups", "seek/table",
                "seek/sqlite", nullptr);
    return 0;
}
