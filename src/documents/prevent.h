#pragma once

#include "documents/costed_documents.h"

namespace documents {

// Quotes: tables PREVENT and PREVENT2 under the prefix "PRV_", series "P", priced from cost
// with the quote's mark-up (re-priced on opening in modes 1 and 2, on F5 and on "RICALCOLO");
// they post nothing and move no stock.
const CostedDocument &quote();

// `PRV_GET`: the quote dialog in mode 1 to 4 over the quote list's record.
bool PRV_GET(int mode, framework::WindowRecord *record = nullptr);
// `PRV_RIE`: the quote at header's current record into the state.
bool PRV_RIE(const table::WorkArea &header, DocumentState &state);
// `PRV_REG`: the save in mode 1, 2 or 3.
SaveOutcome PRV_REG(int mode, DocumentState &state, QWidget *parent = nullptr);
// `PCALC_IVA`: the totals of the rows into the buffers (the mark-up amount AIMPRIC with them).
VatTotals PCALC_IVA(const std::vector<LineRow> &rows, framework::EditBuffers &buffers);
// `PRV_BRW`: the quote list "PREVENTIVI". True.
bool PRV_BRW();
// `PRV_PRINT`: the quote at header's current record over "PREVENT.EMF" into the preview.
bool PRV_PRINT(const table::WorkArea &header);
// `PRV_GUI`: the list's "Stampa": its current quote. True.
bool PRV_GUI(framework::WindowRecord &record);
// `PRV_RIEP`: the summary dialog "Riepilogo Preventivi" and its report. True.
bool PRV_RIEP();
// Declares the quote list's functions under "PRV_".
void declareQuotes();

} // namespace documents
