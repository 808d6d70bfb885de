// The customer ledger's rebuild (VER_CONT) beside a plain read of the same three files through
// the engine in record order, in the same run. Sizes: 200,000 invoice headers, 50,000 credit-note
// headers and a CONTACLI of 1,000,000 rows, a quarter of them generated; MURENO_BENCH_SCALE
// divides them all (default 1). The ratio (rebuild / read) is printed after the table.

#include "bench_support.h"
#include "program_tables.h"

#include "accounts/movcli.h"
#include "accounts/schemas.h"
#include "documents/schemas.h"
#include "platform/gui/meter.h"
#include "platform/table/work_area.h"
#include "setup/crea_db.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

using table::WorkArea;
using xbase::Date;
using xbase::Value;

namespace {

using bench::createTable;
using bench::createTags;

using bench::scale;

// Integer division by the scale, so a scale of 4 gives 50,000 invoices, 12,500 credit notes and
// 250,000 ledger rows.
int invoiceCount()
{
    return 200000 / scale();
}
int creditNoteCount()
{
    return 50000 / scale();
}
int ledgerCount()
{
    return 1000000 / scale();
}

// These are the files copied into the work folder before each run. Names that the preparation did
// not produce are skipped.
const char *const kFiles[] = {"FATTURE.DBF", "FATTURE.CDX", "FATTURE.FPT",
                              "NOTACRE.DBF", "NOTACRE.CDX", "NOTACRE.FPT",
                              "CONTACLI.DBF", "CONTACLI.CDX"};

// The prepared tables; each run works on a fresh copy in the work folder.
QTemporaryDir &prepared()
{
    // One folder per process, built on first use. Neither folder is ever cleared by the benchmark
    // itself.
    static QTemporaryDir dir;
    return dir;
}
QTemporaryDir &work()
{
    static QTemporaryDir dir;
    return dir;
}

Date documentDate(int i)
{
    // Eighty documents share each day, so document 200 is dated 2015-01-03.
    return Date::fromYmd(2015, 1, 1).addDays(i / 80);
}

QString customerName(int customer)
{
    return QStringLiteral("CLIENTE %1 S.R.L.").arg(customer);
}

// Headers with the fields the rebuild reads filled in, and a plausible rest.
void writeHeaders(const char *table, const char *prefix, const char *totalField, int count)
{
    WorkArea area;
    area.open(QString::fromLatin1(table), true);
    const QString p = QString::fromLatin1(prefix);
    // Field names come from the prefix; "FAT" gives FATDEL, FATNUM and FATLET.
    const int date = area.fieldIndex(QString(p + "DEL")), number = area.fieldIndex(QString(p + "NUM")),
              letter = area.fieldIndex(QString(p + "LET")),
              total = area.fieldIndex(QString::fromLatin1(totalField)),
              customer = area.fieldIndex(u"CODCLI"), name = area.fieldIndex(u"DESCLI"),
              street = area.fieldIndex(u"VIA"), town = area.fieldIndex(u"CITTA");
    for (int i = 0; i < count; ++i) {
        // Because 37 and 5000 share no factor, every 5,000 consecutive headers use each customer
        // code from 1 to 5000 exactly once.
        const int code = i * 37 % 5000 + 1;
        area.append();
        area.setValue(date, Value(documentDate(i)));
        area.setValue(number, Value(i % 999999 + 1));
        area.setValue(letter, Value(i % 3 == 0 ? "A" : ""));
        area.setValue(total, Value(double(i % 100000) + 0.25));
        area.setValue(customer, Value(code));
        area.setValue(name, Value(customerName(code)));
        area.setValue(street, Value("VIA ROMA 1"));
        area.setValue(town, Value("MILANO"));
    }
    area.close();
}

// Typed rows, and generated rows for the documents as a previous rebuild left them.
void writeLedger(int count)
{
    WorkArea area;
    area.open(QStringLiteral("CONTACLI"), true);
    const int link = area.fieldIndex(u"LINK"), registered = area.fieldIndex(u"DATAREG"),
              description = area.fieldIndex(u"DES1"), received = area.fieldIndex(u"INCASSO"),
              customer = area.fieldIndex(u"CODCLI"), name = area.fieldIndex(u"DESCLI"),
              type = area.fieldIndex(u"DOCTIPO"), number = area.fieldIndex(u"DOCNUM"),
              docDate = area.fieldIndex(u"DOCDEL"), total = area.fieldIndex(u"TOTDOC");
    const int documents = invoiceCount() + creditNoteCount();
    for (int i = 0; i < count; ++i) {
        // Every fourth row among the first 4 × documents rows stands for one document. With the
        // defaults that is 250,000 of 1,000,000 rows, a quarter. The other rows share their
        // neighbour document's date and customer.
        const bool generated = i % 4 == 0 && i / 4 < documents;
        const int document = i / 4;
        const int code = document * 37 % 5000 + 1;
        area.append();
        area.setValue(registered, Value(documentDate(document)));
        area.setValue(customer, Value(code));
        area.setValue(name, Value(customerName(code)));
        area.setValue(number, Value(document % 999999 + 1));
        area.setValue(docDate, Value(documentDate(document)));
        if (generated) {
            area.setValue(link, Value("X"));
            // Invoices come first, then credit notes. document < invoiceCount decides which type
            // the row copies.
            area.setValue(type, Value(document < invoiceCount() ? "F" : "N"));
            area.setValue(total, Value(double(document % 100000)));
        } else {
            area.setValue(type, Value(i % 3 == 0 ? "F" : ""));
            area.setValue(description, Value("Incasso"));
            area.setValue(received, Value(double(i % 1000)));
        }
    }
    area.close();
}

void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Tables are created and opened by bare name, so the current folder decides where they land.
    QDir::setCurrent(prepared().path());
    for (const table::TableSchema *schema :
         {&documents::FATTURE, &documents::NOTACRE, &accounts::CONTACLI})
        createTable(*schema);
    writeHeaders("FATTURE", "FAT", "TOTFAT", invoiceCount());
    writeHeaders("NOTACRE", "NOT", "TOTNOT", creditNoteCount());
    writeLedger(ledgerCount());
    // Tags are built once every row has been written.
    for (const table::TableSchema *schema :
         {&documents::FATTURE, &documents::NOTACRE, &accounts::CONTACLI})
        createTags(*schema);
}

