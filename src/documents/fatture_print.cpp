/*
 * Prints invoices and builds the page shared by the priced documents. pricedDocumentPrint starts
 * from the common priced-lines print and adds the lines per page, the printed number, the page
 * head and the totals block. Each of these depends on whether ARITENU is above zero. With
 * withholding, the head uses the alternate form picture, fewer lines fit and the totals move up to
 * make room for the withholding line. FAT_PRINT loads the invoice with FAT_RIE and prints it
 * through printDocument.
 */
#include "documents/fatture_print.h"

#include "documents/fatture.h"
#include "printing/form_page.h"
#include "framework/window_record.h"

namespace documents {

namespace {

bool withholds(const PrintRun &run)
{
    return run.value(QStringLiteral("ARITENU")).number() > 0;
}

// Without withholding, VAT rows start at 50.4 and the totals sit at 56.1 with the stored total.
// With it, VAT rows start at 47 and the totals row at 53 shows taxable plus VAT. The withholding
// line then goes at 56.2 and the stored total at 56. The third total box always gets 0.
void printTotals(PrintRun &run, const PricedPage &layout)
{
    const bool withholding = withholds(run);
    printVatRows(run, withholding ? 47 : 50.4, 4);

    const double taxable = run.value(QStringLiteral("ATOTIMP")).number();
    const double vat = run.value(QStringLiteral("ATOTIVA")).number();
    const double total = run.value(layout.totalBuffer).number();
    const double totalsRow = withholding ? 53 : 56.1;
    printTotalBoxes(run, totalsRow, {taxable, vat, 0});
    if (!withholding) {
        printTotal(run, totalsRow, total);
        return;
    }
    printTotal(run, totalsRow, taxable + vat);
    const double rate = run.value(QStringLiteral("ARITENU")).number();
    const double base = run.value(QStringLiteral("ARITIMP")).number();
    QString text =
        QStringLiteral("- RITENUTA DI ACCONTO ") + pictured(u"@E 999.99", rate).trimmed();
    // A base of exactly 100 leaves out the " % sul" part: rate 20 on base 100 prints only the
    // rate, while on base 50 it prints both.
    if (base != 100)
        text += QStringLiteral(" % sul ") + pictured(u"@ZE 999.99", base).trimmed();
    text += QStringLiteral(" % dell'imponibile  =  € ") +
            pictured(u"@E 9,999,999.99", run.value(QStringLiteral("ATOTRIT")).number());
    run.page().say(56.2, 7, text, run.font(2));
    // The total is taken from the layout's total buffer as stored, not recomputed from the figures
    // above.
    printTotal(run, 56, total);
}

const PricedPage &invoicePage()
{
    static const PricedPage layout{QStringLiteral("Fattura"),       QStringLiteral("AFATNUM"),
                                   QStringLiteral("AFATLET"),       QStringLiteral("AFATDEL"),
                                   QStringLiteral("F A T T U R A"), QStringLiteral("ATOTFAT"),
                                   QStringLiteral("FATTURA.EMF"),   QStringLiteral("FATTRIT.EMF")};
    return layout;
}

const DocumentPrint &invoicePrint()
{
    static const DocumentPrint print = pricedDocumentPrint(invoicePage());
    return print;
}

} // namespace

// The page head of the priced documents, on every page.
double pricedHead(PrintRun &run, const PricedPage &layout)
{
    PaymentHead head;
    head.dateBuffer = layout.dateBuffer;
    return printPaymentHead(run, withholds(run) ? layout.withholdingForm : layout.form,
                            layout.label, head);
}

double FAT_INT(PrintRun &run)
{
    return pricedHead(run, invoicePage());
}

DocumentPrint pricedDocumentPrint(const PricedPage &layout)
{
    DocumentPrint p = pricedLinesPrint(layout.name, layout.columns);
    // Fewer lines under the withholding block.
    p.linesPerPage = [](const DocumentState &state) {
        return state.buffers.value(QStringLiteral("ARITENU")).number() > 0 ? 21 : 24;
    };
    p.numberText = printedNumberOf(layout.numberBuffer, layout.letterBuffer);
    // layout is captured by copy, so these closures do not depend on the caller's PricedPage
    // staying alive.
    p.head = [layout](PrintRun &run) { return pricedHead(run, layout); };
    p.totals = [layout](PrintRun &run) { printTotals(run, layout); };
    return p;
}

bool FAT_PRINT(const table::WorkArea &header)
{
    return printDocument(invoiceKind(), invoicePrint(), header, FAT_RIE);
}

// Returns true even when the record has no work area and nothing is printed.
bool FAT_GUI(framework::WindowRecord &record)
{
    if (const table::WorkArea *area = record.area())
        FAT_PRINT(*area);
    return true;
}

} // namespace documents
