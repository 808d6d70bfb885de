#pragma once

#include "documents/document_print.h"

#include <array>

namespace documents {

// The prints of the priced documents (invoices, credit notes, quotes, supplier orders, job
// cards) share their fonts, their line, the VAT rows and the totals row; each form puts them at
// its own places.

// Where a priced line's texts stand: the description starts at its column, each figure ends at
// its own.
struct LineColumns
{
    double description = 5;
    double quantity = 53.6;
    double price = 62.5;
    double amount = 71.6;
    double vatCode = 75.5;
};

// A print of priced lines: Arial 10 bold for the head (F1), 9 for the body (F2), 14 bold for
// the total (F3); a line with a description or a price prints in columns, the free text in the
// description's column. The caller adds its page, head and totals.
DocumentPrint pricedLinesPrint(const QString &name, const LineColumns &columns);

// One priced line on row: description, quantity (whole with thousands, or with two decimals),
// price, amount and VAT code, the figures blank at zero.
void printPricedLine(PrintRun &run, const LineRow &line, double row, const LineColumns &columns);

// Where the head of a form with a payment box puts its texts. The addressee stands at 41.2
// from row 4.5; on row 14.6 the title, the date, the number (ending at 64) and the page; from
// row 17.8 the payment and the four bank lines.
struct PaymentHead
{
    QString nameBuffer = QStringLiteral("ADESCLI");
    QString dateBuffer;
    double titleColumn = 6;
    double dateColumn = 38;
    double pageColumn = 72;
    double paymentColumn = 6;
    double bankColumn = 42;
    double firstBodyRow = 24.1;
};
// Draws such a head over form with title; the first body row.
double printPaymentHead(PrintRun &run, const QString &form, const QString &title,
                        const PaymentHead &head);

// The addressee block of the document prints from firstRow at column, a line every 1.2 rows:
// name, second name line when there is one, street, postcode, town and province, "Partita
// IVA: " and "Codice Fiscale: " when there. The row after the last line. nameBuffer holds the
// party's name (ADESCLI, ADESFOR).
double printAddressee(PrintRun &run, double column, double firstRow,
                      const QString &nameBuffer = QStringLiteral("ADESCLI"));

// One VAT bucket (1 to 4) on row: taxable, rate, VAT and, for a rate of 0, the code's
// description.
void printVatRow(PrintRun &run, int bucket, double row);
// Bucket 1 on firstRow, then those of buckets 2 to lastBucket that hold a taxable, each on the
// next row.
void printVatRows(PrintRun &run, double firstRow, int lastBucket);

// The three boxes of the totals row, in the body font, ending at 19, 37.5 and 56.
void printTotalBoxes(PrintRun &run, double row, const std::array<double, 3> &figures);
// The total in the totals font, ending at 73.5.
void printTotal(PrintRun &run, double row, double total);

} // namespace documents
