/*
 * Defines the job card as a document kind of the shared documents engine. jobCardKind gives the
 * MURENO/MURENO2 fields, totals, messages, numbering hook and save effects. jobCardLayout gives
 * the dialog's columns, extra fields, row colours, mark-up controls and closing check; both are
 * built once, on first call. MUR_GET opens the dialog, MUR_REG saves through the engine, and
 * AGGMUR_AUTO decides whether the dialog may close. Numbering uses each customer's PRGMUR field in
 * CLIENTI: MUR_PRG only reads it for display, while holdJobNumber locks the customer record so the
 * save can take the number.
 */
#include "jobs/mureno.h"

#include "jobs/mur_reg.h"
#include "jobs/schemas.h"
#include "documents/costed_documents.h"
#include "documents/markup_controls.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/layout.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "masterdata/clienti.h"
#include "framework/config_file.h"
#include "framework/line_grid.h"
#include "framework/list_framework.h"
#include "framework/program.h"
#include "framework/window_record.h"
#include "framework/zefofw.h"

#include <QDir>

namespace jobs {

using documents::DocumentDialog;
using documents::DocumentKind;
using documents::DocumentLayout;
using documents::DocumentState;
using documents::LineRow;

namespace {

const QColor kNavy{0, 0, 128};
const QColor kGreen{0, 128, 0};
const QColor kSelected{192, 192, 192};

// A new reader over the current working directory is built on each call, so every setting is
// looked up when it is asked for.
framework::ConfigReader config()
{
    return framework::ConfigReader(QDir::currentPath());
}

// showLabel receives the function itself rather than its result, so C_VISRIC is read when the
// controls ask for it, not when they are built.
documents::MarkupControls markupControls()
{
    documents::MarkupControls controls;
    controls.scope = documents::RepriceScope::CostedLines;
    controls.repriceAroundKeys = true;
    controls.markupTitle = QStringLiteral("Rincaro Mureno");
    controls.showLabel = showsMarkupLabel;
    return controls;
}

// The number stands clear of its longer label (a card has no series letter after it); the
// site below it.
void addSiteField(DocumentDialog &dialog)
{
    // The shared column keeps the number and the site field aligned one above the other.
    constexpr double kValueColumn = 41.2;
    // The number field is moved only when the dialog has a child named AMURNUM; otherwise it stays
    // where the engine placed it.
    if (auto *number = dialog.findChild<gui::EditField *>(QStringLiteral("AMURNUM")))
        number->move(dialog.units().fieldRect(gui::GET_R(0), kValueColumn, 44, 12).topLeft());
    dialog.add(dialog.largeLabel(QStringLiteral("CANTIERE")), gui::SAY_R(2.2), 32, 70, 12);
    dialog.add(dialog.makeField(QStringLiteral("AMURDES"), QStringLiteral("@!"),
                                QStringLiteral("Cantiere")),
               gui::GET_R(2.2), kValueColumn, 140, 12);
}

void addCompletedBox(DocumentDialog &dialog)
{
    documents::addFlagBox(dialog, QStringLiteral("MURENO COMPLETATO"),
                          QStringLiteral("Mureno completato"), 18, 180);
}

// Labour in navy; lines under the mark-up in green; the rest black.
void colourRows(DocumentDialog &dialog)
{
    gui::Grid &grid = dialog.lineGrid().grid();
    grid.setSelectedBackground(kSelected);
    // The callback reads the grid's current row each time it is called, and a row outside the
    // state's rows keeps the default colours. Labour wins over cost: a labour line with cost 12 is
    // navy, another line with cost 12 is green, and one with cost 0 or below is black.
    grid.setRowColours([&dialog] {
        const int at = dialog.lineGrid().row();
        gui::RowColours colours;
        if (at < 0 || at >= int(dialog.rows().size()))
            return colours;
        const LineRow &row = dialog.rows()[std::size_t(at)];
        colours.foreground = row.labour ? kNavy : row.cost > 0 ? kGreen : QColor(Qt::black);
        return colours;
    });
}

std::vector<framework::LineColumn> jobColumns(DocumentDialog &dialog)
{
    documents::PricedColumns rules;
    rules.costed = true;
    rules.articlePrice = documents::PricedColumns::ArticlePrice::SaleOnEmptyRow;
    rules.costColumns = true;
    rules.codeWidth = 114;
    return documents::markupLineColumns(dialog, rules);
}

} // namespace

double startingMarkup()
{
    return config().number(QStringLiteral("C_RICBASE"), 0);
}

bool showsMarkupLabel()
{
    return config().logical(QStringLiteral("C_VISRIC"), true);
}

bool savesOnLeaving()
{
    return config().logical(QStringLiteral("C_AUTMUR"), true);
}

const DocumentKind &jobCardKind()
{
    // Built once. The holdNumber and saveEffects hooks connect the engine's save to this file's
    // numbering and to the unloads and charge in mur_reg.
    static const DocumentKind kind = [] {
        DocumentKind k;
        k.header = &MURENO;
        k.lines = &MURENO2;
        k.headerKeyOrder = 5;
        k.lineKeyOrder = 1;
        k.numberField = QStringLiteral("MURNUM");
        k.dateField = QStringLiteral("MURDEL");
        k.partyField = QStringLiteral("CODCLI");
        k.memoField = QStringLiteral("NOTEFAT");
        k.totalField = QStringLiteral("TOTFAT");
        k.copiedToLines = {k.numberField, QStringLiteral("MURDES"), k.dateField, k.partyField};
        k.partyTable = QStringLiteral("CLIENTI");
        k.partyCopied = {"DESCLI", "DESAGG", "VIA",      "CITTA", "PROV", "CAP",
                         "PIVA",   "CODFISC", "TELEFONO", "FAX",   "CELL"};
        k.lineFields = documents::costedLineFields();
        k.isSaved = documents::isCostedLineSaved;
        k.singular = QStringLiteral("Mureno");
        k.exitQuestion = QStringLiteral("Uscire da Mureno ?");
        k.doneMessages = {QStringLiteral("MURENO SALVATO !"), QStringLiteral("MURENO AGGIORNATO !"),
                          QStringLiteral("MURENO CANCELLATO !")};
        k.notDoneMessages = {QStringLiteral("MURENO NON SALVATO !"),
                             QStringLiteral("MURENO NON AGGIORNATO !"),
                             QStringLiteral("MURENO NON CANCELLATO !")};
        // Only the VAT slots of LCALC_IVA's result are kept; the label it fills is discarded.
        k.totals = [](const std::vector<LineRow> &rows, framework::EditBuffers &buffers) {
            QString noLabel;
            return documents::LCALC_IVA(rows, documents::vatTableRate, buffers, false, noLabel)
                .vatSlots;
        };
        k.vatOnLines = true;
        // The counter taken is that of the customer currently in ACODCLI, so the card's customer
        // at save time decides which number is used.
        k.holdNumber = [](const framework::EditBuffers &buffers) {
            return holdJobNumber(int(buffers.value(QStringLiteral("ACODCLI")).number()));
        };
        k.saveEffects = makeJobSaveEffects;
        return k;
    }();
    return kind;
}

const DocumentLayout &jobCardLayout()
{
    static const DocumentLayout layout = [] {
        DocumentLayout l;
        l.icon = QStringLiteral("MUR_ICO");
        l.numberLabel = QStringLiteral("MURENO N.");
        l.totals = {{QStringLiteral("MATERIALE"), QStringLiteral("ATOTIMP")},
                    {QStringLiteral("MANODOPERA"), QStringLiteral("ATOTMAN")},
                    {QStringLiteral("IMPOSTA"), QStringLiteral("ATOTIVA")},
                    {QStringLiteral("TOTALE MURENO"), QStringLiteral("ATOTFAT")}};
        l.columns = jobColumns;
        l.headerFields = addSiteField;
        l.footerFields = addCompletedBox;
        l.finish = [](DocumentDialog &dialog) {
            colourRows(dialog);
            documents::attachMarkup(dialog, markupControls());
        };
        l.closeCheck = AGGMUR_AUTO;
        l.storedTotalsWhenShown = true;
        l.totalsBeforeSave = true;
        return l;
    }();
    return layout;
}

namespace {

// The customer's record, on CLIENTI's first tag; false when it is not there.
bool seekCustomer(table::WorkArea &area, int customer)
{
    // The order and soft-seek setting are forced so that a missing code fails instead of landing
    // on the next customer. The code comparison after the seek is a second check that the record
    // found really is that customer.
    area.setOrder(1);
    area.setSoftSeek(false);
    return area.seek(xbase::Value(customer)) && !area.eof() &&
           int(area.value(u"CODCLI").number()) == customer;
}

// The customer's counter under its record's lock; not held when the customer is gone or
// (busy) when its table or record stays held by another workstation.
masterdata::CounterHold holdCounter(int customer, bool &busy)
{
    // busy is cleared first, so the customer-gone path reports false. A table that will not open,
    // or a lock that fails, sets busy. A missing or deleted customer returns an empty hold with
    // busy false. On success the open table, still locked, moves into the CounterHold.
    busy = false;
    framework::OpenTable customers = framework::APRI_DB(QStringLiteral("CLIENTI"));
    if (!customers) {
        busy = true;
        return {};
    }
    table::WorkArea &area = customers.area();
    if (!seekCustomer(area, customer))
        return {};
    if (!framework::R_LOCK(customers.alias())) {
        busy = true;
        return {};
    }
    // The lock read the record again: it may have been deleted meanwhile.
    if (area.isDeleted() || int(area.value(u"CODCLI").number()) != customer) {
        area.unlockAll();
        return {};
    }
    return masterdata::CounterHold(std::move(customers), QStringLiteral("PRGMUR"), true);
}

} // namespace

JobNumber MUR_PRG(int customer, bool take)
{
    // With take, refused comes from holdCounter when nothing is held, or from take failing when
    // the counter is held; when nothing is held the number stays 0. Without take, nothing is
    // locked or written: a stored 0 shows as 1, a stored 5 shows as 5, and a missing customer
    // gives 0 without being refused.
    JobNumber result;
    if (take) {
        masterdata::CounterHold counter = holdCounter(customer, result.refused);
        if (counter.held()) {
            result.number = counter.number();
            result.refused = !counter.take(result.number);
        }
        return result;
    }
    const framework::OpenTable customers = framework::APRI_DB(QStringLiteral("CLIENTI"));
    if (!customers || !seekCustomer(customers.area(), customer))
        return result;
    const int stored = int(customers.area().value(u"PRGMUR").number());
    result.number = stored == 0 ? 1 : stored;
    return result;
}

// Nothing is written here. The counter stays held inside the result so the save can take it, and
// the two refusal texts tell a locked customer apart from one that is gone.
documents::HeldNumber holdJobNumber(int customer)
{
    documents::HeldNumber held;
    bool busy = false;
    held.counter = holdCounter(customer, busy);
    if (held.counter.held())
        held.number = held.counter.number();
    else if (busy)
        held.refusal = QStringLiteral("La scheda del cliente è bloccata da un altro utente: il "
                                      "numero del Mureno non è stato preso e non è stato scritto "
                                      "nulla.");
    else
        held.refusal = QStringLiteral("Il cliente non è più nell'archivio Clienti: il Mureno non "
                                      "può avere un numero e non è stato scritto nulla.");
    return held;
}

bool MUR_RIE(const table::WorkArea &header, DocumentState &state)
{
    return documents::loadDocument(jobCardKind(), header, state);
}

bool MUR_GET(int mode, framework::WindowRecord *record)
{
    // Mode 1 picks a customer, reads the party fields again, and fills the C_RICBASE mark-up,
    // today's date and the next number. That number comes from MUR_PRG without take, so the
    // counter is not advanced. Other modes need a record whose area loads, and return false
    // without one.
    if (mode < 1 || mode > 4)
        return false;
    const DocumentKind &kind = jobCardKind();
    DocumentState state;
    documents::startBlank(kind, state);
    if (mode == 1) {
        if (!masterdata::CLI_SEL(state.buffers))
            return false;
        documents::readPartyAgain(kind, state.buffers);
        const int customer = int(state.buffers.value(QStringLiteral("ACODCLI")).number());
        state.buffers.set(QStringLiteral("ARICPER"), xbase::Value(startingMarkup()));
        state.buffers.set(QStringLiteral("AMURNUM"), xbase::Value(MUR_PRG(customer).number));
        state.buffers.set(QStringLiteral("AMURDEL"), xbase::Date::today());
    } else {
        const table::WorkArea *area = record ? record->area() : nullptr;
        if (!area || !MUR_RIE(*area, state))
            return false;
    }
    // The title is the mode's word followed by the agenda's singular name, or "Agenda Mureno" when
    // there is no record.
    const QString title = framework::GET_DES(mode) + QLatin1Char(' ') +
                          (record ? record->names.singular : QStringLiteral("Agenda Mureno"));
    documents::runDocumentDialog(kind, jobCardLayout(), mode, state, title,
                                 record ? record->window.data() : nullptr);
    // The grid is refreshed after runDocumentDialog returns, so the agenda shows what the dialog
    // changed.
    if (record && record->grid)
        record->grid->refresh();
    return true;
}

documents::SaveOutcome MUR_REG(int mode, DocumentState &state, QWidget *parent)
{
    return documents::saveDocument(jobCardKind(), mode, state, parent);
}

bool AGGMUR_AUTO(DocumentDialog &dialog)
{
    // A state whose NOK is 2 closes without asking.
    if (dialog.state().NOK == 2)
        return true;
    const QString title = framework::program().PRG_TIT;
    if (!gui::msgNoYes(QStringLiteral("Uscire da Mureno ?"), title, &dialog))
        return false;
    // A dialog that is not editable, or a C_AUTMUR of false, closes without saving. Otherwise the
    // card is saved in place, and any outcome other than Saved leads to a second question.
    if (!dialog.editable() || !savesOnLeaving())
        return true;
    if (dialog.saveInPlace() == documents::SaveOutcome::Saved)
        return true;
    // The save told why it was refused; leaving must stay possible.
    return gui::msgNoYes(QStringLiteral("Uscire senza salvare ?"), title, &dialog);
}

} // namespace jobs
