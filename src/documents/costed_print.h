#pragma once

#include "documents/priced_print.h"

namespace documents {

// The print of the documents priced from cost that carry a reference and a payment (quotes,
// supplier orders) over their form picture: lines first, then the free text; the number
// without the series letter; VAT rows 1 to 3; the totals row of the invoices.
struct CostedPrintPlace
{
    QString job;        // "Preventivo"
    QString form;       // "PREVENT.EMF"
    QString nameBuffer; // "ADESCLI"
    QString numberBuffer;
    QString referenceBuffer;
    QString dateBuffer;
    double continueRow = 56.2;
    double continueColumn = 65;
};

DocumentPrint costedPrint(const CostedPrintPlace &place);

// The page head of such a print; the first body row.
double costedPrintHead(PrintRun &run, const CostedPrintPlace &place);

} // namespace documents
