// The customer list print of MURENO_BENCH_ROWS customers (20,000 by default) onto recorded
// pages, through the list window as the program runs it, beside a floor that draws the same
// strings and rules onto the same page device straight from an array. Target: at most 3 times
// the floor.
#include "bench_support.h"

#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/program.h"
#include "masterdata/archivi.h"
#include "masterdata/clienti.h"
#include "masterdata/party_register.h"
#include "platform/gui/meter.h"
#include "platform/print/recording_page_device.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "printing/printer.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// What one print drew, page by page.
using Pages = std::vector<std::vector<print::DrawnItem>>;

// A recording device that hands its pages over when the print ends.
class KeptPages final : public print::RecordingPageDevice
{
public:
    // Holds a reference to the caller's page list, so that list must outlive the device; here it
    // is always the function-static list from printedPages().
    explicit KeptPages(Pages &into) : m_into(into) {}
    // Runs after the base class has finished the document, so every page is complete before it is
    // copied out.
    void endDocument() override
    {
        print::RecordingPageDevice::endDocument();
        // Clearing first means the list holds only the last print's pages, never pages piled up
        // over several prints.
        m_into.clear();
        for (int page = 0; page < pageCount(); ++page)
            m_into.push_back(this->page(page));
    }

private:
    Pages &m_into;
};

// bench::rowCount gives 20000 unless overridden, and the same value decides both what prepare()
// builds and whether an existing CLIENTI is reused.
int customers()
{
    return bench::rowCount(20000);
}

// CLIENTI with the customers, made once in the bench folder.
void prepare()
{
    // Makes the table check or rebuild happen once per process, however many benchmarks call
    // prepare().
    static bool done = false;
    if (done)
        return;
    done = true;
    QDir::setCurrent(bench::folder());
    framework::program().PRG_TIT = QStringLiteral("Mureno");
    framework::program().PC_COD = QStringLiteral("@E 999,999");
    gui::MeterLabel label;
    gui::Meter meter;
    table::WorkArea counted;
    // The existing CLIENTI is reused only when the DBF exists, opens shared and has exactly
    // customers() records; a kept folder made for another row count fails the last test and is
    // rebuilt.
    const bool ready = QFile::exists(QStringLiteral("CLIENTI.DBF")) &&
                       counted.open(QStringLiteral("CLIENTI"), false) == table::OpenResult::Opened &&
                       counted.recordCount() == std::uint32_t(customers());
    counted.close();
    if (!ready) {
        // Table, index and memo files are removed together so the rebuild cannot meet a leftover
        // index or memo from an earlier run.
        for (const char *extension : {"DBF", "CDX", "FPT"})
            QFile::remove(QStringLiteral("CLIENTI.") + QLatin1String(extension));
        masterdata::CLI_DB();
        table::WorkArea area;
        // Opened exclusively with the index ignored, so the appends below touch no tags; CLI_IDX
        // runs once after all rows are written.
        area.open(QStringLiteral("CLIENTI"), true, QString(), table::IndexUse::Ignore);
        for (int code = 1; code <= customers(); ++code) {
            area.append();
            area.setValue(u"CODCLI", xbase::Value(code));
            area.setValue(u"DESCLI", xbase::Value(QStringLiteral("CLIENTE %1 SRL").arg(code)));
            // Street numbers repeat every 300 customers (code 301 gets 1), while names and e-mails
            // stay unique per code.
            area.setValue(u"VIA", xbase::Value(QStringLiteral("VIA GARIBALDI %1").arg(code % 300)));
            area.setValue(u"TELEFONO", xbase::Value(QStringLiteral("011 %1").arg(code * 7)));
            area.setValue(u"CELL", xbase::Value(QStringLiteral("333 %1").arg(code * 13)));
            area.setValue(u"EMAIL", xbase::Value(QStringLiteral("cliente%1@example.it").arg(code)));
        }
        area.close();
        masterdata::CLI_IDX(label, meter);
    }
    masterdata::declareRegister(masterdata::customers());
    framework::setListReportRunner({});
}

framework::ListWindow *openCustomerList()
{
    // The window is not returned by openList, so it is found afterwards among the top-level
    // widgets; the first visible ListWindow is taken, and null means none appeared.
    masterdata::openList(masterdata::customers());
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<framework::ListWindow *>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

Pages &printedPages()
{
    // Function-static so the program benchmark fills it and the floor benchmark, run later in the
    // same process, reads it; main also prints its size.
    static Pages pages;
    return pages;
}

void BM_ListPrint_Program(benchmark::State &state)
{
    prepare();
    framework::ListWindow *window = openCustomerList();
    if (!window) {
        state.SkipWithError("the list window did not open");
        return;
    }
    // Every printer the program creates now draws onto a KeptPages recording into printedPages();
    // the previous factory is kept and put back after the loop.
    const auto previous = printing::TPrinter::setDeviceFactory(
        [] { return std::unique_ptr<print::PageDevice>(new KeptPages(printedPages())); });
    const auto previousNotifier =
        printing::TPrinter::setNotifier([](const QString &, const QString &) {});
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The timed span is the whole print started from the window's record, including the device
        // the factory makes.
        framework::callListPrint(window->record(), false);
        bench::timings().record("print/program", bench::secondsSince(start));
    }
    state.counters["pages"] = double(printedPages().size());
    printing::TPrinter::setDeviceFactory(previous);
    printing::TPrinter::setNotifier(previousNotifier);
    // Window deleted and every work area closed so later benchmarks start with no table open.
    delete window;
    table::workAreas().closeAll();
}

void BM_ListPrint_Floor(benchmark::State &state)
{
    // A copy, so the floor replays exactly what the program drew; empty means the program
    // benchmark has not run before this one.
    const Pages pages = printedPages();
    if (pages.empty()) {
        state.SkipWithError("run after the program's print");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        print::RecordingPageDevice device;
        device.beginDocument(QStringLiteral("ARCHIVIO CLIENTI"));
        for (const std::vector<print::DrawnItem> &items : pages) {
            QPainter *painter = device.beginPage();
            for (const print::DrawnItem &item : items) {
                if (item.kind == print::DrawnItem::Kind::Text) {
                    painter->setFont(item.font);
                    painter->drawText(item.baseline, item.text);
                } else if (item.kind == print::DrawnItem::Kind::Line && item.points.size() == 2) {
                    painter->drawLine(item.points[0], item.points[1]);
                }
            }
            device.endPage();
        }
        device.endDocument();
        bench::timings().record("print/floor", bench::secondsSince(start));
        benchmark::DoNotOptimize(device.pageCount());
    }
}

} // namespace

// The program benchmark is registered first because the floor replays the pages it leaves behind.
BENCHMARK(BM_ListPrint_Program)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListPrint_Floor)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // Done before QApplication is constructed, the point where Qt picks its platform.
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    bench::runBenchmarks(argc, argv);
    std::printf("\nCustomer list print of %d customers onto recorded pages (%zu pages)\n",
                customers(), printedPages().size());
    // Prints program time over floor time, to compare against the target of 3.
    bench::timings().printPair("list print / floor: the same strings and rules drawn from an array "
                               "onto the same device (target: at most 3)",
                               "print/program", "print/floor", nullptr);
    return 0;
}
