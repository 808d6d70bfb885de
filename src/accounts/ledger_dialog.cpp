/*
 * Edits one row of a customer or supplier ledger through a dialog driven by a LedgerBook and the
 * window's RowDialogRules. editLedgerRow checks that editing is allowed and may switch the dialog
 * to read-only. The dialog then loads its buffers and lays out its rows, whose shape depends on
 * the book's protocol, credit and site settings. copyLedgerRow writes the buffers back and may
 * mark the row. nextProtocol proposes a protocol number and leaves the table where it was.
 * searchProtocol seeks a typed number on the protocol order and always returns to the registration
 * order.
 */
#include "accounts/ledger_dialog.h"

#include "accounts/ledger_book.h"
#include "accounts/ledger_windows.h"
#include "accounts/movcli.h"
#include "accounts/open_items_list.h"
#include "accounts/party_code.h"
#include "masterdata/party_picker.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/form_rows.h"
#include "platform/gui/grid.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "framework/edit_buffers.h"
#include "framework/list_framework.h"
#include "framework/program.h"
#include "framework/register_dialog.h"
#include "framework/register_helpers.h"
#include "framework/window_record.h"
#include "framework/zefofw.h"

#include <QPushButton>

namespace accounts {

namespace {

// The index order holding protocol numbers, used by both nextProtocol and searchProtocol.
// searchProtocol afterwards switches to kRegisteredOrder rather than to the order the table had.
constexpr int kProtocolOrder = 5;
constexpr int kRegisteredOrder = 1;
// The search text starts as 30 spaces, and the key that opened the search, when not 0, replaces
// the first one.
constexpr int kSearchWidth = 30;

// A buffer that is not among editedFields, so it is never copied back itself. It carries the party
// code as text for the code field and for the open-items picker.
const QString kCodeText = QStringLiteral("ASRCPAR"); // the party code field's text
const QString kSiteLabel = QStringLiteral("CANTIERE");

QString buffer(const QString &field)
{
    return framework::EditBuffers::nameFor(field);
}

// The fields the dialog edits, in the order of the copy-back.
QStringList editedFields(const LedgerBook &book)
{
    // Example: the customer book gives 11 fields: DATAREG, DES1, DES2, INCASSO, CODCLI, DESCLI,
    // DOCTIPO, DOCNUM, DOCLET, DOCDEL and TOTDOC. The supplier book inserts PROTNUM after DATAREG
    // and uses PAGATO, CODFOR and DESFOR instead.
    QStringList fields{QStringLiteral("DATAREG")};
    if (!book.protocolField.isEmpty())
        fields << book.protocolField;
    fields << QStringLiteral("DES1") << QStringLiteral("DES2") << book.amountField
           << book.partyField << book.partyNameField << QStringLiteral("DOCTIPO")
           << QStringLiteral("DOCNUM") << QStringLiteral("DOCLET") << QStringLiteral("DOCDEL");
    if (book.creditInDialog)
        fields << QStringLiteral("TOTDOC");
    if (!book.siteField.isEmpty())
        fields << book.siteField;
    return fields;
}

// The dialog keeps a reference to the book, so the book must outlive it. The books from
// customerLedger and supplierLedger are statics and do.
class LedgerRowDialog final : public framework::RegisterDialog
{
public:
    LedgerRowDialog(const LedgerBook &book, int mode, framework::WindowRecord &record,
                    const RowDialogRules &rules)
        : framework::RegisterDialog(mode, record, editedFields(book),
                                    gui::FontRegistry::shared(gui::SharedFont::Say)),
          m_book(book), m_rules(rules)
    {
        table::WorkArea &area = *record.area();
        // Mode 1 is a new row: it proposes today's date and, where the book has a protocol field
        // and the rules allow it, the next protocol number.
        if (mode == 1) {
            buffers().set(buffer(QStringLiteral("DATAREG")), xbase::Value(xbase::Date::today()));
            if (!book.protocolField.isEmpty() && rules.proposeProtocol)
                buffers().set(buffer(book.protocolField),
                              xbase::Value(nextProtocol(area, book.protocolField)));
        }
        // A card's new row takes the card window's party code and name, so the party never has to
        // be typed.
        if (rules.partyFixed && mode == 1) {
            const WindowParty party = windowParty(record);
            buffers().set(buffer(book.partyField), xbase::Value(party.code));
            buffers().set(buffer(book.partyNameField), xbase::Value(party.name));
        }
        // Runs in every mode, so an existing row shows its own code as text. The value is filled
        // before build creates the fields over these buffers.
        buffers().set(kCodeText, xbase::Value(partyCodeText(buffers().value(buffer(book.partyField)).number())));
        build();
    }

private:
    void build();
    bool leaveCode(gui::EditField &field);

