// How much of a 1,000,000-row table a grid reads when it opens and scrolls. The counter
// "records_read" is the number of records the grid positioned on per operation; the
// "whole_table" run reads every row once for comparison.

#include "bench_support.h"

#include "platform/gui/grid.h"
#include "platform/gui/record_source.h"
#include "platform/gui/work_area_source.h"
#include "platform/table/work_area.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr std::int64_t kRows = 1'000'000;

// Records 1..n where every tenth is hidden (deleted or filtered), counting each record read.
class CountingTable final : public gui::RecordSource
{
public:
    // Counts every record firstVisible examines and every goTo. The benchmarks zero it just before
    // the operation they measure.
    std::int64_t reads = 0;

    void goTop() override { m_record = firstVisible(1, 1); }
    // Record 1,000,000 is hidden, so goBottom lands on 999,999 after two reads.
    void goBottom() override { m_record = firstVisible(kRows, -1); }
    // Moves one visible record at a time and returns how many steps succeeded, which falls short
    // of n at either end. Passing n = 0 returns 0 at once, and each hidden record passed costs an
    // extra read.
    std::int64_t skip(std::int64_t n) override
    {
        const int step = n > 0 ? 1 : -1;
        std::int64_t moved = 0;
        for (; moved != n; moved += step) {
            const std::int64_t next = firstVisible(m_record + step, step);
            if (next == 0)
                break;
            m_record = next;
        }
        return moved;
    }
    RecordNumber recordNumber() const override { return m_record; }
    // Counts one read and lands on the given record even when that record is hidden.
    void goTo(RecordNumber record) override
    {
        ++reads;
        m_record = record;
    }
    bool isEmpty() const override { return false; }
    // Maps records 1..kRows onto 0..1. goToPosition inverts it: 0.5 gives 1 + llround(499,999.5) =
    // 500,001.
    double position() const override { return double(m_record - 1) / double(kRows - 1); }
    void goToPosition(double place) override { goTo(1 + std::llround(place * double(kRows - 1))); }
    // Positions on the first visible record at or after record. Its reads are counted, which is
    // why callers zero reads afterwards.
    void seek(std::int64_t record) { m_record = firstVisible(record, 1); }

private:
    // Walks from from in direction step, counting each record it looks at. It returns the first
    // record not divisible by 10, or 0 once it leaves 1..kRows.
    std::int64_t firstVisible(std::int64_t from, int step)
    {
        for (std::int64_t r = from; r >= 1 && r <= kRows; r += step) {
            ++reads;
            if (r % 10 != 0)
                return r;
        }
        return 0;
    }

    std::int64_t m_record = 1;
};

// Both columns read the table's current record when called, so they show wherever the grid has
// positioned the source. The table must outlive the grid.
std::vector<gui::GridColumn> columns(CountingTable &table)
{
    return {{"Codice", [&table] { return QString::number(table.recordNumber()); }, 90, true, {}},
            {"Nome",
             [&table] { return QStringLiteral("NOME %1").arg(table.recordNumber()); },
             300,
             false,
             {}}};
}

void press(gui::Grid &grid, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent delivers the key synchronously, so the grid's reads have finished when press
    // returns.
    QApplication::sendEvent(grid.view(), &event);
}

std::unique_ptr<gui::Grid> openGrid(CountingTable &table)
{
    auto grid = std::make_unique<gui::Grid>(table, columns(table));
    grid->resize(800, 600);
    grid->show();
    // Processing events lets the first layout and paint, and the reads they cause, happen before
    // the grid is returned.
    QApplication::processEvents();
    return grid;
}

// Each iteration starts from the middle record and builds a new grid that is destroyed at the
// iteration's end. The counter keeps the last iteration's reads.
void BM_GridOpen(benchmark::State &state)
{
    CountingTable table;
    std::int64_t reads = 0;
    for (auto _ : state) {
        table.seek(kRows / 2);
        table.reads = 0;
        auto grid = openGrid(table);
        reads = table.reads;
        benchmark::DoNotOptimize(grid->rowsOnScreen());
    }
    state.counters["records_read"] = double(reads);
}
BENCHMARK(BM_GridOpen)->Unit(benchmark::kMicrosecond);

void BM_GridEnd(benchmark::State &state)
{
    CountingTable table;
    auto grid = openGrid(table);
    std::int64_t reads = 0;
    for (auto _ : state) {
        // The goTop is still timed, but its reads are zeroed away so that only the End key is
        // counted.
        grid->goTop();
        table.reads = 0;
        press(*grid, Qt::Key_End);
        reads = table.reads;
    }
    state.counters["records_read"] = double(reads);
}
BENCHMARK(BM_GridEnd)->Unit(benchmark::kMicrosecond);

void BM_GridPageDown(benchmark::State &state)
{
    CountingTable table;
    auto grid = openGrid(table);
    std::int64_t reads = 0;
    std::int64_t pages = 0;
    for (auto _ : state) {
        table.reads = 0;
        press(*grid, Qt::Key_PageDown);
        reads += table.reads;
        ++pages;
        // Wrapping to the top near the end keeps every timed press a real page move. records_read
        // is then averaged over all pages.
        if (table.recordNumber() > kRows - 1000)
            grid->goTop();
    }
    state.counters["records_read"] = double(reads) / double(std::max<std::int64_t>(1, pages));
    state.counters["rows_on_screen"] = grid->visibleRowCount();
}
BENCHMARK(BM_GridPageDown)->Unit(benchmark::kMicrosecond);

