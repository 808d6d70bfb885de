#pragma once

#include "masterdata/party_picker.h"

class QWidget;

namespace gui {
class EditField;
}
namespace shell {
class EditBuffers;
struct WindowRecord;
} // namespace shell

namespace masterdata {

// The supplier register: the customer register over table FORNITO under the prefix "FOR_".
// Its creator and rebuilder (FOR_DB, FOR_IDX) are with the other tables' in archivi.h.
const PartyRegister &suppliers();

bool FOR_BRW();
bool FOR_INF(shell::WindowRecord &record);
bool FOR_GET(int mode, shell::WindowRecord &record);
bool FOR_REPL(const QString &alias, shell::WindowRecord &record);
bool FOR_SRC(shell::WindowRecord &record, int key = 0);
bool FOR_STA(shell::WindowRecord &record, bool preview);
bool FOR_PIVA(gui::EditField &field, double code);
bool FOR_CF(gui::EditField &field, double code);

// The supplier picker; allowEmpty lets an empty code field pass.
bool FOR_SEL(shell::EditBuffers &buffers, gui::EditField *code = nullptr,
             gui::EditField *name = nullptr, bool allowEmpty = false);
bool FOR_DATI(shell::EditBuffers &buffers);
// The "&Fornitore" button of the supplier-order dialog; dialog is not used.
bool FOR_CHG(shell::EditBuffers &buffers, QWidget *dialog, const AddressFields &lines = {});

} // namespace masterdata
