#include "documents/costed_print.h"

#include "documents/fatture_print.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/picture.h"
#include "printing/form_page.h"

#include <cmath>

namespace documents {

namespace {

QString formatted(const char16_t *picture, double value)
{
    return xbase::Picture(picture).format(xbase::Value(value));
}

void printLine(PrintRun &run, const LineRow &line, double row)
{
    printing::FormPage &page = run.page();
    const QFont &font = run.font(2);
    page.say(row, 4.5, line.description.trimmed(), font);
    const bool fractional = line.quantity != std::trunc(line.quantity);
    page.sayRight(row, 53.5,
                  formatted(fractional ? u"@ZE 999999.99" : u"@ZE 9,999,999", line.quantity),
                  font);
    page.sayRight(row, 62.2, formatted(u"@ZE 999,999.99", line.price), font);
    page.sayRight(row, 72, formatted(u"@ZE 9,999,999.99", line.amount), font);
    page.sayRight(row, 75.5, formatted(u"@ZE 999", line.vatCode), font);
}

// Buckets 1 to 3 (the fourth never prints), then the totals row: the first box holds TOTIMP,
// which for a quote leaves the labour out while the VAT rows above count it.
void printTotals(PrintRun &run)
{
    double row = 50.5;
    printVatRow(run, 1, row);
    for (int bucket = 2; bucket <= 3; ++bucket) {
        if (run.value(QStringLiteral("AIIMP%1").arg(bucket)).number() == 0)
            continue;
        row += 1;
        printVatRow(run, bucket, row);
    }
    printing::FormPage &page = run.page();
    const double totalsRow = 56.1;
    page.sayRight(totalsRow, 19,
                  formatted(u"@E 9,999,999.99", run.value(QStringLiteral("ATOTIMP")).number()),
                  run.font(2));
    page.sayRight(totalsRow, 37.5,
                  formatted(u"@E 9,999,999.99", run.value(QStringLiteral("ATOTIVA")).number()),
                  run.font(2));
    page.sayRight(totalsRow, 56, formatted(u"@E 9,999,999.99", 0), run.font(2));
    page.sayRight(totalsRow, 73.5,
                  formatted(u"@E 9,999,999.99", run.value(QStringLiteral("ATOTFAT")).number()),
                  run.font(3));
}

} // namespace

double costedPrintHead(PrintRun &run, const CostedPrintPlace &place)
{
    printing::FormPage &page = run.page();
    page.form(place.form, 200, 200, 250, 300);
    printAddressee(run, 41.2, 4.5, place.nameBuffer);
    page.say(14.6, 5.5, run.text(place.referenceBuffer), run.font(1));
    page.say(14.6, 39, xbase::dtoc(run.value(place.dateBuffer).date()), run.font(1));
    page.sayRight(14.6, 64, run.numberText(), run.font(1));
    page.say(14.6, 72.5, formatted(u"999", run.pageNumber()), run.font(2));
    page.say(17.8, 5.5, run.text(QStringLiteral("ADESPAG")), run.font(2));
    for (int line = 0; line < 4; ++line)
        page.say(17.8 + line, 41.5, run.text(QStringLiteral("ABON%1").arg(line + 1)), run.font(2));
    return 24.3;
}

DocumentPrint costedPrint(const CostedPrintPlace &place)
{
    DocumentPrint p;
    p.name = place.job;
    p.fonts = {PrintFont{QStringLiteral("Arial"), 10, true},
               PrintFont{QStringLiteral("Arial"), 9, false},
               PrintFont{QStringLiteral("Arial"), 14, true}};
    p.linesPerPage = [](const DocumentState &) { return 24; };
    p.continueRow = place.continueRow;
    p.continueColumn = place.continueColumn;
    p.freeTextColumn = 4.5;
    p.linesBeforeFreeText = true;
    // The series letter is never printed.
    p.numberText = [number = place.numberBuffer](const DocumentState &state) {
        return printedNumber(int(state.buffers.value(number).number()), QString());
    };
    p.head = [place](PrintRun &run) { return costedPrintHead(run, place); };
    p.printsLine = [](const LineRow &line) {
        return !line.description.trimmed().isEmpty() || line.price != 0;
    };
    p.line = printLine;
    p.totals = printTotals;
    return p;
}

} // namespace documents