    const LedgerBook &m_book;
    RowDialogRules m_rules;
    gui::EditField *m_code = nullptr;
    gui::EditField *m_name = nullptr;
};

void LedgerRowDialog::build()
{
    // The site row adds one line, which makes the dialog 22.5 high instead of 20.
    setExtent(0, 0, m_book.siteField.isEmpty() ? 20 : 22.5, 90);
    const QFont labelFont = gui::FontRegistry::shared(gui::SharedFont::Say);
    gui::FormRows rows(*this, this, labelFont, gui::FontRegistry::shared(gui::SharedFont::Get));
    // Without a typed credit, the row at 4.9 holds the amount alone, so the label column names it
    // with the amount label.
    QStringList labels{m_book.partyLabel, QStringLiteral("DATA REG."), QStringLiteral("DESCRIZIONE"),
                       m_book.creditInDialog ? m_book.creditLabel : m_book.amountLabel,
                       QStringLiteral("RIFERIMENTO")};
    if (!m_book.siteField.isEmpty())
        labels << kSiteLabel;
    rows.setLabelColumn(labels, 75, 1);

    m_code = rows.addRow(0.5, m_book.partyLabel, makeField(kCodeText, QStringLiteral("@!")), 44);
    m_name = rows.addBeside(QString(), 4, makeField(buffer(m_book.partyNameField), {}), 280);
    m_name->setDisplayOnly(true);
    m_name->setAccessibleName(m_book.partyLabel.toLower());
    // A fixed party can only be shown. Otherwise, in an editable mode, leaving the code field
    // looks the party up and fills the name.
    if (m_rules.partyFixed) {
        m_code->setDisplayOnly(true);
    } else if (editable()) {
        m_code->setValid([this](gui::EditField &field) { return leaveCode(field); });
        setRequired(*m_code); // a row of nobody's would stand nameless in every total
    }

    gui::EditField *date =
        rows.addRow(1.6, QStringLiteral("DATA REG."), makeField(buffer(QStringLiteral("DATAREG")), {}), 72);
    // A row needs its date: leaving it empty ends the dialog without saving.
    connect(date, &gui::EditField::left, this, [this, date] {
        if (date->value().date().isEmpty())
            closeAccepted();
    });
    if (!m_book.protocolField.isEmpty())
        rows.addBeside(QStringLiteral("PROTN.NUM."), 75,
                       makeField(buffer(m_book.protocolField), QStringLiteral("@E 999,999")), 52);

    rows.addRow(2.7, QStringLiteral("DESCRIZIONE"), makeField(QStringLiteral("ADES1"), {}), 330);
    rows.addRow(3.8, QString(), makeField(QStringLiteral("ADES2"), {}), 330);

    const QString amounts = QString::fromUtf16(kAmountPicture);
    gui::EditField *amount = nullptr;
    // Either way, `amount` points at the received or paid field. The reference picker gets it so
    // that choosing an open item can fill it.
    if (m_book.creditInDialog) {
        rows.addRow(4.9, m_book.creditLabel, makeField(QStringLiteral("ATOTDOC"), amounts), 100);
        amount = rows.addBeside(m_book.amountLabel, 90,
                                makeField(buffer(m_book.amountField), amounts), 100);
    } else {
        amount = rows.addRow(4.9, m_book.amountLabel,
                             makeField(buffer(m_book.amountField), amounts), 100);
    }

    ReferenceFields reference;
    reference.type = rows.addRow(6.0, QStringLiteral("RIFERIMENTO"),
                                 makeField(QStringLiteral("ADOCTIPO"), m_book.typePicture), 14);
    reference.number = rows.addBeside(QStringLiteral("N."), 14,
                                      makeField(QStringLiteral("ADOCNUM"), QStringLiteral("@ZE 999999999")), 72);
    reference.letter =
        rows.addBeside(QStringLiteral("/"), 8, makeField(QStringLiteral("ADOCLET"), {}), 20);
    reference.date =
        rows.addBeside(QStringLiteral("del"), 20, makeField(QStringLiteral("ADOCDEL"), {}), 72);
    reference.amount = amount;
    reference.type->setAccessibleName(QStringLiteral("RIFERIMENTO tipo"));
    reference.number->setAccessibleName(QStringLiteral("RIFERIMENTO numero"));
    reference.letter->setAccessibleName(QStringLiteral("RIFERIMENTO lettera"));
    reference.date->setAccessibleName(QStringLiteral("RIFERIMENTO data"));

    // The code is read from the buffer when the button is clicked, not at build time, so a party
    // typed after opening is the one whose open items are listed.
    QPushButton *pick = addButton(
        QStringLiteral("RIFERIMENTO"), 6.15, 35, 70, 12,
        [this, reference] {
            pickOpenItem(m_book, buffers(), buffers().value(kCodeText).text(), reference, this);
        },
        false, true);
    pick->setFont(gui::FontRegistry::shared(gui::SharedFont::Button));
    pick->setAccessibleName(QStringLiteral("RIFERIMENTO: partite aperte"));
    pick->setEnabled(editable());

    // The site row sits at 7.1 and pushes the buttons and picture down by the same 1.1 step the
    // other rows use.
    double buttonsRow = 8.2;
    if (!m_book.siteField.isEmpty()) {
        rows.addRow(7.1, kSiteLabel, makeField(buffer(m_book.siteField), QStringLiteral("@!")), 200);
        buttonsRow += 1.1;
    }
    addButtons(buttonsRow, 1.5, 14);
    addPicture(buttonsRow - 0.2, 40);
}

bool LedgerRowDialog::leaveCode(gui::EditField &field)
{
    // The register is fetched through the book's function at each call, and the matched name is
    // shown in m_name.
    return leavePartyCode(m_book.parties(), buffers(), kCodeText, field, m_name);
}

} // namespace

bool editLedgerRow(const LedgerBook &book, int mode, framework::WindowRecord &record,
                   const RowDialogRules &rules)
{
    // When the mode needs a row and the list is empty, no dialog is built.
    if (!framework::canEdit(mode, record))
        return false;
    QString title;
    // Only existing rows in a book that keeps generated rows read-only can switch. A LINK of "X"
    // turns any mode into 4, and the title becomes MOV_INF's reference text. A null title keeps
    // the dialog's own.
    if (mode != 1 && book.generatedReadOnly) {
        const table::WorkArea &area = *record.area();
        if (area.value(u"LINK").text() == QLatin1String("X")) {
            mode = 4;
            title = MOV_INF(area);
        }
    }
    LedgerRowDialog dialog(book, mode, record, rules);
    if (!title.isNull())
        dialog.setWindowTitle(title);
    dialog.exec();
    // True whatever the user did in the dialog: confirming, cancelling or leaving the date empty.
    return true;
}

bool copyLedgerRow(const LedgerBook &book, const QString &alias, framework::WindowRecord &record)
{
    // When a value is refused, LINK is left untouched as well.
    if (!framework::copyBuffersBack(alias, record))
        return false;
    if (!book.marksCredits)
        return true;
    table::WorkArea *area = framework::aliasArea(alias);
    // The credit is compared at the cent through toCents. A non-zero credit sets the mark, and its
    // write result becomes the return value. A zero credit or a missing area leaves LINK as it was
    // and returns true.
    if (area && toCents(area->value(u"TOTDOC").number()) != 0)
        return area->setValue(u"LINK", xbase::Value(QStringLiteral("X")));
    return true;
}

// Example: with 41 as the last protocol on order 5, this returns 42. If the table is empty or
// order 5 cannot be set, it returns 1.
double nextProtocol(table::WorkArea &area, const QString &protocolField)
{
    const int order = area.order();
    const bool atEnd = area.eof();
    const std::uint32_t record = area.recordNumber();
    double highest = 0;
    if (area.setOrder(kProtocolOrder)) {
        area.goBottom();
        if (!area.eof())
            highest = area.value(protocolField).number();
    }
    area.setOrder(order);
    // A table at end of file cannot be restored by record number. Going to the last row and
    // skipping once puts it back past the end.
    if (atEnd) {
        area.goBottom();
        area.skip();
    } else {
        area.goTo(record);
    }
    return highest + 1;
}

bool searchProtocol(framework::WindowRecord &record, int key)
{
    QString typed(kSearchWidth, QLatin1Char(' '));
    if (key != 0)
        typed[0] = QChar(key);
    // A cancelled prompt changes nothing and still returns true, as every path here does.
    if (!framework::MSGCERCA(QStringLiteral("Ricerca Protocollo"),
                             QStringLiteral("Protocollo da ricercare:"), typed,
                             record.names.prefix + QStringLiteral("GET")))
        return true;
    table::WorkArea *area = record.area();
    if (!area)
        return true;
    // 0 stands for "was at end of file", so a failed seek then leaves the table wherever the seek
    // stopped.
    const std::uint32_t before = area->eof() ? 0 : area->recordNumber();
    if (record.grid)
        record.grid->goTop();
    // A typed value that parses to 0, such as blanks or text, skips the seek. Only the end-of-file
    // step back and the grid refresh then run.
    const double number = xbase::val(typed);
    if (number != 0) {
        area->setOrder(kProtocolOrder);
        // Soft seek is turned off so that a missing number is reported as not found instead of
        // landing on the next one. The caller's setting is restored right after.
        const bool soft = area->softSeek();
        area->setSoftSeek(false);
        const bool found = area->seek(xbase::Value(number));
        area->setSoftSeek(soft);
        if (!found) {
            if (before != 0)
                area->goTo(before);
            gui::msgAlert(QStringLiteral("PROTOCOLLO ") + typed.trimmed() +
                              QStringLiteral(" NON TROVATO !"),
                          framework::program().PRG_TIT, record.window);
        }
        area->setOrder(kRegisteredOrder);
    }
    // If the table is left past the last row, it steps back one so that the grid has a current
    // row.
    if (area->eof())
        area->skip(-1);
    if (record.grid)
        record.grid->refresh();
    return true;
}

} // namespace accounts
