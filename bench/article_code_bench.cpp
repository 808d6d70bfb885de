// The article code change beside a plain read of the same files through the engine, in the
// same run. Invoice lines: 1,000,000 and goods received: 200,000 (both divided by
// MURENO_BENCH_SCALE), 1,000 of those rows under the code that changes (800 invoice lines, 200
// goods received). Each run changes the
// code and the next one changes it back. Prints the ratio after the Google Benchmark table.

#include "bench_support.h"

#include "masterdata/article_code_change.h"
#include "platform/gui/meter.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "setup/crea_db.h"
#include "setup/indici.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>

using table::WorkArea;
using xbase::Value;

namespace {

constexpr int kArticles = 5000;
constexpr int kChangedInvoiceLines = 800;
constexpr int kChangedGoodsReceived = 200;

int invoiceLines()
{
    return 1000000 / bench::scale();
}
int goodsReceived()
{
    return 200000 / bench::scale();
}

QString articleCode(int i)
{
    return QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0'));
}

const QString kChanged = articleCode(0);
const QString kRenamed = QStringLiteral("NUOVO-CODICE");

// rows rows, changedRows of them spread evenly under the code that changes.
void appendRows(const char *table, int rows, int changedRows, std::mt19937 &random)
{
    WorkArea area;
    area.open(QString::fromLatin1(table), true);
    const int every = std::max(1, rows / changedRows);
    for (int i = 0; i < rows; ++i) {
        area.append();
        const bool changed = i % every == 0 && i / every < changedRows;
        area.setValue(u"CODART", Value(changed ? kChanged : articleCode(1 + int(random() % (kArticles - 1)))));
        area.setValue(u"DESART", Value(QStringLiteral("DESCRIZIONE %1").arg(i)));
        area.setValue(u"QT", Value(double(random() % 10000) / 100));
    }
    area.close();
}

// The data folder: every table of the program, the articles, the invoice lines and the goods
// received filled and indexed once.
void prepare()
{
    static QTemporaryDir dir;
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    QDir::setCurrent(dir.path());
    gui::MeterLabel label;
    gui::Meter meter;
    std::mt19937 random(25);
    for (const framework::Archive &archive : setup::archivesInCreationOrder())
        setup::createArchive(archive.prefix);
    {
        WorkArea articles;
        articles.open(QStringLiteral("ARTICOLI"), true);
        for (int i = 0; i < kArticles; ++i) {
            articles.append();
            articles.setValue(u"CODART", Value(articleCode(i)));
        }
    }
    appendRows("FATTURE2", invoiceLines(), kChangedInvoiceLines, random);
    appendRows("CARICO", goodsReceived(), kChangedGoodsReceived, random);
    for (const framework::Archive &archive : setup::archivesInCreationOrder())
        setup::rebuildArchive(archive.prefix, label, meter);
}

void BM_ArticleCodeChange(benchmark::State &state)
{
    prepare();
    static bool forth = true; // across repetitions: each run undoes the one before
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = masterdata::changeArticleCode(1, forth ? kChanged : kRenamed,
                                                           forth ? kRenamed : kChanged);
        bench::timings().record("change", bench::secondsSince(start));
        if (outcome.result != masterdata::CodeChangeOutcome::Done ||
            outcome.rewritten.at(QStringLiteral("FATTURE2")) != kChangedInvoiceLines)
            state.SkipWithError(("the change was not done: " + outcome.message.toStdString()).c_str());
        forth = !forth;
    }
}

// Every row of the tables the change walks, in record order through the engine, the code read.
void BM_PlainRead(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::size_t matched = 0;
        for (const QString &name : masterdata::articleCodeTables()) {
            WorkArea area;
            if (area.open(name, false) != table::OpenResult::Opened)
                continue;
            area.setOrder(0);
            const int code = area.fieldIndex(u"CODART");
            for (area.goTop(); !area.eof(); area.skip(1))
                matched += area.value(code).text().trimmed() == kChanged;
        }
        bench::timings().record("plain/engine", bench::secondsSince(start));
        benchmark::DoNotOptimize(matched);
    }
}

} // namespace

BENCHMARK(BM_PlainRead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArticleCodeChange)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv); // the lock rule may ask a question
    bench::runBenchmarks(argc, argv);
    table::workAreas().closeAll();
    std::printf("\n%d invoice lines, %d goods-received rows, %d of them under the changed code\n",
                invoiceLines(), goodsReceived(), kChangedInvoiceLines + kChangedGoodsReceived);
    bench::timings().printPair("code change / plain read of the same files (engine)", "change",
                               "plain/engine",
                               "the change locks and writes 1,001 rows without syncing; the read "
                               "writes nothing");
    return 0;
}
