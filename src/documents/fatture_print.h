#pragma once

#include "documents/priced_print.h"

namespace framework {
struct WindowRecord;
}

namespace documents {

// `FAT_GUI`: the invoice list's "Stampa": its current invoice into the print preview. True.
bool FAT_GUI(framework::WindowRecord &record);
// `FAT_PRINT`: the invoice at header's current record over "FATTURA.EMF" (or "FATTRIT.EMF"
// with withholding tax) into the print preview. False when nothing was printed.
bool FAT_PRINT(const table::WorkArea &header);
// `FAT_INT`: the invoice's page head; the first body row.
double FAT_INT(PrintRun &run);

// Where the priced documents (invoices, credit notes) differ on their page; the rest of the
// page (addressee, payment, lines, VAT breakdown, totals, withholding line) is one layout.
struct PricedPage
{
    QString name;            // the print job's name: "Fattura"
    QString numberBuffer;    // "AFATNUM"
    QString letterBuffer;    // "AFATLET"
    QString dateBuffer;      // "AFATDEL"
    QString label;           // "F A T T U R A" at row 14.6, column 6
    QString totalBuffer;     // "ATOTFAT": the document total on the totals row
    QString form;            // the form picture: "FATTURA.EMF"
    QString withholdingForm; // the form picture under a withholding rate: "FATTRIT.EMF"
    LineColumns columns;     // the free text starts in the description's column
};
// The print of a priced document laid out as layout says.
DocumentPrint pricedDocumentPrint(const PricedPage &layout);
// Its page head (`FAT_INT`, `NOT_INT`); the first body row.
double pricedHead(PrintRun &run, const PricedPage &layout);

} // namespace documents
