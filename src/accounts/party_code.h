#pragma once

#include <QString>

namespace gui {
class EditField;
}
namespace framework {
class EditBuffers;
}
namespace masterdata {
struct PartyRegister;
}

namespace accounts {

// The party field of the accounts' row dialogs: a text buffer shows the party's code (blank
// while it is 0) so that a name can be typed there too; leaving it runs the register's picker,
// which fills the code and name buffers of the register's own names.
QString partyCodeText(double code);

// Leaving the code field: the picker over what was typed; when a party was chosen (or the field
// holds text) the text buffer shows the chosen code again. False keeps the focus in the field.
bool leavePartyCode(const masterdata::PartyRegister &parties, framework::EditBuffers &buffers,
                    const QString &textBuffer, gui::EditField &field, gui::EditField *name);

} // namespace accounts
