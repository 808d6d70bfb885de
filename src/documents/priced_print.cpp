/*
 * Printing helpers shared by the priced documents. pricedLinesPrint builds a DocumentPrint whose
 * line filter and line printer use the given columns. printPricedLine writes one body line.
 * printPaymentHead and printAddressee write the page head from the run's buffers, while
 * printVatRows, printVatRow, printTotalBoxes and printTotal write the footer figures. Positions
 * are form rows and columns, and fonts are picked by number from 1 to 3, the three entries that
 * pricedLinesPrint sets.
 */
#include "documents/priced_print.h"

#include "platform/xbase/dates.h"
#include "masterdata/vat_table.h"
#include "printing/form_page.h"

#include <cmath>

namespace documents {

namespace {

// The picture shared by the VAT rows, the total boxes and the grand total.
const char16_t *const kTotalPicture = u"@E 9,999,999.99";

} // namespace

DocumentPrint pricedLinesPrint(const QString &name, const LineColumns &columns)
{
    DocumentPrint p;
    p.name = name;
    // Font 1 is used for the head and the addressee, font 2 for lines and footer figures, and font
    // 3 for the grand total.
    p.fonts = {PrintFont{QStringLiteral("Arial"), 10, true},
               PrintFont{QStringLiteral("Arial"), 9, false},
               PrintFont{QStringLiteral("Arial"), 14, true}};
    p.freeTextColumn = columns.description;
    p.printsLine = [](const LineRow &line) {
        // A line prints if it has text or a non-zero price. A line of blanks with price 0 is
        // skipped, while text with price 0 still prints.
        return !line.description.trimmed().isEmpty() || line.price != 0;
    };
    // The columns are captured by value, so the printer still works after the caller's columns are
    // gone.
    p.line = [columns](PrintRun &run, const LineRow &line, double row) {
        printPricedLine(run, line, row, columns);
    };
    return p;
}

void printPricedLine(PrintRun &run, const LineRow &line, double row, const LineColumns &columns)
{
    printing::FormPage &page = run.page();
    const QFont &font = run.font(2);
    page.say(row, columns.description, line.description.trimmed(), font);
    // A quantity of 2.5 gets the two-decimal picture, and 3.0 gets the whole-number picture with
    // thousands separators.
    const bool fractional = line.quantity != std::trunc(line.quantity);
    page.sayRight(row, columns.quantity,
                  pictured(fractional ? u"@ZE 999999.99" : u"@ZE 9,999,999", line.quantity),
                  font);
    page.sayRight(row, columns.price, pictured(u"@ZE 999,999.99", line.price), font);
    page.sayRight(row, columns.amount, pictured(u"@ZE 9,999,999.99", line.amount), font);
    page.sayRight(row, columns.vatCode, pictured(u"@ZE 999", line.vatCode), font);
}

double printPaymentHead(PrintRun &run, const QString &form, const QString &title,
                        const PaymentHead &head)
{
    printing::FormPage &page = run.page();
    page.form(form, 200, 200, 250, 300);
    // The row that printAddressee returns is not used here, because the head's rows are fixed.
    printAddressee(run, 41.2, 4.5, head.nameBuffer);
    page.say(14.6, head.titleColumn, title, run.font(1));
    page.say(14.6, head.dateColumn, xbase::dtoc(run.value(head.dateBuffer).date()), run.font(1));
    page.sayRight(14.6, 64, run.numberText(), run.font(1));
    page.say(14.6, head.pageColumn, pictured(u"999", run.pageNumber()), run.font(2));
    page.say(17.8, head.paymentColumn, run.text(QStringLiteral("ADESPAG")), run.font(2));
    // Four bank lines, ABON1 to ABON4, are printed one row apart, from 17.8 to 20.8.
    for (int line = 0; line < 4; ++line)
        page.say(17.8 + line, head.bankColumn, run.text(QStringLiteral("ABON%1").arg(line + 1)),
                 run.font(2));
    // The result is the head's fixed first body row, whatever was printed above it.
    return head.firstBodyRow;
}

double printAddressee(PrintRun &run, double column, double firstRow, const QString &nameBuffer)
{
    printing::FormPage &page = run.page();
    const QFont &font = run.font(1);
    double row = firstRow;
    // Each printed line moves the next one down by 1.2.
    auto line = [&](const QString &text) {
        page.say(row, column, text, font);
        row += 1.2;
    };
    line(run.text(nameBuffer));
    if (!run.text(QStringLiteral("ADESAGG")).isEmpty())
        line(run.text(QStringLiteral("ADESAGG")));
    line(run.text(QStringLiteral("AVIA")));
    // This line prints even when all three parts are empty.
    line(run.text(QStringLiteral("ACAP")) + QStringLiteral("  ") +
         run.text(QStringLiteral("ACITTA")) + QStringLiteral("  ") +
         run.text(QStringLiteral("APROV")));
    if (!run.text(QStringLiteral("APIVA")).isEmpty())
        line(QStringLiteral("Partita IVA: ") + run.text(QStringLiteral("APIVA")));
    if (!run.text(QStringLiteral("ACODFISC")).isEmpty())
        line(QStringLiteral("Codice Fiscale: ") + run.text(QStringLiteral("ACODFISC")));
    // This is the row after the last line. With the first row at 4.5, it ranges from 8.1 (three
    // lines) to 11.7 (all six).
    return row;
}

void printVatRow(PrintRun &run, int bucket, double row)
{
    printing::FormPage &page = run.page();
    const QFont &font = run.font(2);
    const QString n = QString::number(bucket);
    // The buffer names take the bucket number, for example AICOD1, AIALI1, AIIMP1 and AIIVA1 for
    // bucket 1.
    const int code = int(run.value(QStringLiteral("AICOD") + n).number());
    const double rate = run.value(QStringLiteral("AIALI") + n).number();
    page.sayRight(row, 15.7,
                  pictured(kTotalPicture, run.value(QStringLiteral("AIIMP") + n).number()), font);
    page.sayRight(row, 23, pictured(u"@E 999", rate), font);
    page.sayRight(row, 36,
                  pictured(kTotalPicture, run.value(QStringLiteral("AIIVA") + n).number()), font);
    const masterdata::VatTable &table = masterdata::IVA_PUB();
    // The code's description prints only when the rate is 0 and the VAT table knows the code.
    if (rate == 0 && table.contains(code))
        page.say(row, 40, table.description(code).trimmed(), font);
}

void printVatRows(PrintRun &run, double firstRow, int lastBucket)
{
    double row = firstRow;
    // Bucket 1 always prints, even when it is zero.
    printVatRow(run, 1, row);
    for (int bucket = 2; bucket <= lastBucket; ++bucket) {
        // Later buckets with a zero taxable amount are skipped without moving the row. With
        // buckets 1 and 3 filled, they print at firstRow and firstRow + 1.
        if (run.value(QStringLiteral("AIIMP%1").arg(bucket)).number() == 0)
            continue;
        row += 1;
        printVatRow(run, bucket, row);
    }
}

void printTotalBoxes(PrintRun &run, double row, const std::array<double, 3> &figures)
{
    // Box n is right-aligned at ends[n]. The array covers exactly the three figures.
    const std::array<double, 3> ends{19, 37.5, 56};
    for (std::size_t box = 0; box < figures.size(); ++box)
        run.page().sayRight(row, ends[box], pictured(kTotalPicture, figures[box]), run.font(2));
}

void printTotal(PrintRun &run, double row, double total)
{
    // The grand total prints in font 3, the largest font, right-aligned at column 73.5.
    run.page().sayRight(row, 73.5, pictured(kTotalPicture, total), run.font(3));
}

} // namespace documents
