/*
 * Builds the edit dialog of one due-date row of a schedule book. It lays out the party, amount,
 * due date, descriptions, document reference and payment date in rows bound to buffers. The party
 * code is edited through a text buffer named "ASRC" plus the party field name from its fourth
 * character on. That buffer is filled from the numeric code before the layout, and leavePartyCode
 * keeps the two in step. SCAD_GET runs the dialog modally once framework::canEdit allows the mode,
 * and SCAD_REPL copies the buffers back to the table open under the alias.
 */
#include "accounts/schedule_dialog.h"

#include "accounts/open_items_list.h"
#include "accounts/party_code.h"
#include "accounts/schedules.h"
#include "framework/edit_buffers.h"
#include "framework/register_dialog.h"
#include "framework/register_helpers.h"
#include "framework/window_record.h"
#include "masterdata/party_register.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/form_rows.h"

namespace accounts {

namespace {

QString buffer(const QString &field)
{
    return framework::EditBuffers::nameFor(field);
}

// The fields the dialog edits, in the order of the copy-back.
QStringList editedFields(const ScheduleBook &book)
{
    return {QStringLiteral("SCADENZA"), QStringLiteral("IMPORTO"),  QStringLiteral("DES1"),
            QStringLiteral("DES2"),     QStringLiteral("DATAPAG"),  book.partyField,
            book.partyNameField,        QStringLiteral("DOCTIP"),   QStringLiteral("DOCNUM"),
            QStringLiteral("DOCLET"),   QStringLiteral("DOCDEL")};
}

class ScheduleDialog final : public framework::RegisterDialog
{
public:
    ScheduleDialog(const ScheduleBook &book, int mode, framework::WindowRecord &record)
        : framework::RegisterDialog(mode, record, editedFields(book),
                                    gui::FontRegistry::shared(gui::SharedFont::Say)),
          m_book(book), m_codeText(QStringLiteral("ASRC") + book.partyField.mid(3))
    {
        // The text buffer must hold the code before build binds the code field to it; a party
        // field CODFOR with code 0 gives "ASRCFOR" holding six blanks.
        buffers().set(m_codeText,
                      xbase::Value(partyCodeText(buffers().value(buffer(book.partyField)).number())));
        build();
    }

private:
    void build();

    const ScheduleBook &m_book;
    QString m_codeText; // "ASRCFOR": the party code field's text
};

void ScheduleDialog::build()
{
    setExtent(0, 0, 20, 90);
    const QFont labelFont = gui::FontRegistry::shared(gui::SharedFont::Say);
    gui::FormRows rows(*this, this, labelFont, gui::FontRegistry::shared(gui::SharedFont::Get));
    rows.setLabelColumn({m_book.partyLabel, QStringLiteral("IMPORTO €"),
                         QStringLiteral("DESCRIZIONE"), QStringLiteral("RIFERIMENTO"),
                         QStringLiteral("DATA PAGAMENTO")},
                        75, 1);

    gui::EditField *code =
        rows.addRow(0.5, m_book.partyLabel, makeField(m_codeText, QStringLiteral("@!")), 44);
    gui::EditField *name =
        rows.addBeside(QString(), 4, makeField(buffer(m_book.partyNameField), {}), 280);
    // The name is only shown; the picker fills its buffer.
    name->setDisplayOnly(true);
    name->setAccessibleName(m_book.partyLabel.toLower());
    // The picker and the required check are attached only when the dialog can edit, so a view-only
    // dialog leaves the code alone.
    if (editable()) {
        code->setValid([this, name](gui::EditField &field) {
            return leavePartyCode(m_book.parties(), buffers(), m_codeText, field, name);
        });
        setRequired(*code); // the reminder would list a nameless due date at every start
    }

    // Uses the same amount picture as the ledger windows.
    rows.addRow(1.6, QStringLiteral("IMPORTO €"),
                makeField(QStringLiteral("AIMPORTO"), QString::fromUtf16(kAmountPicture)), 100);
    gui::EditField *due = rows.addBeside(QStringLiteral("SCADENZA"), 75,
                                         makeField(QStringLiteral("ASCADENZA"), {}), 72);
    // A due date needs its date: the focus stays until one is typed.
    due->setValid([](gui::EditField &field) { return !field.value().date().isEmpty(); });

    rows.addRow(2.7, QStringLiteral("DESCRIZIONE"), makeField(QStringLiteral("ADES1"), {}), 330);
    rows.addRow(3.8, QString(), makeField(QStringLiteral("ADES2"), {}), 330);

    gui::EditField *type = rows.addRow(4.9, QStringLiteral("RIFERIMENTO"),
                                       makeField(QStringLiteral("ADOCTIP"), QStringLiteral("@K!")), 14);
    // The table keeps six digits: the field takes no more.
    gui::EditField *number = rows.addBeside(
        QStringLiteral("N."), 14, makeField(QStringLiteral("ADOCNUM"), QStringLiteral("@ZE 999999")), 72);
    gui::EditField *letter =
        rows.addBeside(QStringLiteral("/"), 8, makeField(QStringLiteral("ADOCLET"), {}), 20);
    gui::EditField *date =
        rows.addBeside(QStringLiteral("del"), 20, makeField(QStringLiteral("ADOCDEL"), {}), 72);
    type->setAccessibleName(QStringLiteral("RIFERIMENTO tipo"));
    number->setAccessibleName(QStringLiteral("RIFERIMENTO numero"));
    letter->setAccessibleName(QStringLiteral("RIFERIMENTO lettera"));
    date->setAccessibleName(QStringLiteral("RIFERIMENTO data"));

    rows.addRow(6.0, QStringLiteral("DATA PAGAMENTO"), makeField(QStringLiteral("ADATAPAG"), {}), 72);

    addButtons(8.2, 1.5, 14);
    add(new gui::Bitmap(m_book.bitmap, units().size(28, 28)), 8.0, 40, 28, 28);
}

} // namespace

bool SCAD_GET(int mode, framework::WindowRecord &record)
{
    // False only when the mode is not allowed for the record; otherwise true, however the dialog
    // was closed.
    if (!framework::canEdit(mode, record))
        return false;
    ScheduleDialog dialog(scheduleOf(record), mode, record);
    dialog.exec();
    return true;
}

bool SCAD_REPL(const QString &alias, framework::WindowRecord &record)
{
    // The result is copyBuffersBack's own.
    return framework::copyBuffersBack(alias, record);
}

} // namespace accounts
