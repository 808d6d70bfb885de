#pragma once

#include "masterdata/party_register.h"
#include "framework/register_dialog.h"

namespace framework {
struct WindowRecord;
}

namespace masterdata {

// The edit dialog of a customer or supplier in mode 1 new, 2 modify, 3 delete, 4 show, over the
// current record of the window (list window or picker list) that opened it: the framework's
// register dialog with the party's two pages.
class PartyEditDialog final : public framework::RegisterDialog
{
    Q_OBJECT
public:
    PartyEditDialog(const PartyRegister &reg, int mode, framework::WindowRecord &record);

private:
    void buildRegistryPage(QWidget *page);
    void buildNotesPage(QWidget *page);

    const PartyRegister &m_reg;
};

// Opens the dialog; false at once when mode is 2 to 4 and the window's table has no current
// record, else true after the dialog closed.
bool editParty(const PartyRegister &reg, int mode, framework::WindowRecord &record);

} // namespace masterdata
