#include "documents/costed_print.h"

namespace documents {

namespace {

// Buckets 1 to 3 (the fourth never prints), then the totals row: the first box holds TOTIMP,
// which for a quote leaves the labour out while the VAT rows above count it.
void printTotals(PrintRun &run)
{
    printVatRows(run, 50.5, 3);
    printTotalBoxes(run, 56.1,
                    {run.value(QStringLiteral("ATOTIMP")).number(),
                     run.value(QStringLiteral("ATOTIVA")).number(), 0});
    printTotal(run, 56.1, run.value(QStringLiteral("ATOTFAT")).number());
}

} // namespace

double costedPrintHead(PrintRun &run, const CostedPrintPlace &place)
{
    PaymentHead head;
    head.nameBuffer = place.nameBuffer;
    head.dateBuffer = place.dateBuffer;
    head.titleColumn = 5.5;
    head.dateColumn = 39;
    head.pageColumn = 72.5;
    head.paymentColumn = 5.5;
    head.bankColumn = 41.5;
    head.firstBodyRow = 24.3;
    return printPaymentHead(run, place.form, run.text(place.referenceBuffer), head);
}

DocumentPrint costedPrint(const CostedPrintPlace &place)
{
    DocumentPrint p = pricedLinesPrint(place.job, LineColumns{4.5, 53.5, 62.2, 72, 75.5});
    p.linesPerPage = [](const DocumentState &) { return 24; };
    p.continueRow = place.continueRow;
    p.continueColumn = place.continueColumn;
    p.linesBeforeFreeText = true;
    // The series letter is never printed.
    p.numberText = printedNumberOf(place.numberBuffer);
    p.head = [place](PrintRun &run) { return costedPrintHead(run, place); };
    p.totals = printTotals;
    return p;
}

} // namespace documents
