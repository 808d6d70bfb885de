#pragma once

#include "documents/costed_documents.h"

namespace documents {

// Supplier orders: tables ORDFOR and ORDFOR2 under the prefix "OFR_", series "O", a supplier
// in place of the customer, priced at cost with no mark-up; they post nothing.
const CostedDocument &supplierOrder();

// `OFR_GET`: the order dialog in mode 1 to 4 over the order list's record.
bool OFR_GET(int mode, framework::WindowRecord *record = nullptr);
// `OFR_RIE`: the order at header's current record into the state.
bool OFR_RIE(const table::WorkArea &header, DocumentState &state);
// `OFR_REG`: the save in mode 1, 2 or 3.
SaveOutcome OFR_REG(int mode, DocumentState &state, QWidget *parent = nullptr);
// `OFR_BRW`: the order list "ORDINI FORNITORI". True.
bool OFR_BRW();
// `OFR_PRINT`: the order at header's current record over "ORDFOR.EMF" into the preview.
bool OFR_PRINT(const table::WorkArea &header);
// `OFR_GUI`: the list's "Stampa": its current order. True.
bool OFR_GUI(framework::WindowRecord &record);
// `OFR_RIEP`: the summary dialog "Riepilogo Ordini Fornitori" and its report. True.
bool OFR_RIEP();
// Declares the order list's functions under "OFR_".
void declareSupplierOrders();

} // namespace documents
