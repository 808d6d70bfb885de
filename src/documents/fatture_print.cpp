#include "documents/fatture_print.h"

#include "documents/fatture.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/picture.h"
#include "masterdata/vat_table.h"
#include "printing/form_page.h"
#include "framework/window_record.h"

#include <cmath>

namespace documents {

namespace {

QString formatted(const char16_t *picture, double value)
{
    return xbase::Picture(picture).format(xbase::Value(value));
}

bool withholds(const PrintRun &run)
{
    return run.value(QStringLiteral("ARITENU")).number() > 0;
}

// Lines with a description or a price print; the amount columns leave zeros blank.
void printLine(PrintRun &run, const LineRow &line, double row, const PricedPage &layout)
{
    printing::FormPage &page = run.page();
    const QFont &font = run.font(2);
    page.say(row, layout.textColumn, line.description.trimmed(), font);
    const bool fractional = line.quantity != std::trunc(line.quantity);
    page.sayRight(row, layout.quantityColumn,
                  formatted(fractional ? u"@ZE 999999.99" : u"@ZE 9,999,999", line.quantity),
                  font);
    page.sayRight(row, 62.5, formatted(u"@ZE 999,999.99", line.price), font);
    page.sayRight(row, 71.6, formatted(u"@ZE 9,999,999.99", line.amount), font);
    page.sayRight(row, 75.5, formatted(u"@ZE 999", line.vatCode), font);
}

void printTotals(PrintRun &run, const PricedPage &layout)
{
    const bool withholding = withholds(run);
    double row = withholding ? 47 : 50.4;
    printVatRow(run, 1, row);
    // Buckets 2 to 4 only when they hold an amount, each on the next row.
    for (int bucket = 2; bucket <= 4; ++bucket) {
        if (run.value(QStringLiteral("AIIMP%1").arg(bucket)).number() == 0)
            continue;
        row += 1;
        printVatRow(run, bucket, row);
    }

    printing::FormPage &page = run.page();
    const double taxable = run.value(QStringLiteral("ATOTIMP")).number();
    const double vat = run.value(QStringLiteral("ATOTIVA")).number();
    const double total = run.value(layout.totalBuffer).number();
    const double totalsRow = withholding ? 53 : 56.1;
    page.sayRight(totalsRow, 19, formatted(u"@E 9,999,999.99", taxable), run.font(2));
    page.sayRight(totalsRow, 37.5, formatted(u"@E 9,999,999.99", vat), run.font(2));
    page.sayRight(totalsRow, 56, formatted(u"@E 9,999,999.99", 0), run.font(2));
    if (!withholding) {
        page.sayRight(totalsRow, 73.5, formatted(u"@E 9,999,999.99", total), run.font(3));
        return;
    }
    page.sayRight(totalsRow, 73.5, formatted(u"@E 9,999,999.99", taxable + vat), run.font(3));
    const double rate = run.value(QStringLiteral("ARITENU")).number();
    const double base = run.value(QStringLiteral("ARITIMP")).number();
    QString text = QStringLiteral("- RITENUTA DI ACCONTO ") + formatted(u"@E 999.99", rate).trimmed();
    if (base != 100)
        text += QStringLiteral(" % sul ") + formatted(u"@ZE 999.99", base).trimmed();
    text += QStringLiteral(" % dell'imponibile  =  € ") +
            formatted(u"@E 9,999,999.99", run.value(QStringLiteral("ATOTRIT")).number());
    page.say(56.2, 7, text, run.font(2));
    page.sayRight(56, 73.5, formatted(u"@E 9,999,999.99", total), run.font(3));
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

void printVatRow(PrintRun &run, int bucket, double row)
{
    printing::FormPage &page = run.page();
    const QFont &font = run.font(2);
    const QString n = QString::number(bucket);
    const int code = int(run.value(QStringLiteral("AICOD") + n).number());
    const double rate = run.value(QStringLiteral("AIALI") + n).number();
    page.sayRight(row, 15.7, formatted(u"@E 9,999,999.99",
                                       run.value(QStringLiteral("AIIMP") + n).number()),
                  font);
    page.sayRight(row, 23, formatted(u"@E 999", rate), font);
    page.sayRight(row, 36, formatted(u"@E 9,999,999.99",
                                     run.value(QStringLiteral("AIIVA") + n).number()),
                  font);
    const masterdata::VatTable &table = masterdata::IVA_PUB();
    if (rate == 0 && table.contains(code))
        page.say(row, 40, table.description(code).trimmed(), font);
}

double printAddressee(PrintRun &run, double column, double firstRow, const QString &nameBuffer)
{
    printing::FormPage &page = run.page();
    const QFont &font = run.font(1);
    double row = firstRow;
    auto line = [&](const QString &text) {
        page.say(row, column, text, font);
        row += 1.2;
    };
    line(run.text(nameBuffer));
    if (!run.text(QStringLiteral("ADESAGG")).isEmpty())
        line(run.text(QStringLiteral("ADESAGG")));
    line(run.text(QStringLiteral("AVIA")));
    line(run.text(QStringLiteral("ACAP")) + QStringLiteral("  ") + run.text(QStringLiteral("ACITTA")) +
         QStringLiteral("  ") + run.text(QStringLiteral("APROV")));
    if (!run.text(QStringLiteral("APIVA")).isEmpty())
        line(QStringLiteral("Partita IVA: ") + run.text(QStringLiteral("APIVA")));
    if (!run.text(QStringLiteral("ACODFISC")).isEmpty())
        line(QStringLiteral("Codice Fiscale: ") + run.text(QStringLiteral("ACODFISC")));
    return row;
}

// The page head of the priced documents, on every page.
double pricedHead(PrintRun &run, const PricedPage &layout)
{
    printing::FormPage &page = run.page();
    page.form(withholds(run) ? layout.withholdingForm : layout.form, 200, 200, 250, 300);
    printAddressee(run, 41.2, 4.5);
    page.say(14.6, 6, layout.label, run.font(1));
    page.say(14.6, 38, xbase::dtoc(run.value(layout.dateBuffer).date()), run.font(1));
    page.sayRight(14.6, 64, run.numberText(), run.font(1));
    page.say(14.6, 72, formatted(u"999", run.pageNumber()), run.font(2));
    page.say(17.8, 6, run.text(QStringLiteral("ADESPAG")), run.font(2));
    for (int line = 0; line < 4; ++line)
        page.say(17.8 + line, 42, run.text(QStringLiteral("ABON%1").arg(line + 1)), run.font(2));
    return 24.1;
}

double FAT_INT(PrintRun &run)
{
    return pricedHead(run, invoicePage());
}

DocumentPrint pricedDocumentPrint(const PricedPage &layout)
{
    DocumentPrint p;
    p.name = layout.name;
    p.fonts = {PrintFont{QStringLiteral("Arial"), 10, true},
               PrintFont{QStringLiteral("Arial"), 9, false},
               PrintFont{QStringLiteral("Arial"), 14, true}};
    // Fewer lines under the withholding block.
    p.linesPerPage = [](const DocumentState &state) {
        return state.buffers.value(QStringLiteral("ARITENU")).number() > 0 ? 21 : 24;
    };
    p.freeTextColumn = layout.textColumn;
    p.numberText = [layout](const DocumentState &state) {
        return printedNumber(int(state.buffers.value(layout.numberBuffer).number()),
                             state.buffers.value(layout.letterBuffer).text());
    };
    p.head = [layout](PrintRun &run) { return pricedHead(run, layout); };
    p.printsLine = [](const LineRow &line) {
        return !line.description.trimmed().isEmpty() || line.price != 0;
    };
    p.line = [layout](PrintRun &run, const LineRow &line, double row) {
        printLine(run, line, row, layout);
    };
    p.totals = [layout](PrintRun &run) { printTotals(run, layout); };
    return p;
}

bool FAT_PRINT(const table::WorkArea &header)
{
    return printDocument(invoiceKind(), invoicePrint(), header, FAT_RIE);
}

bool FAT_GUI(framework::WindowRecord &record)
{
    if (const table::WorkArea *area = record.area())
        FAT_PRINT(*area);
    return true;
}

} // namespace documents
