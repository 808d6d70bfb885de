#pragma once

#include "masterdata/party_register.h"
#include "platform/gui/dialog.h"
#include "shell/edit_buffers.h"

#include <map>

class QPushButton;

namespace gui {
class EditField;
class MemoEdit;
} // namespace gui
namespace shell {
struct WindowRecord;
}

namespace masterdata {

// The edit dialog of a customer or supplier in mode 1 new, 2 modify, 3 delete, 4 show, over the
// current record of the window (list window or picker list) that opened it.
class PartyEditDialog final : public gui::Dialog
{
    Q_OBJECT
public:
    PartyEditDialog(const PartyRegister &reg, int mode, shell::WindowRecord &record);

    shell::EditBuffers &buffers() { return m_buffers; }
    // The edit field of a buffer ("ADESCLI"); null when the dialog has none.
    gui::EditField *field(const QString &buffer) const;
    QPushButton *actionButton() const { return m_action; }

private:
    void buildRegistryPage(QWidget *page);
    void buildNotesPage(QWidget *page);
    void save();
    bool editable() const { return m_mode == 1 || m_mode == 2; }

    const PartyRegister &m_reg;
    int m_mode;
    shell::WindowRecord &m_record;
    shell::EditBuffers m_buffers;
    std::map<QString, gui::EditField *> m_fields;
    QPushButton *m_action = nullptr;
};

// Opens the dialog; false at once when mode is 2 to 4 and the window's table has no current
// record, else true after the dialog closed.
bool editParty(const PartyRegister &reg, int mode, shell::WindowRecord &record);

} // namespace masterdata
