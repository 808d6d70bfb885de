#pragma once

#include "documents/document_dialog.h"
#include "documents/markup_pricing.h"

#include <QString>

namespace framework {
struct WindowRecord;
}
namespace table {
class WorkArea;
}

// Job cards ("Scheda Mureno"): a document kind of the invoices' engine over MURENO and
// MURENO2, numbered per customer, priced from cost with the card's mark-up, saved with the
// warehouse unloads of its articles and one charge in job accounting.
namespace jobs {

const documents::DocumentKind &jobCardKind();
const documents::DocumentLayout &jobCardLayout();

// The settings the card reads when it uses them, with their defaults when the configuration
// file or the setting is missing.
double startingMarkup(); // C_RICBASE, 0
bool showsMarkupLabel(); // C_VISRIC, true
bool savesOnLeaving();   // C_AUTMUR, true

// `MUR_PRG`: the customer's next job number, 0 when the customer is not in CLIENTI. With take
// the counter advances under the customer record's lock (read PRGMUR, 0 counting as 1, write
// n + 1); refused when that lock or the table stays held by another workstation.
struct JobNumber
{
    int number = 0;
    bool refused = false;
};
JobNumber MUR_PRG(int customer, bool take = false);

// `MUR_RIE`: the card at header's current record into the state, its lines appended to the
// rows in stored order. False at end of file.
bool MUR_RIE(const table::WorkArea &header, documents::DocumentState &state);

// `MUR_GET`: the card dialog in mode 1 to 4 over the agenda's window record (null: no agenda).
// False when nothing opened (customer picker cancelled, no current card).
bool MUR_GET(int mode, framework::WindowRecord *record = nullptr);

// `MUR_REG`: the save in mode 1, 2 or 3 with its unloads and charge, all or nothing.
documents::SaveOutcome MUR_REG(int mode, documents::DocumentState &state,
                               QWidget *parent = nullptr);

// `AGGMUR_AUTO`: the card's closing check. True lets the dialog close.
bool AGGMUR_AUTO(documents::DocumentDialog &dialog);

} // namespace jobs
