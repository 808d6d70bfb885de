#pragma once

#include "masterdata/party_picker.h"

class QWidget;

namespace gui {
class EditField;
}
namespace framework {
class EditBuffers;
struct WindowRecord;
} // namespace framework

namespace masterdata {

// The supplier register: the customer register over table FORNITO under the prefix "FOR_".
// Its creator and rebuilder (FOR_DB, FOR_IDX) are with the other tables' in archivi.h.
const PartyRegister &suppliers();

bool FOR_BRW();
// FOR_GET, FOR_REPL, FOR_INF, FOR_STA and FOR_SRC exist only in the framework's registry
// (declareRegister): the list windows and pickers reach them by name, as everyone else does
// (framework::callEdit, framework::callListPrint).
bool FOR_PIVA(gui::EditField &field, double code);
bool FOR_CF(gui::EditField &field, double code);

// The supplier picker; allowEmpty lets an empty code field pass.
bool FOR_SEL(framework::EditBuffers &buffers, gui::EditField *code = nullptr,
             gui::EditField *name = nullptr, bool allowEmpty = false);
bool FOR_DATI(framework::EditBuffers &buffers);
// The "&Fornitore" button of the supplier-order dialog; dialog is not used.
bool FOR_CHG(framework::EditBuffers &buffers, QWidget *dialog, const AddressFields &lines = {});

} // namespace masterdata
