#pragma once

#include "platform/gui/dialog.h"
#include "framework/edit_buffers.h"

#include <QStringList>

#include <functional>
#include <map>

class QPushButton;

namespace gui {
class EditField;
class Folder;
} // namespace gui

namespace framework {

struct WindowRecord;

// The edit dialog of a register, in mode 1 new, 2 modify, 3 delete or 4 show, over the current
// record of the window (list window or picker list) that opened it. It gives what every
// register's dialog shares:
// - the caption GET_DES(mode) + " " + singular and the register's icon;
// - the edit buffers of the fields it edits: a new record's values (with the next code when the
//   register gives codes), or the current record's in modes 2 to 4;
// - fields over those buffers, display-only outside modes 1 and 2 (and the given code always);
// - the action button ("&SALVA", "&AGGIORNA", "&CANCELLA"; none in mode 4) and "&ESCI", the
//   picture prefix + "GET";
// - the save through BRW_REG, after the register's own check: when it saved, or a lock or the
//   append was refused, the dialog closes and the window's caption is set again (prefix +
//   "INF"); a value or code refused keeps it open for a correction;
// - Esc and the close box leave without saving: there is nothing to confirm.
// A register builds its form (FormRows) on it and adds only its differences.
class RegisterDialog : public gui::Dialog
{
    Q_OBJECT
public:
    RegisterDialog(int mode, WindowRecord &record, const QStringList &fields,
                   const QFont &font);

    int mode() const { return m_mode; }
    bool editable() const { return m_mode == 1 || m_mode == 2; }
    WindowRecord &record() { return m_record; }
    EditBuffers &buffers() { return m_buffers; }
    // The field over a buffer ("ADESCLI"); null when the dialog has none.
    gui::EditField *field(const QString &buffer) const;
    QPushButton *actionButton() const { return m_action; }

    // A field over a buffer, named after it, with the buffer's width for pictures without a
    // template; display-only when the dialog does not edit or when it is the given code.
    gui::EditField *makeField(const QString &buffer, const QString &picture);
    // The action button at (row, actionColumn) and "&ESCI" at exitColumn (at actionColumn in
    // mode 4), 52 × 18 pixels in the button font.
    void addButtons(double row, double actionColumn, double exitColumn);
    // The pages' fields keep their widths in this system's fonts: the folder (and the dialog)
    // widen when the pages' longest rows would be cut, and grow taller for their last row.
    void fitFolder(gui::Folder &folder);
    // The picture prefix + "GET", 28 × 28 pixels.
    void addPicture(double row, double column);
    // The register's own rule, run before the save in modes 1 and 2 (a name never empty);
    // false keeps the dialog open.
    void setSaveCheck(std::function<bool()> check) { m_saveCheck = std::move(check); }
    // Runs once the save wrote the record (a table kept in memory is loaded again).
    void setAfterSave(std::function<void()> after) { m_afterSave = std::move(after); }

    void save();

private:
    int m_mode;
    WindowRecord &m_record;
    EditBuffers m_buffers;
    std::map<QString, gui::EditField *> m_fields;
    QPushButton *m_action = nullptr;
    std::function<bool()> m_saveCheck;
    std::function<void()> m_afterSave;
};

// Whether a register's dialog may open: false for a mode other than 1 to 4, and in modes 2 to
// 4 when the window's table has no current record.
bool canEdit(int mode, const WindowRecord &record);

} // namespace framework
