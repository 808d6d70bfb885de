#pragma once

// What the benchmarks share: the working folder, the row count, the durability of each pair
// (the same on both sides, and printed), SQLite opened in that durability, the timings of
// several runs reported as min and median, and how a benchmark program runs.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

// MURENO_BENCH_SCALE (default 1): the divisor of the benchmarks sized in documents and rows.
inline int scale()
{
    const QByteArray env = qgetenv("MURENO_BENCH_SCALE");
    return env.isEmpty() ? 1 : std::max(1, env.toInt());
}

// MURENO_BENCH_ROWS, else fallback.
inline int rowCount(int fallback = 1000000)
{
    const QByteArray env = qgetenv("MURENO_BENCH_ROWS");
    return env.isEmpty() ? fallback : env.toInt();
}

// The folder of the prepared tables: MURENO_BENCH_DIR when set (kept between runs, so a second
// run skips the preparation), else a temporary folder.
inline const QString &folder()
{
    static QTemporaryDir temporary;
    static const QString path = [] {
        const QByteArray env = qgetenv("MURENO_BENCH_DIR");
        if (env.isEmpty())
            return temporary.path();
        QDir().mkpath(QString::fromLocal8Bit(env));
        return QDir(QString::fromLocal8Bit(env)).absolutePath();
    }();
    return path;
}

inline QString inFolder(const QString &name)
{
    return QDir(folder()).filePath(name);
}

// Makes a temporary folder of this run the current one (removed at the end), for tables a
// benchmark always makes afresh.
inline void enterScratchFolder()
{
    static QTemporaryDir scratch;
    QDir::setCurrent(scratch.path());
}

// The program's windows and meters need a platform: offscreen unless one is chosen.
inline void useOffscreenPlatformUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the benchmarks the command line names (all by default).
inline void runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// Both sides of a pair either make their work durable at its end (fdatasync for the engine,
// SQLite's default rollback journal with synchronous=FULL) or neither syncs (SQLite in WAL with
// synchronous=OFF, its fastest mode for many small commits).
enum class Durability { SyncAtEnd, NoSync };

inline const char *durabilityText(Durability durability)
{
    return durability == Durability::SyncAtEnd
               ? "both sync at the end (engine fdatasync; SQLite journal DELETE, synchronous FULL)"
               : "neither syncs (SQLite WAL, synchronous OFF)";
}

inline void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s (%s)\n", error, sql);
        sqlite3_free(error);
        std::abort();
    }
}

inline sqlite3 *openSqlite(const QString &path, Durability durability)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    exec(db, durability == Durability::SyncAtEnd
                 ? "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                 : "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;");
    return db;
}

inline void removeSqlite(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// The engine's side of "sync at the end": every named file that exists reaches the disk.
inline void syncFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::close(fd);
    }
}

inline void copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(from));
        std::abort();
    }
}

inline double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds of every run by name; pairs print min and median of each side and the ratio of the
// medians (with the lowest and highest ratio of runs taken in the same repetition).
class Timings
{
public:
    void record(const std::string &name, double seconds) { m_seconds[name].push_back(seconds); }

    void printPair(const char *label, const std::string &ours, const std::string &theirs,
                   const char *durability)
    {
        if (!m_seconds.count(ours) || !m_seconds.count(theirs))
            return;
        const std::vector<double> &a = m_seconds[ours];
        const std::vector<double> &b = m_seconds[theirs];
        double low = 1e300, high = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            low = std::min(low, a[i] / b[i]);
            high = std::max(high, a[i] / b[i]);
        }
        std::printf("%s\n  ours  min %8.3f s  median %8.3f s\n  ref.  min %8.3f s  median "
                    "%8.3f s\n  ratio of medians %.2f (runs %.2f-%.2f, %zu runs)\n  %s\n",
                    label, min(a), median(a), min(b), median(b), median(a) / median(b), low, high,
                    std::min(a.size(), b.size()), durability ? durability : "no writes");
    }

private:
    static double min(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
    static double median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> m_seconds;
};

inline Timings &timings()
{
    static Timings all;
    return all;
}

// Times run() once per iteration under name in timings(); a run that gives nothing (its tables
// did not open) skips the benchmark with failure. The last run's result.
template <class Run>
auto timeEachRun(benchmark::State &state, const std::string &name, const char *failure, Run run)
{
    decltype(run()) result{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto produced = run();
        timings().record(name, secondsSince(start));
        if (!produced) {
            state.SkipWithError(failure);
            break;
        }
        result = std::move(produced); // the result before is freed outside the timing
    }
    return result;
}

} // namespace bench