void freshCopy()
{
    prepare();
    const QDir from(prepared().path()), to(work().path());
    for (const char *file : kFiles) {
        // QFile::copy does not overwrite an existing file, so the old copy left by the previous
        // run is removed first.
        QFile::remove(to.filePath(file));
        if (QFile::exists(from.filePath(file)))
            QFile::copy(from.filePath(file), to.filePath(file));
    }
    // Leaves the current folder on the copy, which is where VER_CONT and the plain read find the
    // files.
    QDir::setCurrent(work().path());
}

using bench::secondsSince;

void BM_Rebuild_VER_CONT(benchmark::State &state)
{
    for (auto _ : state) {
        // Copying the files and building the meter widgets stay outside the timing.
        state.PauseTiming();
        freshCopy();
        gui::MeterLabel label;
        gui::Meter meter;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const QStringList notDone = accounts::VER_CONT(label, meter);
        bench::timings().record("rebuild", secondsSince(start));
        // A non-empty list from VER_CONT marks the run as failed, with the list joined into the
        // error message.
        if (!notDone.isEmpty())
            state.SkipWithError(notDone.join(' ').toStdString().c_str());
    }
}

// What the rebuild cannot go below: every record of the three files read once, the fields it
// reads taken from each.
void BM_Read_ThreeFiles(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshCopy();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        double sum = 0;
        for (const char *prefix : {"FAT", "NOT"}) {
            WorkArea area;
            area.open(QString::fromLatin1(prefix == std::string("FAT") ? "FATTURE" : "NOTACRE"),
                      false);
            const QString p = QString::fromLatin1(prefix);
            const int date = area.fieldIndex(QString(p + "DEL")),
                      number = area.fieldIndex(QString(p + "NUM")),
                      letter = area.fieldIndex(QString(p + "LET")),
                      total = area.fieldIndex(QString(p == "FAT" ? "TOTFAT" : "TOTNOT")),
                      customer = area.fieldIndex(u"CODCLI"), name = area.fieldIndex(u"DESCLI");
            // Order 0 reads in record order. Every value goes into sum so the reads cannot be
            // optimised away.
            area.setOrder(0);
            for (area.goTop(); !area.eof(); area.skip()) {
                sum += area.value(date).date().julianDay() + area.value(number).number() +
                       area.value(letter).text().size() + area.value(total).number() +
                       area.value(customer).number() + area.value(name).text().size();
            }
        }
        WorkArea ledger;
        ledger.open(QStringLiteral("CONTACLI"), false);
        // The ledger pass takes only LINK from each row.
        const int link = ledger.fieldIndex(u"LINK");
        ledger.setOrder(0);
        for (ledger.goTop(); !ledger.eof(); ledger.skip())
            sum += ledger.value(link).text().size();
        benchmark::DoNotOptimize(sum);
        bench::timings().record("read", secondsSince(start));
    }
}

} // namespace

// One iteration per run, since each run needs its own fresh copy.
BENCHMARK(BM_Rebuild_VER_CONT)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_ThreeFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv); // the meter is a widget
    bench::runBenchmarks(argc, argv);
    std::printf("\n%d invoices, %d credit notes, %d ledger rows\n", invoiceCount(),
                creditNoteCount(), ledgerCount());
    // The two recorded timings are printed as a ratio of rebuild to read.
    bench::timings().printPair("VER_CONT / plain read of the three files", "rebuild", "read",
                               "the rebuild writes without syncing; the read writes nothing");
    return 0;
}