void BM_GridRefresh(benchmark::State &state)
{
    CountingTable table;
    table.seek(kRows / 3);
    auto grid = openGrid(table);
    std::int64_t reads = 0;
    for (auto _ : state) {
        table.reads = 0;
        grid->refresh();
        reads = table.reads;
    }
    state.counters["records_read"] = double(reads);
}
BENCHMARK(BM_GridRefresh)->Unit(benchmark::kMicrosecond);

// A list window's grid over a shared table of MURENO_BENCH_ROWS records (1,000,000 by default)
// in an index order: a repaint while the table stands, and one after another opening saved a
// record. "records_read" counts the records the grid's opening read per repaint.
class ListTable
{
public:
    // The table is built only when its CDX is missing, so later runs reuse it. The row count in
    // the name keeps different sizes apart. Order 1 is the CODICE1 tag, and the seek puts the grid
    // a third of the way down.
    ListTable()
    {
        QDir::setCurrent(bench::folder());
        const int rows = bench::rowCount();
        const QString name = QStringLiteral("GRIGLIA%1").arg(rows);
        if (!QFileInfo::exists(name + QStringLiteral(".CDX"))) {
            table::WorkArea::create(name, {{"CODICE", 'N', 7, 0}, {"NOME", 'C', 30, 0}});
            table::WorkArea writer;
            writer.open(name, true);
            for (int i = 1; i <= rows; ++i) {
                writer.append();
                writer.setValue(u"CODICE", xbase::Value(i));
                writer.setValue(u"NOME", xbase::Value(QStringLiteral("NOME %1").arg(i)));
            }
            writer.createTag(QStringLiteral("CODICE1"), QStringLiteral("CODICE"));
            writer.close();
        }
        area.open(name, false);
        other.open(name, false);
        area.setOrder(1);
        area.seek(xbase::Value(rows / 3));
        grid = std::make_unique<gui::Grid>(
            source, std::vector<gui::GridColumn>{
                        {"Codice", [this] { return area.value(u"CODICE").text(); }, 90, true, {}},
                        {"Nome", [this] { return area.value(u"NOME").text(); }, 300, false, {}}});
        grid->resize(800, 600);
        grid->show();
        QApplication::processEvents();
        repaint(); // the view settles its size (and the rows it fits) at its first paints
        repaint();
    }
    ~ListTable()
    {
        // The grid goes first because its source and columns refer to area.
        grid.reset();
        area.close();
        other.close();
    }
    void repaint()
    {
        grid->view()->viewport()->repaint();
        QApplication::processEvents();
    }
    // Another opening (another window, another workstation) saves the record on screen.
    void saveElsewhere(int round)
    {
        // A second handle on the same table changes the record area stands on, under a record
        // lock, so the next repaint meets data saved elsewhere.
        other.goTo(area.recordNumber());
        other.lockRecord();
        other.setValue(u"NOME", xbase::Value(QStringLiteral("CAMBIATO %1").arg(round)));
        other.unlockAll();
    }

    table::WorkArea area;
    table::WorkArea other;
    // Declared after area because it is built on it. The grid, which uses both, is created last in
    // the constructor.
    gui::WorkAreaSource source{area};
    std::unique_ptr<gui::Grid> grid;
};

void BM_ListRepaintUnchanged(benchmark::State &state)
{
    ListTable list;
    std::uint64_t reads = 0;
    std::int64_t repaints = 0;
    for (auto _ : state) {
        const std::uint64_t before = list.area.recordsRead();
        list.repaint();
        // Reads are taken from area's own counter, since the grid reads through area.
        reads += list.area.recordsRead() - before;
        ++repaints;
    }
    state.counters["records_read"] = double(reads) / double(std::max<std::int64_t>(1, repaints));
}
BENCHMARK(BM_ListRepaintUnchanged)->Unit(benchmark::kMicrosecond);

void BM_ListRepaintAfterAnotherSave(benchmark::State &state)
{
    ListTable list;
    std::uint64_t reads = 0;
    std::int64_t repaints = 0;
    for (auto _ : state) {
        // Only the repaint is timed; the save by the other handle is not.
        state.PauseTiming();
        list.saveElsewhere(int(repaints));
        state.ResumeTiming();
        const std::uint64_t before = list.area.recordsRead();
        list.repaint();
        reads += list.area.recordsRead() - before;
        ++repaints;
    }
    state.counters["records_read"] = double(reads) / double(std::max<std::int64_t>(1, repaints));
    state.counters["rows_on_screen"] = list.grid->rowsOnScreen();
}
BENCHMARK(BM_ListRepaintAfterAnotherSave)->Unit(benchmark::kMicrosecond);

// The reference: what reading the table through would cost.
void BM_WholeTable(benchmark::State &state)
{
    CountingTable table;
    for (auto _ : state) {
        table.reads = 0;
        table.goTop();
        // goTop reads record 1, and the skips then examine records 2..1,000,000 once each, so
        // records_read comes to 1,000,000.
        while (table.skip(1) == 1) {
        }
        benchmark::DoNotOptimize(table.recordNumber());
    }
    state.counters["records_read"] = double(table.reads);
}
BENCHMARK(BM_WholeTable)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The platform has to be chosen before QApplication is constructed.
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    bench::runBenchmarks(argc, argv);
    return 0;
}
