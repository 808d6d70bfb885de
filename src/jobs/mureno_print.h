#pragma once

#include "documents/document_print.h"

namespace framework {
struct WindowRecord;
}

namespace jobs {

// `MUR_GUI`: the agenda's "Stampa": its current card into the print preview. True.
bool MUR_GUI(framework::WindowRecord &record);
// `MUR_PRINT`: the card at header's current record over "MURENO.EMF" into the print preview:
// the free text, then the materials, then the labour; 25 body rows a page. False when nothing
// was printed.
bool MUR_PRINT(const table::WorkArea &header);
// `MUR_INT`: the card's page head; the first body row.
double MUR_INT(documents::PrintRun &run);

} // namespace jobs
