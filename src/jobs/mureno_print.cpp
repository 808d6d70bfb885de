/*
 * Prints a job card through the shared priced-lines print. cardPrint, built once, sets 25 lines
 * per page, the continuation position, the number text, MUR_INT as each page's head and
 * printTotals as the totals block. MUR_PRINT loads the card through loadForPrint, which puts
 * material lines before labour ones. MUR_GUI prints the agenda window's current record.
 */
#include "jobs/mureno_print.h"

#include "jobs/mureno.h"
#include "documents/priced_print.h"
#include "platform/xbase/dates.h"
#include "printing/form_page.h"
#include "framework/window_record.h"

#include <algorithm>

namespace jobs {

namespace {

using documents::LineRow;
using documents::PrintRun;

// No VAT rows on a card: the three totals and the job total.
void printTotals(PrintRun &run)
{
    // Reads the numeric value of the named edit buffer from the print run.
    auto figure = [&run](const char *buffer) {
        return run.value(QString::fromLatin1(buffer)).number();
    };
    // The material, labour and tax totals go in the boxes, and ATOTFAT is printed separately as
    // the job total.
    documents::printTotalBoxes(run, 56.2,
                               {figure("ATOTIMP"), figure("ATOTMAN"), figure("ATOTIVA")});
    documents::printTotal(run, 56.1, figure("ATOTFAT"));
}

const documents::DocumentPrint &cardPrint()
{
    static const documents::DocumentPrint print = [] {
        documents::DocumentPrint p = documents::pricedLinesPrint(
            QStringLiteral("Mureno"), documents::LineColumns{5, 53.6, 62.1, 71.8, 75.8});
        p.linesPerPage = [](const documents::DocumentState &) { return 25; };
        p.continueRow = 56.4;
        p.continueColumn = 64;
        p.numberText = documents::printedNumberOf(QStringLiteral("AMURNUM"));
        p.head = MUR_INT;
        p.totals = printTotals;
        return p;
    }();
    return print;
}

// The card as the print shows it: the materials first, then the labour, each in grid order.
bool loadForPrint(const table::WorkArea &header, documents::DocumentState &state)
{
    if (!MUR_RIE(header, state))
        return false;
    // stable_partition keeps grid order within each group: rows material1, labour1, material2,
    // labour2 print as material1, material2, labour1, labour2.
    std::stable_partition(state.rows.begin(), state.rows.end(),
                          [](const LineRow &row) { return !row.labour; });
    return true;
}

} // namespace

// Draws the MURENO.EMF form, the addressee, then the site, number, date and page number on one
// row, and returns 18.6 to the print run.
double MUR_INT(PrintRun &run)
{
    printing::FormPage &page = run.page();
    page.form(QStringLiteral("MURENO.EMF"), 200, 200, 250, 300);
    documents::printAddressee(run, 41.2, 4.5);
    page.say(14.6, 6, run.text(QStringLiteral("AMURDES")), run.font(1));
    page.sayRight(14.6, 50, run.numberText(), run.font(1));
    page.say(14.6, 60, xbase::dtoc(run.value(QStringLiteral("AMURDEL")).date()), run.font(1));
    page.say(14.6, 73, documents::pictured(u"999", run.pageNumber()), run.font(2));
    return 18.6;
}

bool MUR_PRINT(const table::WorkArea &header)
{
    return documents::printDocument(jobCardKind(), cardPrint(), header, loadForPrint);
}

// Always returns true. When the record has no work area nothing is printed, and MUR_PRINT's own
// result is ignored.
bool MUR_GUI(framework::WindowRecord &record)
{
    if (const table::WorkArea *area = record.area())
        MUR_PRINT(*area);
    return true;
}

} // namespace jobs
