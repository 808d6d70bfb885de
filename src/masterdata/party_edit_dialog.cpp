/*
 * Builds the customer or supplier edit dialog on the framework's register dialog: a two-page
 * folder holding the registry page with the party's fields and their checks and a notes page with
 * a memo, plus the buttons, the picture and a save check on the name. Each field is bound to the
 * edit buffer that EditBuffers::nameFor derives from its table field, so the register's own code,
 * name and notes fields choose the buffers. editParty lets framework::canEdit accept the mode and
 * record before it builds the dialog and runs it modally.
 */
#include "masterdata/party_edit_dialog.h"

#include "platform/gui/edit_field.h"
#include "platform/gui/folder.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/form_rows.h"
#include "platform/gui/group_box.h"
#include "platform/gui/memo_edit.h"
#include "framework/program.h"
#include "framework/window_record.h"
#include "masterdata/comuni.h"

#include <QPushButton>

#include <algorithm>

namespace masterdata {

PartyEditDialog::PartyEditDialog(const PartyRegister &reg, int mode, framework::WindowRecord &record)
    : framework::RegisterDialog(mode, record, editedFields(reg),
                            gui::FontRegistry::shared(gui::SharedFont::Say)),
      m_reg(reg)
{
    setExtent(0, 0, 30, 95);

    auto *folder = new gui::Folder({reg.firstPage, QStringLiteral(" Annotazioni ")});
    folder->setFocusPolicy(Qt::NoFocus);
    add(folder, 0.5, 1.5, 370, 192);
    // Both pages are filled before fitFolder is called on the folder.
    buildRegistryPage(folder->page(0));
    buildNotesPage(folder->page(1));
    fitFolder(*folder);

    addButtons(11.2, 1.5, 12);
    addPicture(14.2, 41.5);
    // The name is never empty, whichever way the button was reached.
    setSaveCheck([this] {
        gui::EditField *name = field(framework::EditBuffers::nameFor(m_reg.nameField));
        // With no name field the save goes on; a name of blanks only counts as empty, so focus
        // moves to the name field and false stops the save.
        if (name && name->value().text().trimmed().isEmpty()) {
            name->setFocus();
            return false;
        }
        return true;
    });
}

void PartyEditDialog::buildRegistryPage(QWidget *page)
{
    gui::FormRows rows(*this, page, gui::FontRegistry::shared(gui::SharedFont::Say),
                       gui::FontRegistry::shared(gui::SharedFont::Get));
    // Fields start at column 10, further right only where a label would be cut.
    rows.setLabelColumn({"RAGIONE SOCIALE", "INDIRIZZO", "COMUNE", "PARTITA IVA", "TELEFONO",
                         "CELLULARE", "E-MAIL", "SITO WEB", "CODICE"},
                        75, 0.5, 10);
    const QString codeBuffer = framework::EditBuffers::nameFor(m_reg.names.codeField);
    const QString nameBuffer = framework::EditBuffers::nameFor(m_reg.nameField);
    // The buffer is read each time a check runs, so the VAT and fiscal checks compare against the
    // code the buffer holds at that moment, including one typed after the dialog opened.
    auto code = [this, codeBuffer] { return buffers().value(codeBuffer).number(); };

    gui::EditField *name =
        rows.addRow(0.2, QStringLiteral("RAGIONE SOCIALE"), makeField(nameBuffer, "@!"), 280);
    // A name of blanks only also fails the field's own check, not just the save check.
    name->setValid([](gui::EditField &f) { return !f.value().text().trimmed().isEmpty(); });
    rows.addRow(1.2, QString(), makeField("ADESAGG", {}), 280);
    rows.addRow(2.2, QStringLiteral("INDIRIZZO"), makeField("AVIA", {}), 280);
    // Province and postcode on the town's line, filled by the town lookup.
    gui::EditField *town =
        rows.addRow(3.2, QStringLiteral("COMUNE"), makeField("ACITTA", "@K!"), 170);
    gui::EditField *province =
        rows.addBeside(QStringLiteral("PROV."), 28, makeField("APROV", "@K!"), 16, Qt::AlignLeft);
    gui::EditField *postcode =
        rows.addBeside(QStringLiteral("C.A.P."), 32, makeField("ACAP", "@K!"), 32);
    town->setValid(
        [province, postcode](gui::EditField &f) { return COMUNE(f, province, postcode); });
    rows.addRow(4.2, QStringLiteral("PARTITA IVA"), makeField("APIVA", "@!"), 65)
        ->setValid([this, code](gui::EditField &f) { return checkVatNumber(m_reg, f, code()); });
    rows.addBeside(QStringLiteral("CODICE FISCALE"), 75, makeField("ACODFISC", "@!"), 93)
        ->setValid([this, code](gui::EditField &f) { return checkFiscalCode(m_reg, f, code()); });
    rows.addRow(5.2, QStringLiteral("TELEFONO"), makeField("ATELEFONO", {}), 280);
    rows.addRow(6.2, QStringLiteral("FAX"), makeField("AFAX", {}), 280);
    rows.addRow(7.2, QStringLiteral("CELLULARE"), makeField("ACELL", {}), 280);
    rows.addRow(8.2, QStringLiteral("E-MAIL"), makeField("AEMAIL", {}), 280);
    rows.addRow(9.2, QStringLiteral("SITO WEB"), makeField("AWEB", {}), 280);
    // The code field uses the program's PC_COD picture, the same one codeCell uses for the list's
    // code column.
    rows.addRow(10.2, QStringLiteral("CODICE"), makeField(codeBuffer, framework::program().PC_COD),
                44);
}

void PartyEditDialog::buildNotesPage(QWidget *page)
{
    page->setFont(gui::FontRegistry::shared(gui::SharedFont::Say));
    auto *box = new gui::GroupBox(QStringLiteral("ANNOTAZIONI"));
    box->setTitleColours(QColor(0, 0, 128), Qt::white);
    add(box, 0.4, 1, 350, 168, page);
    const QString notesBuffer = framework::EditBuffers::nameFor(m_reg.notesField);
    // The memo edits the notes buffer by reference and follows the dialog's editable() state.
    auto *notes = new gui::MemoEdit(buffers().ref(notesBuffer));
    notes->setObjectName(notesBuffer);
    notes->setAccessibleName(QStringLiteral("ANNOTAZIONI"));
    notes->setFont(gui::FontRegistry::shared(gui::SharedFont::Get));
    notes->setEditable(editable());
    add(notes, 1.6, 1, 342, 149, box);
}

bool editParty(const PartyRegister &reg, int mode, framework::WindowRecord &record)
{
    // When canEdit refuses, false is returned before any dialog is built; otherwise true once the
    // dialog has closed, whatever the user did in it.
    if (!framework::canEdit(mode, record))
        return false;
    PartyEditDialog dialog(reg, mode, record);
    dialog.exec();
    return true;
}

} // namespace masterdata
