#pragma once

#include "framework/register_names.h"

namespace gui {
class EditField;
}
namespace framework {
struct WindowRecord;
}

namespace masterdata {

// The municipalities: table COMUNI, prefix "CIT_". They have no window of their own: the town
// lookup's list shows them and edits them in place.
const framework::RegisterNames &municipalityNames();

// The town lookup, the validation of every town field: a town the table knows fills the town
// (its name as stored), the province and the postcode fields, each when given; any other text
// opens the list of the municipalities near it, where they can also be created, changed,
// deleted and shown, and a choice fills the fields the same way. Closed without a choice, the
// typed text stays and the province and postcode are left alone. Only the given fields are
// written: the caller's other buffers are never touched. Always true.
bool COMUNE(gui::EditField &town, gui::EditField *province = nullptr,
            gui::EditField *postcode = nullptr);

// The municipality dialog in mode 1 to 4 over the lookup list's record: false at once in modes
// 2 to 4 when the list has no current record. Clearing the name and leaving it closes the dialog
// without saving.
bool CIT_GET(int mode, framework::WindowRecord &record);

// Declares CIT_GET, CIT_REPL and CIT_SRC.
void declareMunicipalities();

} // namespace masterdata
