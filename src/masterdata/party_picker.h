#pragma once

#include "masterdata/party_register.h"

#include <array>

namespace gui {
class EditField;
}
namespace framework {
class EditBuffers;
}

namespace masterdata {

// The fields of the calling dialog a picker reads and refreshes; each is bound to the caller's
// buffer of the same name (ACODCLI, ADESCLI, ADESAGG, AVIA, ACITTA). Any may be missing.
struct PartyFields
{
    gui::EditField *code = nullptr;
    gui::EditField *name = nullptr;
    gui::EditField *secondName = nullptr;
    gui::EditField *street = nullptr;
    gui::EditField *town = nullptr;
};

// The five read-only fields of an entry dialog's address box, bound to NCL1 to NCL5.
using AddressFields = std::array<gui::EditField *, 5>;

// The picker: the typed code taken at once, else the register's modal list near the typed
// text. The chosen record goes into the caller's buffers of the same names and the given fields
// are refreshed. True when a record was chosen or the empty-field rule holds (the customer code
// field left downwards; an empty supplier code when allowEmpty).
bool selectParty(const PartyRegister &reg, framework::EditBuffers &buffers,
                 const PartyFields &fields = {}, bool allowEmpty = false);

// The address block NCL1 to NCL5, written into buffers from the party's buffers there.
bool buildAddressBlock(const PartyRegister &reg, framework::EditBuffers &buffers);

// The entry dialogs' party button: the picker from its search prompt, the chosen party read
// again, then the address block rebuilt and its given fields refreshed. False when no party
// was chosen (nothing changes).
bool changeParty(const PartyRegister &reg, framework::EditBuffers &buffers,
                 const AddressFields &lines = {});

} // namespace masterdata
