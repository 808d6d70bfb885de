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

// Delivery notes: DDT and DDT2 under the prefix "DDT_", series "D"; lines of code, description,
// quantity and unit, no prices, no VAT, no ledger row, and the transport data of the form.
const DocumentKind &deliveryNoteKind();
const DocumentLayout &deliveryNoteLayout();

// `DDT_GET`: the delivery-note dialog in mode 1 to 4; record is the delivery-note list's, or
// null when the menu opens a new one. False when nothing opened; true after the dialog closed.
bool DDT_GET(int mode, framework::WindowRecord *record = nullptr);
// `DDT_RIE`: the delivery note at header's current record into the state, ATOTQTA the sum of
// the loaded quantities. False at end of file.
bool DDT_RIE(const table::WorkArea &header, DocumentState &state);
// `DDT_KEY`: the line grid's key handler of an open delivery-note dialog (the total quantity
// before and after the key). True.
bool DDT_KEY(int key, DocumentDialog &dialog);
// `DDT_REG`: the save in mode 1, 2 or 3.
SavedKey DDT_REG(int mode, DocumentState &state, QWidget *parent = nullptr);

// `DDT_GUI`: the delivery-note list's "Stampa": its current note into the print preview. True.
bool DDT_GUI(framework::WindowRecord &record);
// `DDT_PRINT`: the delivery note at header's current record over "DDT.EMF" into the print
// preview. False when nothing was printed.
bool DDT_PRINT(const table::WorkArea &header);
// `DDT_INT`: the delivery note's page head; the first body row.
double DDT_INT(PrintRun &run);

// `DDT_BRW`: the delivery-note list "DOCUMENTI DI TRASPORTO". True.
bool DDT_BRW();
// `DDT_STA`: its list print (no total). False when no report started.
bool DDT_STA(framework::WindowRecord &record, bool preview);
// `DDT_SRC`: a number on the number order, a customer name on the name order. True.
bool DDT_SRC(framework::WindowRecord &record, int key);
// Declares the delivery-note list's functions under "DDT_".
void declareDeliveryNotes();

} // namespace documents
