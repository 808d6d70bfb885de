/*
 * Describes invoices to the shared document engine. invoiceKind gives the tables, key fields,
 * customer fields, line columns and VAT totals; invoiceLayout gives the dialog's totals, payment
 * fields and withholding-tax block. FAT_GET hands both to runDocumentEntry, with FAT_RIE as the
 * loader and a step that sets ARITIMP and clears the payment search. FAT_REG saves through
 * saveWithKey. The withholding figures are checked while typed and again by the layout's saveCheck
 * at save. invoiceList feeds the list window, its print, its search and its declaration; every
 * description is built once in a function-local static.
 */
#include "documents/fatture.h"

#include "documents/document_list.h"
#include "documents/fatture_print.h"
#include "documents/schemas.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/layout.h"
#include "platform/table/work_area.h"
#include "platform/xbase/picture.h"
#include "masterdata/clienti.h"
#include "masterdata/emidoc.h"
#include "masterdata/pagament.h"
#include "framework/config_file.h"
#include "framework/field_checks.h"
#include "framework/line_grid.h"
#include "framework/list_framework.h"
#include "framework/window_record.h"

#include <QDir>

namespace documents {

namespace {

// Buffer names of the withholding rate and of the share of the taxable it applies to;
// withholdingInBounds also finds the edit fields by these names.
const QString kRate = QStringLiteral("ARITENU");
const QString kBase = QStringLiteral("ARITIMP");
const QString kRateSubject = QStringLiteral("La ritenuta d'acconto");
const QString kBaseSubject = QStringLiteral("La quota dell'imponibile soggetta a ritenuta");

// Puts a heading on the footer line, then rate and base on one row 1.4 lower. Checks and the
// base's enabling are installed only in an editable dialog. The base is enabled only while the
// rate buffer is above zero. buffers is captured by reference, so it is tied to the dialog's
// lifetime.
void addWithholdingFields(DocumentDialog &dialog)
{
    const double line = DocumentDialog::footerLine();
    dialog.add(dialog.largeLabel(QStringLiteral("RITENUTA D'ACCONTO")), gui::SAY_R(line), 0.5, 150,
               12);
    gui::EditField *rate = dialog.makeField(kRate, QStringLiteral("@E 999.99"),
                                            QStringLiteral("Ritenuta d'acconto %"));
    dialog.add(rate, gui::GET_R(line + 1.4), 0.5, 40, 12);
    dialog.add(dialog.largeLabel(QStringLiteral("% sul")), gui::SAY_R(line + 1.4), 5.5, 30, 12);
    gui::EditField *base = dialog.makeField(kBase, QStringLiteral("@E 999.99"),
                                            QStringLiteral("Ritenuta sul % dell'imponibile"));
    dialog.add(base, gui::GET_R(line + 1.4), 9, 40, 12);
    dialog.add(dialog.largeLabel(QStringLiteral("%")), gui::SAY_R(line + 1.4), 14, 10, 12);
    if (dialog.editable()) {
        framework::EditBuffers &buffers = dialog.buffers();
        rate->setValid(
            [](gui::EditField &field) { return framework::checkPercent(field, kRateSubject); });
        base->setValid(
            [](gui::EditField &field) { return framework::checkPercent(field, kBaseSubject); });
        dialog.setWhen(base, [&buffers] { return buffers.value(kRate).number() > 0; });
    }
}

// The withholding figures as they stand at saving, typed or not (the base comes from the
// configuration): the base counts only under a rate.
bool withholdingInBounds(DocumentDialog &dialog)
{
    // When either field is missing, the save goes ahead.
    auto *rate = dialog.findChild<gui::EditField *>(kRate);
    auto *base = dialog.findChild<gui::EditField *>(kBase);
    if (!rate || !base)
        return true;
    if (!framework::checkPercent(*rate, kRateSubject))
        return false;
    // With no rate the base is never checked: rate 0 with base 150 still saves.
    if (rate->value().number() <= 0)
        return true;
    // Re-evaluates the when conditions first, so the base field's enabling matches the rate being
    // saved before the base is checked.
    dialog.refreshWhens();
    return framework::checkPercent(*base, kBaseSubject);
}

// A row counts as saved when it has a description or a non-zero amount. A row holding only a code
// and a quantity, with zero amount, does not.
bool isSavedLine(const LineRow &row)
{
    return !row.description.trimmed().isEmpty() || row.amount != 0;
}

} // namespace

const DocumentKind &invoiceKind()
{
    // Built on the first call, then shared by every invoice call.
    static const DocumentKind kind = [] {
        DocumentKind k;
        k.header = &FATTURE;
        k.lines = &FATTURE2;
        k.headerKeyOrder = 5;
        k.lineKeyOrder = 1;
        k.numberField = QStringLiteral("FATNUM");
        k.letterField = QStringLiteral("FATLET");
        k.dateField = QStringLiteral("FATDEL");
        k.partyField = QStringLiteral("CODCLI");
        k.memoField = QStringLiteral("NOTEFAT");
        k.totalField = QStringLiteral("TOTFAT");
        // The header's number, letter, date and customer code are the fields listed as copied onto
        // the lines.
        k.copiedToLines = {k.numberField, k.letterField, k.dateField, k.partyField};
        k.partyTable = QStringLiteral("CLIENTI");
        // Addressee fields listed as copied from the customer table CLIENTI.
        k.partyCopied = {"DESCLI", "DESAGG", "VIA",      "CITTA", "PROV", "CAP",
                         "PIVA",   "CODFISC", "TELEFONO", "FAX",   "CELL"};
        k.lineFields = {{LinePart::Code, QStringLiteral("CODART")},
                        {LinePart::Description, QStringLiteral("DESART")},
                        {LinePart::Quantity, QStringLiteral("QT")},
                        {LinePart::Price, QStringLiteral("PU")},
                        {LinePart::Amount, QStringLiteral("IMP")},
                        {LinePart::VatCode, QStringLiteral("CODIVA")}};
        k.isSaved = isSavedLine;
        k.seriesType = QStringLiteral("F");
        k.singular = QStringLiteral("Fattura");
        k.exitQuestion = QStringLiteral("Uscire dalla Fattura ?");
        // Saved, updated, deleted: the same order as the not-done messages below.
        k.doneMessages = {QStringLiteral("FATTURA SALVATA !"),
                          QStringLiteral("FATTURA AGGIORNATA !"),
                          QStringLiteral("FATTURA CANCELLATA !")};
        k.notDoneMessages = {QStringLiteral("FATTURA NON SALVATA !"),
                             QStringLiteral("FATTURA NON AGGIORNATA !"),
                             QStringLiteral("FATTURA NON CANCELLATA !")};
        // Totals come from CALC_IVA over the rows' VAT lines, with rates looked up in the VAT
        // table and the edit buffers passed along.
        k.totals = [](const std::vector<LineRow> &rows, framework::EditBuffers &buffers) {
            return CALC_IVA(vatLinesOf(rows), vatTableRate, buffers);
        };
        k.vatOnLines = true;
        k.ledgerType = QStringLiteral("F");
        return k;
    }();
    return kind;
}

const DocumentLayout &invoiceLayout()
{
    static const DocumentLayout layout = [] {
        DocumentLayout l;
        l.icon = QStringLiteral("FAT_ICO");
        l.numberLabel = QStringLiteral("FATTURA");
        // Each pair is a caption and the buffer it shows.
        l.totals = {{QStringLiteral("IMPONIBILE"), QStringLiteral("ATOTIMP")},
                    {QStringLiteral("IMPOSTA"), QStringLiteral("ATOTIVA")},
                    {QStringLiteral("TOTALE FATTURA"), QStringLiteral("ATOTFAT")}};
        l.columns = pricedLineColumns;
        // The payment fields go into the header, with 2.2 passed to addPaymentFields.
        l.headerFields = [](DocumentDialog &dialog) { addPaymentFields(dialog, 2.2); };
        l.footerFields = addWithholdingFields;
        l.saveCheck = withholdingInBounds;
        l.totalsBeforeSave = true;
        return l;
    }();
    return layout;
}

// Loads through the shared loader, then fills the payment search from the loaded record. When the
// load fails, no search is set.
bool FAT_RIE(const table::WorkArea &header, DocumentState &state)
{
    if (!loadDocument(invoiceKind(), header, state))
        return false;
    setPaymentSearch(state.buffers);
    return true;
}

// The last lambda sets ARITIMP from C_RITIMP in the configuration file of the current directory,
// or 100 when that is absent, then clears the payment search.
bool FAT_GET(int mode, framework::WindowRecord *record)
{
    return runDocumentEntry(invoiceKind(), invoiceLayout(), mode, record, FAT_RIE,
                            [](DocumentState &state) {
                                state.buffers.set(QStringLiteral("ARITIMP"),
                                                  framework::ConfigReader(QDir::currentPath())
                                                      .number("C_RITIMP", 100));
                                clearPaymentSearch(state.buffers);
                            });
}

// Always returns true, whether or not the grid handled the key.
bool FAT_KEY(int key, DocumentDialog &dialog)
{
    dialog.lineGrid().handleKey(key);
    return true;
}

bool FAT_TOT(DocumentDialog &dialog)
{
    dialog.computeTotals();
    return true;
}

// mode goes unchanged to saveWithKey, together with the invoice kind.
SavedKey FAT_REG(int mode, DocumentState &state, QWidget *parent)
{
    return saveWithKey(invoiceKind(), mode, state, parent);
}

namespace {

const DocumentListSpec &invoiceList()
{
    static const DocumentListSpec spec = [] {
        DocumentListSpec l;
        // Standard names for table FATTURE under the prefix FAT_; icon and caption are then
        // overridden.
        l.names = framework::RegisterNames::standard(QStringLiteral("FATTURE"), QStringLiteral("FAT_"),
                                                     QStringLiteral("Fattura"),
                                                     QStringLiteral("Fatture"));
        l.names.icon = QStringLiteral("SFAT_ICO");
        l.names.caption = QStringLiteral("FATTURE");
        l.dateHeader = QStringLiteral("Fattura del");
        l.numberHeader = QStringLiteral("Fattura N.");
        l.totalHeader = QStringLiteral("Totale Fattura");
        l.dateField = QStringLiteral("FATDEL");
        l.numberField = QStringLiteral("FATNUM");
        l.letterField = QStringLiteral("FATLET");
        l.totalField = QStringLiteral("TOTFAT");
        l.printBitmap = QStringLiteral("FAT_BAR");
        // The list's print action prints its current invoice through FAT_GUI.
        l.printDocument = FAT_GUI;
        return l;
    }();
    return spec;
}

} // namespace

bool FAT_BRW()
{
    return openDocumentList(invoiceList());
}

bool FAT_STA(framework::WindowRecord &record, bool preview)
{
    return printDocumentList(invoiceList(), record, preview);
}

bool FAT_SRC(framework::WindowRecord &record, int key)
{
    return searchDocumentList(invoiceList(), record, key);
}

void declareInvoices()
{
    // The list's record is passed to FAT_GET by address, whereas the menu entry passes none.
    declareDocumentList(invoiceList(), [](int mode, framework::WindowRecord &record) {
        return FAT_GET(mode, &record);
    });
}

} // namespace documents
