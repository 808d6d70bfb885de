#pragma once

#include "documents/document_dialog.h"
#include "documents/document_print.h"

namespace framework {
struct WindowRecord;
}
namespace table {
class WorkArea;
}

namespace documents {

// Credit notes: the invoice without withholding tax, over NOTACRE and NOTACRE2 under the prefix
// "NOT_", series "N", posting "N" rows (the total taken off) into the customer ledger.
const DocumentKind &creditNoteKind();
const DocumentLayout &creditNoteLayout();

// `NOT_GET`: the credit-note dialog in mode 1 to 4; record is the credit-note list's, or null
// when the menu opens a new one. False when nothing opened; true after the dialog closed.
bool NOT_GET(int mode, framework::WindowRecord *record = nullptr);
// `NOT_RIE`: the credit note at header's current record into the state. False at end of file.
bool NOT_RIE(const table::WorkArea &header, DocumentState &state);
// `NOT_KEY`: the line grid's key handler of an open credit-note dialog. True.
bool NOT_KEY(int key, DocumentDialog &dialog);
// `NOT_TOT`: NCALC_IVA on the dialog's rows, shown in its total fields. True.
bool NOT_TOT(DocumentDialog &dialog);
// `NOT_REG`: the save in mode 1, 2 or 3, with the totals the buffers hold.
SavedKey NOT_REG(int mode, DocumentState &state, QWidget *parent = nullptr);

// `NOT_GUI`: the credit-note list's "Stampa": its current note into the print preview. True.
bool NOT_GUI(framework::WindowRecord &record);
// `NOT_PRINT`: the credit note at header's current record over "NOTACRE.EMF" into the print
// preview. False when nothing was printed.
bool NOT_PRINT(const table::WorkArea &header);
// `NOT_INT`: the credit note's page head; the first body row.
double NOT_INT(PrintRun &run);

// `NOT_BRW`: the credit-note list "NOTE CREDITO". True.
bool NOT_BRW();
// `NOT_STA`: its list print, "Totale N.C." totalled. False when no report started.
bool NOT_STA(framework::WindowRecord &record, bool preview);
// `NOT_SRC`: a number on the number order, a customer name on the name order. True.
bool NOT_SRC(framework::WindowRecord &record, int key);
// Declares the credit-note list's functions under "NOT_".
void declareCreditNotes();

} // namespace documents
