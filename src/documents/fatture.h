#pragma once

#include "documents/document_dialog.h"

namespace framework {
struct WindowRecord;
}
namespace table {
class WorkArea;
}

namespace documents {

// The payment term of the priced documents (invoices, credit notes): the search field ASRCPAG
// with the code as five digits, validated by the payment picker, and its description beside it.
void setPaymentSearch(framework::EditBuffers &buffers);
void addPaymentFields(DocumentDialog &dialog);

// Invoices: tables FATTURE and FATTURE2 under the prefix "FAT_", series "F", posting "F" rows
// into the customer ledger.
const DocumentKind &invoiceKind();
const DocumentLayout &invoiceLayout();

// `FAT_GET`: the invoice dialog in mode 1 to 4; record is the invoice list's, or null when the
// menu opens a new invoice. False when nothing opened (customer picker cancelled, no current
// invoice in the list); true after the dialog closed (the list's grid is then refreshed).
bool FAT_GET(int mode, framework::WindowRecord *record = nullptr);
// `FAT_RIE`: the invoice at header's current record into the state (lines appended to its
// rows). False, changing nothing, at end of file.
bool FAT_RIE(const table::WorkArea &header, DocumentState &state);
// `FAT_KEY`: the line grid's key handler of an open invoice dialog. True.
bool FAT_KEY(int key, DocumentDialog &dialog);
// `FAT_TOT`: CALC_IVA on the dialog's rows, shown in its total fields. True.
bool FAT_TOT(DocumentDialog &dialog);
// `FAT_REG`: the save in mode 1, 2 or 3. {number, letter, date} of the invoice as the buffers
// hold it afterwards.
SavedKey FAT_REG(int mode, DocumentState &state, QWidget *parent = nullptr);

} // namespace documents

namespace documents {

// `FAT_BRW`: the invoice list "FATTURE". True.
bool FAT_BRW();
// `FAT_STA`: the list print of the invoice list. False when no report started.
bool FAT_STA(framework::WindowRecord &record, bool preview);
// `FAT_SRC`: a number on the number order, a customer name on the name order. True.
bool FAT_SRC(framework::WindowRecord &record, int key);
// Declares the invoice list's functions under "FAT_".
void declareInvoices();

} // namespace documents
