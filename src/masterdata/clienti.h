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

// The customer register: table CLIENTI under the prefix "CLI_". Its creator and rebuilder
// (CLI_DB, CLI_IDX) are with the other tables' in archivi.h.
const PartyRegister &customers();

bool CLI_BRW();
// CLI_GET, CLI_REPL, CLI_INF, CLI_STA and CLI_SRC exist only in the framework's registry
// (declareRegister): the list windows and pickers reach them by name, as everyone else does
// (framework::callEdit, framework::callListPrint).
bool CLI_PIVA(gui::EditField &field, double code);
bool CLI_CF(gui::EditField &field, double code);

// The customer picker over the caller's buffers and its fields (all optional: without a code
// field the search prompt asks).
bool CLI_SEL(framework::EditBuffers &buffers, gui::EditField *code = nullptr,
             gui::EditField *name = nullptr, gui::EditField *secondName = nullptr,
             gui::EditField *street = nullptr, gui::EditField *town = nullptr);
// NCL1 to NCL5 from the caller's customer buffers.
bool CLI_DATI(framework::EditBuffers &buffers);
// The "&CLIENTE" button of the entry dialogs; dialog is not used.
bool CLI_CHG(framework::EditBuffers &buffers, QWidget *dialog, const AddressFields &lines = {});

} // namespace masterdata
