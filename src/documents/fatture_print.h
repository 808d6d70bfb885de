#pragma once

#include "documents/document_print.h"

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

// The addressee block of the document prints from firstRow at column, a line every 1.2 rows:
// name, second name line when there is one, street, postcode, town and province, "Partita
// IVA: " and "Codice Fiscale: " when there. The row after the last line.
double printAddressee(PrintRun &run, double column, double firstRow);

} // namespace documents
