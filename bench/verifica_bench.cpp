// "Verifica Archivi" over invoice-sized data, through the program's own rebuild
// (setup::rebuildArchive: hold, pack through a new file, build every tag), beside SQLite's
// VACUUM; REINDEX of the same rows and beside a floor (read each table, copy its live records,
// fdatasync the copy, sort every tag's keys with the engine's fastest sort).
// Tables: CLIENTI 100,000 rows (13 tags), SCARICO, CONTACLI and FATTURE2 1,000,000 rows each
// (6, 4 and 1 tags): 24 tags. MURENO_BENCH_ROWS scales the large tables (CLIENTI takes a tenth);
// MURENO_BENCH_DIR keeps the prepared tables between runs. Run with --benchmark_repetitions=N.

#include "bench_support.h"

#include "accounts/schemas.h"
#include "documents/schemas.h"
#include "masterdata/schemas.h"
#include "platform/gui/meter.h"
#include "platform/table/cdx_key.h"
#include "platform/table/dbf_file.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "framework/archives.h"
#include "setup/archive_list.h"
#include "setup/crea_db.h"
#include "setup/indici.h"
#include "warehouse/schemas.h"

#include <QApplication>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

using bench::Durability;
using xbase::Value;

namespace {

// A table's schema and the number of rows to give it.
struct Table
{
    const table::TableSchema *schema;
    int rows;
};

const std::vector<Table> &tables()
{
    // Built once. CLIENTI gets a tenth of the row count and never fewer than 1; the other three
    // get the full count. Every side and main read this same list, in this order.
    static const std::vector<Table> all = {
        {&masterdata::CLIENTI, std::max(1, bench::rowCount() / 10)},
        {&warehouse::SCARICO, bench::rowCount()},
        {&accounts::CONTACLI, bench::rowCount()},
        {&documents::FATTURE2, bench::rowCount()},
    };
    return all;
}

// Path in the bench folder of one of the table's files. For example, CLIENTI with DBF and
// .PREPARED gives CLIENTI.PREPARED.DBF.
QString fileOf(const Table &table, const char *extension, const char *suffix = "")
{
    return bench::inFolder(QString::fromLatin1(table.schema->name) + QLatin1String(suffix) +
                           QLatin1Char('.') + QLatin1String(extension));
}

// Every 97th record is deleted, so that the pack has work.
bool deletedRow(int row)
{
    // Rows 96, 193, 290 and so on (counted from 0) are deleted, about one in 97. SQLite rowids in
    // the fresh table start at 1, so the same rows are rowids 97, 194 and so on, which the DELETE
    // in preparedSqlite picks with rowid % 97 = 0.
    return row % 97 == 96;
}

// The value of field f of row: texts from a small vocabulary with numbers (many repeats, as
// names and descriptions have), movement dates rising with the row, amounts spread out.
Value fieldValue(const table::FieldSchema &field, int f, int row)
{
    // Twenty words; mix % 20 picks one of them.
    static const char *words[] = {"ROSSI",   "BIANCHI", "VERDI",  "FERRARI", "ESPOSITO",
                                  "ROMANO",  "COLOMBO", "RICCI",  "MARINO",  "GRECO",
                                  "BRUNO",   "GALLI",   "CONTI",  "DE LUCA", "MANCINI",
                                  "COSTA",   "GIORDANO", "RIZZO", "LOMBARDI", "MORETTI"};
    // mix depends on both the row and the field index, so fields of one row, and one field on
    // nearby rows, get different values. The same row and field always give the same value, so the
    // DBF and SQLite copies hold the same data.
    const std::uint64_t mix = std::uint64_t(row) * (2654435761u + 2u * unsigned(f)) + unsigned(f);
    switch (field.type) {
    case 'C': {
        // Fields of width 1 or 2 get one of five letters. For example, a field with index 3 on row
        // 0 has mix 3 and gets F.
        if (field.width <= 2)
            return Value(QString(QChar("ABCFN"[mix % 5])));
        // Wider text is a word, a space and a number below 5000, cut to the field width. For
        // example, ROSSI 123 in a width of 6 becomes "ROSSI ".
        const QString text = QString::fromLatin1(words[mix % 20]) + QLatin1Char(' ') +
                             QString::number((mix >> 8) % 5000);
        return Value(text.left(field.width));
    }
    case 'N': {
        // These are the integer digits left after the point and the decimals, at most 6. Width 10
        // with 2 decimals leaves 7, so 6 are used; width 5 with none keeps 5. whole then stays
        // below 10^digits, and mix % 100 supplies the hundredths.
        const int digits = std::min(6, field.width - (field.decimals ? field.decimals + 1 : 0));
        const double whole = double((mix >> 4) % std::uint64_t(std::pow(10, digits)));
        return Value(field.decimals ? whole + double(mix % 100) / 100.0 : whole);
    }
    case 'D': {
        // Only DATAREG rises, at row / 300 days after the base date: rows 0 to 299 share a day,
        // and row 600 falls two days later. Other dates are spread over 3650 days.
        const bool rising = std::string_view(field.name) == "DATAREG";
        return Value(xbase::Date::fromYmd(2015, 1, 1).addDays(rising ? row / 300 : int(mix % 3650)));
    }
    case 'L':
        return Value(mix % 3 == 0);
    default:
        return Value(QString()); // memo: empty
    }
}

// ---- the engine's tables, prepared once

void prepareDbf(const Table &table)
{
    // The .PREPARED.DBF file marks the work as done. It is renamed into place last, so a run cut
    // short leaves no marker and the table is built again from the start.
    const QString done = fileOf(table, "DBF", ".PREPARED");
    if (QFile::exists(done))
        return;
    // The table is created and opened by bare name, so the bench folder becomes the current
    // directory first.
    QDir::setCurrent(bench::folder());
    // The table is built under NAME_P, and files left by an earlier unfinished build are removed
    // first.
    const QString name = QString::fromLatin1(table.schema->name) + QStringLiteral("_P");
    for (const char *extension : {"DBF", "FPT", "CDX"})
        QFile::remove(bench::inFolder(name + QLatin1Char('.') + QLatin1String(extension)));
    table::WorkArea::create(name, framework::fieldSpecs(*table.schema));
    table::WorkArea area;
    area.open(name, true);
    const auto &fields = table.schema->fields;
    for (int row = 0; row < table.rows; ++row) {
        area.append();
        for (size_t f = 0; f < fields.size(); ++f) {
            // Memo fields are skipped, since fieldValue would give them empty text anyway.
            if (fields[f].type != 'M')
                area.setValue(int(f), fieldValue(fields[f], int(f), row));
        }
        // Marks the row just appended, so the prepared file keeps deleted records for the pack to
        // drop.
        if (deletedRow(row))
            area.markDeleted();
    }
    area.close();
    // A memo file is present only when the table made one. It is moved before the DBF, whose
    // rename is the marker.
    if (QFile::exists(bench::inFolder(name + ".FPT")))
        QFile::rename(bench::inFolder(name + ".FPT"), fileOf(table, "FPT", ".PREPARED"));
    QFile::rename(bench::inFolder(name + ".DBF"), done);
}

// ---- SQLite: the same rows, an index for each tag on the fields of its key

QStringList keyFields(const char *key)
{
    static const QRegularExpression field(QStringLiteral("([A-Z][A-Z0-9_]*)\\s*(?:[,)]|$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Splits the key on '-' and keeps, from each part, the name after the first '(' and before the
    // first ','. For example, UPPER(DESCLI)-DTOS(DATAREG) gives DESCLI and DATAREG, and STR(NUM,6)
    // gives NUM. A part without parentheses is taken whole.
    QStringList names;
    for (const QString &part : QString::fromLatin1(key).split(QLatin1Char('-'))) {
        QString inner = part.trimmed();
        const int open = int(inner.indexOf(QLatin1Char('(')));
        if (open >= 0)
            inner = inner.mid(open + 1);
        const int comma = int(inner.indexOf(QLatin1Char(',')));
        if (comma >= 0)
            inner = inner.left(comma);
        inner.remove(QLatin1Char(')'));
        names.append(inner.trimmed().toUpper());
    }
    return names;
}

const QString &preparedSqlite()
{
    // The lambda runs once per process. The file name carries the row count, so a kept folder
    // holds one database per MURENO_BENCH_ROWS value and reuses the matching one.
    static const QString path = [] {
        const QString done = bench::inFolder(QStringLiteral("verifica.sqlite.%1").arg(bench::rowCount()));
        if (QFile::exists(done))
            return done;
        // The database is written under a working name and renamed only when complete, so a build
        // cut short is not taken for a finished one.
        const QString building = bench::inFolder("verifica.sqlite");
        bench::removeSqlite(building);
        sqlite3 *db = bench::openSqlite(building, Durability::SyncAtEnd);
        for (const Table &table : tables()) {
            const auto &fields = table.schema->fields;
            QStringList columns;
            for (const auto &field : fields)
                columns.append(QString::fromLatin1(field.name) +
                               (field.type == 'N' ? " REAL" : (field.type == 'L' ? " INTEGER" : " TEXT")));
            const QByteArray name = table.schema->name;
            bench::exec(db, ("CREATE TABLE " + name + " (" + columns.join(", ").toLatin1() + ")").constData());
            // All inserts for one table go in a single transaction.
            bench::exec(db, "BEGIN");
            sqlite3_stmt *insert = nullptr;
            // One placeholder per field: "?" for the first, then ",?" for each further field.
            QByteArray sql = "INSERT INTO " + name + " VALUES (?";
            for (size_t f = 1; f < fields.size(); ++f)
                sql += ",?";
            sql += ")";
            sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
            for (int row = 0; row < table.rows; ++row) {
                for (size_t f = 0; f < fields.size(); ++f) {
                    const Value value = fieldValue(fields[f], int(f), row);
                    const int column = int(f) + 1;
                    // Dates are bound as dtos text. SQLITE_TRANSIENT makes SQLite copy the bytes,
                    // which is needed because each QByteArray here is a temporary gone after the
                    // call.
                    if (value.isNumber())
                        sqlite3_bind_double(insert, column, value.number());
                    else if (value.isLogical())
                        sqlite3_bind_int(insert, column, value.logical() ? 1 : 0);
                    else if (value.isDate())
                        sqlite3_bind_text(insert, column,
                                          xbase::dtos(value.date()).toLatin1().constData(), -1,
                                          SQLITE_TRANSIENT);
                    else
                        sqlite3_bind_text(insert, column, value.text().toLatin1().constData(), -1,
                                          SQLITE_TRANSIENT);
                }
                sqlite3_step(insert);
                // Reset lets the same prepared statement run again for the next row with new
                // bindings.
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            // Deletes the same rows that deletedRow marks in the DBF.
            bench::exec(db, ("DELETE FROM " + name + " WHERE rowid % 97 = 0").constData());
            bench::exec(db, "COMMIT");
            // Indexes are created after the rows are in, one per tag, on the fields keyFields
            // finds in the tag's key.
            for (const table::TagSchema &tag : table.schema->tags) {
                const QByteArray index = "CREATE INDEX " + name + "_" + tag.name + " ON " + name +
                                         "(" + keyFields(tag.key).join(", ").toLatin1() + ")";
                bench::exec(db, index.constData());
            }
        }
        sqlite3_close(db);
        QFile::rename(building, done);
        return done;
    }();
    return path;
}

// Readies both prepared forms of every table before any timed work. Calling it again is cheap,
// because each step returns early once its file exists.
void prepareAll()
{
    for (const Table &table : tables())
        prepareDbf(table);
    preparedSqlite();
}

// Puts a fresh working copy of the prepared table in place. Removing the CDX means no index file
// exists before the rebuild runs.
void copyForRun(const Table &table)
{
    bench::copyFile(fileOf(table, "DBF", ".PREPARED"), fileOf(table, "DBF"));
    QFile::remove(fileOf(table, "CDX"));
    if (QFile::exists(fileOf(table, "FPT", ".PREPARED")))
        bench::copyFile(fileOf(table, "FPT", ".PREPARED"), fileOf(table, "FPT"));
}

// ---- the three sides

void BM_Verifica_Program(benchmark::State &state)
{
    prepareAll();
    std::vector<framework::ArchiveTable> entries;
    for (const Table &table : tables())
        entries.push_back({table.schema, "", table.schema->name});
    const framework::Archive archive{"BEN", entries, false};
    gui::MeterLabel label;
    gui::Meter meter;
    for (auto _ : state) {
        // Copying and syncing happen with the timer paused, so the copies reach disk before the
        // rebuild starts and are not counted.
        state.PauseTiming();
        for (const Table &table : tables())
            copyForRun(table);
        ::sync();
        state.ResumeTiming();
        QDir::setCurrent(bench::folder());
        const auto start = std::chrono::steady_clock::now();
        // rebuildArchive returns one result per table, and each must report rebuilt, or the run is
        // marked failed.
        const auto done = framework::rebuildArchive(archive, label, meter);
        QStringList written;
        for (const Table &table : tables())
            written << fileOf(table, "DBF") << fileOf(table, "CDX");
        // Flushing the rebuilt DBF and CDX inside the timing matches the sync at end on the SQLite
        // side and the floor's sync of its copies.
        bench::syncFiles(written);
        bench::timings().record("verifica/program", bench::secondsSince(start));
        for (const auto &table : done) {
            if (!table.rebuilt)
                state.SkipWithError("a table was not rebuilt");
        }
    }
}

void BM_Verifica_Sqlite(benchmark::State &state)
{
    prepareAll();
    const QString path = bench::inFolder("verifica-run.sqlite");
    for (auto _ : state) {
        // Each run starts from a fresh copy of the prepared database.
        state.PauseTiming();
        bench::removeSqlite(path);
        bench::copyFile(preparedSqlite(), path);
        ::sync();
        state.ResumeTiming();
        sqlite3 *db = bench::openSqlite(path, Durability::SyncAtEnd);
        // The clock starts after the database is opened, while closing it stays inside the timing.
        const auto start = std::chrono::steady_clock::now();
        bench::exec(db, "VACUUM; REINDEX;");
        sqlite3_close(db);
        bench::timings().record("verifica/sqlite", bench::secondsSince(start));
    }
}

// The floor: what any rebuild must do at least, with the best tools at hand.
void BM_Verifica_Floor(benchmark::State &state)
{
    prepareAll();
    for (auto _ : state) {
        state.PauseTiming();
        ::sync();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (const Table &table : tables()) {
            table::DbfFile dbf;
            // The floor reads the prepared file directly, with no working copy.
            dbf.open(fileOf(table, "DBF", ".PREPARED"));
            const std::uint32_t count = dbf.recordCount();
            const int length = dbf.recordLength();
            // Each tag's key: the stored bytes of the fields it names, one after the other.
            struct Key
            {
                // Each key field's byte offset within the record and its stored length.
                std::vector<std::pair<int, int>> parts; // offset, length
                table::KeyBatch batch;
            };
            std::vector<Key> keys;
            for (const table::TagSchema &tag : table.schema->tags) {
                // Starts with a placeholder batch; the real one replaces it below, once the key
                // width is known.
                Key key{{}, table::KeyBatch(1)};
                int width = 0;
                for (const QString &name : keyFields(tag.key)) {
                    const table::DbfField &field = dbf.fields()[size_t(dbf.fieldIndex(name))];
                    key.parts.emplace_back(field.offset(), field.length());
                    width += field.length();
                }
                // The key width is the sum of the field lengths, capped at 240 bytes.
                key.batch = table::KeyBatch(std::min(width, 240));
                // Room for one key per record.
                key.batch.reserve(count);
                keys.push_back(std::move(key));
            }
            table::OsFile copy;
            const QString copyPath = fileOf(table, "DBF", ".FLOOR");
            QFile::remove(copyPath);
            copy.open(copyPath, table::OsFile::Mode::CreateNew);
            // Reads about 1 MiB at a time: records of 200 bytes give 5242 per block, and a record
            // longer than 1 MiB still gives a block of 1.
            const std::uint32_t block = std::max(1, (1 << 20) / length);
            std::vector<char> chunk(size_t(length) * block);
            std::vector<char> live;
            live.reserve(chunk.size());
            // Live records are written from headerLength onwards, leaving room for a header that
            // the floor does not write.
            std::int64_t at = dbf.headerLength();
            std::uint32_t kept = 0;
            std::string bytes;
            for (std::uint32_t first = 1; first <= count; first += block) {
                const std::uint32_t n = std::min(block, count - first + 1);
                dbf.file().readExactlyAt(dbf.headerLength() + std::int64_t(first - 1) * length,
                                         chunk.data(), std::int64_t(n) * length);
                live.clear();
                for (std::uint32_t i = 0; i < n; ++i) {
                    const char *record = chunk.data() + size_t(i) * length;
                    // A '*' in the first byte marks a deleted record, which is neither copied nor
                    // keyed.
                    if (record[0] == '*')
                        continue;
                    live.insert(live.end(), record, record + length);
                    // kept numbers the live records from 1 in copy order, and every key is added
                    // under that number.
                    ++kept;
                    for (Key &key : keys) {
                        bytes.clear();
                        for (const auto &[offset, width] : key.parts)
                            bytes.append(record + offset, size_t(width));
                        // The joined field bytes are cut or zero-padded to the batch's key length.
                        bytes.resize(size_t(key.batch.keyLength()));
                        key.batch.add(bytes, kept);
                    }
                }
                copy.writeAt(at, live.data(), std::int64_t(live.size()));
                at += std::int64_t(live.size());
            }
            // The copy is synced before the keys are sorted, and both steps are timed.
            copy.sync();
            for (Key &key : keys)
                key.batch.sort();
            copy.close();
            // The copy is only there to be timed, so it is removed.
            QFile::remove(copyPath);
        }
        bench::timings().record("verifica/floor", bench::secondsSince(start));
    }
}

} // namespace

// Program, then SQLite, then the floor. Each runs one iteration per repetition.
BENCHMARK(BM_Verifica_Program)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verifica_Sqlite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verifica_Floor)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    bench::runBenchmarks(argc, argv);
    // Counts the tags of the four schemas for the summary line.
    int tags = 0;
    for (const Table &table : tables())
        tags += int(table.schema->tags.size());
    std::printf("\n\"Verifica Archivi\" over CLIENTI %d rows, SCARICO, CONTACLI, FATTURE2 %d rows "
                "each, %d tags; every 97th record deleted\n",
                tables().front().rows, bench::rowCount(), tags);
    bench::Timings &t = bench::timings();
    // Both ratios put the program's rebuild time over the other side's time. The last argument is
    // the note printed with each pair.
    t.printPair("\"Verifica Archivi\" (pack + every tag) / SQLite VACUUM; REINDEX",
                "verifica/program", "verifica/sqlite", bench::durabilityText(Durability::SyncAtEnd));
    t.printPair("\"Verifica Archivi\" / floor: read, copy the live records, fdatasync, sort the keys",
                "verifica/program", "verifica/floor", "the floor syncs its copies");
    return 0;
}
