#include "framework/register_dialog.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/folder.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/resource_registry.h"
#include "platform/table/work_area.h"
#include "framework/list_framework.h"
#include "framework/register_helpers.h"
#include "framework/window_record.h"

#include <QPushButton>

namespace framework {

RegisterDialog::RegisterDialog(int mode, WindowRecord &record, const QStringList &fields,
                               const QFont &font)
    : gui::Dialog(record.window, font), m_mode(mode), m_record(record)
{
    setWindowTitle(GET_DES(mode) + QLatin1Char(' ') + record.names.singular);
    setWindowIcon(gui::ResourceRegistry::icon(record.names.icon));
    table::WorkArea &area = *record.area();
    m_buffers.addBlank(area, fields);
    const RegisterNames &names = record.names;
    if (mode != 1) {
        m_buffers.loadFrom(area);
    } else if (names.codeRule == CodeRule::Given && !names.codeField.isEmpty()) {
        m_buffers.set(EditBuffers::nameFor(names.codeField),
                      nextCode(area, names.codeField, names.textCodes));
    }
    setCloseCheck([] { return true; });
    setShowsStoredRecord(mode != 1);
}

gui::EditField *RegisterDialog::field(const QString &buffer) const
{
    const auto found = m_fields.find(buffer.toUpper());
    return found == m_fields.end() ? nullptr : found->second;
}

gui::EditField *RegisterDialog::makeField(const QString &buffer, const QString &picture)
{
    const QString name = buffer.toUpper();
    const xbase::Value value = m_buffers.value(name);
    auto *edit = new gui::EditField(m_buffers.ref(name), picture, nullptr,
                                    value.isText() ? int(value.text().size()) : -1);
    edit->setObjectName(name);
    const RegisterNames &names = m_record.names;
    const bool givenCode = names.codeRule == CodeRule::Given && !names.codeField.isEmpty() &&
                           name == EditBuffers::nameFor(names.codeField);
    if (!editable() || givenCode)
        edit->setDisplayOnly(true);
    m_fields[name] = edit;
    return edit;
}

void RegisterDialog::addButtons(double row, double actionColumn, double exitColumn)
{
    const QFont buttonFont = gui::FontRegistry::shared(gui::SharedFont::Button);
    if (m_mode >= 1 && m_mode <= 3) {
        static const char *const captions[] = {"&SALVA", "&AGGIORNA", "&CANCELLA"};
        // Pressed only by itself (a click, its Alt letter, Enter or Space while it has the
        // keyboard): no Enter in a field saves or deletes.
        m_action = addButton(QString::fromLatin1(captions[m_mode - 1]), row, actionColumn, 52, 18,
                             [this] { save(); });
        m_action->setFont(buttonFont);
    } else {
        exitColumn = actionColumn;
    }
    QPushButton *exit = addButton(
        QStringLiteral("&ESCI"), row, exitColumn, 52, 18, [this] { closeAccepted(); }, false, true);
    exit->setFont(buttonFont);
}

void RegisterDialog::fitFolder(gui::Folder &folder)
{
    QRect content;
    for (int page = 0; page < folder.count(); ++page)
        content = content.united(folder.page(page)->childrenRect());
    const int margin = 12 + units().x(0.5); // the page's frame and a margin
    const int tabs = folder.height() - folder.page(0)->height();
    const QSize needed(std::max(folder.width(), content.right() + margin),
                       std::max(folder.height(), content.bottom() + tabs + units().y(0.4)));
    if (needed == folder.size())
        return;
    folder.resize(needed);
    const QRect frame = folder.geometry();
    setFixedSize(std::max(width(), frame.right() + frame.left()),
                 std::max(height(), frame.bottom() + units().y(5)));
    centreOnScreen();
}

void RegisterDialog::addPicture(double row, double column)
{
    add(new gui::Bitmap(m_record.names.prefix + QStringLiteral("GET"), units().size(28, 28)), row,
        column, 28, 28);
}

void RegisterDialog::save()
{
    // Reached again from its own wait or question: nothing. Until the save is over, nothing the
    // user does reaches the dialog.
    if (m_record.saving)
        return;
    const Busy held(*this);
    // The fields' checks run before any write, however the save was reached: those of a field
    // typed into (VAT number, fiscal code and their duplicates) and of a new record's field
    // never left (a required date passed by with the mouse).
    if (editable() && (!checkFieldsBeforeSave() || (m_saveCheck && !m_saveCheck())))
        return;
    SaveResult result;
    {
        BuffersInUse inUse(m_record, m_buffers, this);
        result = saveRecord(m_mode, m_record);
    }
    if (result == SaveResult::NotSaved)
        return;
    if (result == SaveResult::Saved && m_afterSave)
        m_afterSave();
    closeAccepted();
    callInfo(m_record);
}

bool canEdit(int mode, const WindowRecord &record)
{
    const table::WorkArea *area = record.area();
    if (!area || mode < 1 || mode > 4)
        return false;
    return mode == 1 || !area->eof();
}

} // namespace framework
