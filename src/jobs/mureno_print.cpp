#include "jobs/mureno_print.h"

#include "jobs/mureno.h"
#include "documents/fatture_print.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/picture.h"
#include "printing/form_page.h"
#include "framework/window_record.h"

#include <algorithm>
#include <cmath>

namespace jobs {

namespace {

using documents::LineRow;
using documents::PrintRun;

QString formatted(const char16_t *picture, double value)
{
    return xbase::Picture(picture).format(xbase::Value(value));
}

void printLine(PrintRun &run, const LineRow &line, double row)
{
    printing::FormPage &page = run.page();
    const QFont &font = run.font(2);
    page.say(row, 5, line.description.trimmed(), font);
    const bool fractional = line.quantity != std::trunc(line.quantity);
    page.sayRight(row, 53.6,
                  formatted(fractional ? u"@ZE 999999.99" : u"@ZE 9,999,999", line.quantity),
                  font);
    page.sayRight(row, 62.1, formatted(u"@ZE 999,999.99", line.price), font);
    page.sayRight(row, 71.8, formatted(u"@ZE 9,999,999.99", line.amount), font);
    page.sayRight(row, 75.8, formatted(u"@ZE 999", line.vatCode), font);
}

// No VAT rows on a card: the three totals and the job total.
void printTotals(PrintRun &run)
{
    printing::FormPage &page = run.page();
    auto figure = [&run](const char *buffer) {
        return formatted(u"@E 9,999,999.99", run.value(QString::fromLatin1(buffer)).number());
    };
    page.sayRight(56.2, 19, figure("ATOTIMP"), run.font(2));
    page.sayRight(56.2, 37.5, figure("ATOTMAN"), run.font(2));
    page.sayRight(56.2, 56, figure("ATOTIVA"), run.font(2));
    page.sayRight(56.1, 73.5, figure("ATOTFAT"), run.font(3));
}

const documents::DocumentPrint &cardPrint()
{
    static const documents::DocumentPrint print = [] {
        documents::DocumentPrint p;
        p.name = QStringLiteral("Mureno");
        p.fonts = {documents::PrintFont{QStringLiteral("Arial"), 10, true},
                   documents::PrintFont{QStringLiteral("Arial"), 9, false},
                   documents::PrintFont{QStringLiteral("Arial"), 14, true}};
        p.linesPerPage = [](const documents::DocumentState &) { return 25; };
        p.continueRow = 56.4;
        p.continueColumn = 64;
        p.numberText = [](const documents::DocumentState &state) {
            return documents::printedNumber(
                int(state.buffers.value(QStringLiteral("AMURNUM")).number()), QString());
        };
        p.head = MUR_INT;
        p.printsLine = [](const LineRow &line) {
            return !line.description.trimmed().isEmpty() || line.price != 0;
        };
        p.line = printLine;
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
    std::stable_partition(state.rows.begin(), state.rows.end(),
                          [](const LineRow &row) { return !row.labour; });
    return true;
}

} // namespace

double MUR_INT(PrintRun &run)
{
    printing::FormPage &page = run.page();
    page.form(QStringLiteral("MURENO.EMF"), 200, 200, 250, 300);
    documents::printAddressee(run, 41.2, 4.5);
    page.say(14.6, 6, run.text(QStringLiteral("AMURDES")), run.font(1));
    page.sayRight(14.6, 50, run.numberText(), run.font(1));
    page.say(14.6, 60, xbase::dtoc(run.value(QStringLiteral("AMURDEL")).date()), run.font(1));
    page.say(14.6, 73, formatted(u"999", run.pageNumber()), run.font(2));
    return 18.6;
}

bool MUR_PRINT(const table::WorkArea &header)
{
    return documents::printDocument(jobCardKind(), cardPrint(), header, loadForPrint);
}

bool MUR_GUI(framework::WindowRecord &record)
{
    if (const table::WorkArea *area = record.area())
        MUR_PRINT(*area);
    return true;
}

} // namespace jobs
