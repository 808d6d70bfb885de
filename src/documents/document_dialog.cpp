/*
 * Builds and runs the entry dialog shared by the document kinds. runDocumentEntry fills a blank
 * state and then, for a new document, picks the party and takes the next series number, or else
 * loads the stored document; runDocumentDialog then pads the rows and shows a DocumentDialog. The
 * dialog lays out the address box, header, a folder holding the line grid and free text, the
 * totals and the buttons, shaped by the kind (numbering, party, totals, save) and the layout
 * (columns, extra fields, checks). Totals are recomputed around each grid key, and saving runs
 * through saveInPlace. The column builders make the grids for priced, cost-marked and delivery
 * documents, keeping each document to four VAT codes.
 */
#include "documents/document_dialog.h"

#include "platform/gui/colours.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/folder.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/grid.h"
#include "platform/gui/group_box.h"
#include "platform/gui/layout.h"
#include "platform/gui/memo_edit.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "documents/markup_pricing.h"
#include "masterdata/articoli.h"
#include "masterdata/clienti.h"
#include "masterdata/codiva.h"
#include "masterdata/fornito.h"
#include "masterdata/pagament.h"
#include "framework/field_checks.h"
#include "framework/line_grid.h"
#include "framework/list_framework.h"
#include "framework/program.h"
#include "framework/window_record.h"
#include "masterdata/emidoc.h"
#include "platform/table/work_area.h"

#include <QPushButton>

#include <algorithm>

namespace documents {

namespace {

// runDocumentDialog appends this many empty rows to the loaded ones before the dialog opens, and
// these are the rows the grid offers for typing.
constexpr int kSpareRows = 40;
// The first line of the totals and of a kind's fields under the folder.
constexpr double kFooterLine = 17.1;
const QColor kDarkBlue{0, 0, 128};

QFont smallFont()
{
    return gui::FontRegistry::font(QStringLiteral("Arial"), 18, true);
}

QFont largeFont()
{
    return gui::FontRegistry::font(QStringLiteral("Arial"), 22, true);
}

QFont valueFont()
{
    return gui::FontRegistry::shared(gui::SharedFont::Get);
}

QString displayed(const QString &picture, const xbase::Value &value)
{
    // Formats the value through an xbase picture, the same way the edit fields do.
    return xbase::Picture(picture).format(value);
}

// A figure of the row shown with display and edited with picture, refused while 0 as the
// invoice refuses it (an Esc on 0 asks once more); after it is stored, next says where the
// entry goes.
template <class Figure>
framework::LineColumn numberColumn(std::vector<LineRow> &rows, const QString &header, int width,
                                   const QString &display, const QString &picture,
                                   Figure LineRow::*figure,
                                   std::function<framework::LineStep(LineRow &)> next)
{
    // The lambdas hold the vector by reference and index it on each call, so they always read the
    // current row; the vector must outlive the grid.
    framework::LineColumn column{header, width, true,
                                 [&rows, display, figure](int at) {
                                     return displayed(display, rows[std::size_t(at)].*figure);
                                 },
                                 {}};
    framework::LineEdit edit;
    edit.picture = picture;
    // The pointer to member lets one template serve both the integer VAT code and the double
    // quantity and price.
    edit.value = [&rows, figure](int at) { return xbase::Value(rows[std::size_t(at)].*figure); };
    edit.insist = framework::LineEdit::Insist::WhileZero;
    edit.reopensOnFirstEscape = true;
    edit.confirm = [&rows, figure, next](int at, const xbase::Value &value) {
        LineRow &line = rows[std::size_t(at)];
        // The typed number is converted to the member's type, so a VAT code typed as 22 is stored
        // as the int 22.
        line.*figure = Figure(value.number());
        return next(line);
    };
    column.edit = edit;
    return column;
}

const QString kFifthVatCode =
    QStringLiteral("Un documento può avere al massimo quattro codici IVA diversi.");

bool inBuckets(const VatTotals &totals, int code)
{
    return std::any_of(totals.buckets.begin(), totals.buckets.end(),
                       [code](const VatBucket &bucket) { return bucket.code == code; });
}

// Whether code, given to the row at, would find no VAT bucket, or would push the code of
// another row out of the four: a document keeps at most four distinct codes, and a row whose
// code has no bucket would show an amount that no total holds.
bool bringsFifthVatCode(const std::vector<LineRow> &rows, int at, int code)
{
    // Code 0 is a row without VAT code and is never refused.
    if (code == 0)
        return false;
    // Buckets are computed twice on a copy, before and after the new code is given to row at. If
    // the only row with code 5 turns to 21, nothing is refused when 21 gets a bucket, because no
    // line keeps 5 any more.
    std::vector<VatLine> lines = vatLinesOf(rows);
    const VatTotals before = vatBuckets(lines, vatTableRate);
    lines[std::size_t(at)].code = code;
    const VatTotals after = vatBuckets(lines, vatTableRate);
    if (!inBuckets(after, code))
        return true;
    return std::any_of(lines.begin(), lines.end(), [&](const VatLine &line) {
        return line.code != 0 && inBuckets(before, line.code) && !inBuckets(after, line.code);
    });
}

} // namespace

DocumentDialog::DocumentDialog(const DocumentKind &kind, const DocumentLayout &layout, int mode,
                               DocumentState &state, const QString &title, QWidget *parent)
    : gui::Dialog(parent), m_kind(kind), m_layout(layout), m_mode(mode), m_state(state)
{
    // The builders run in layout order, and the kind's footer fields go after the totals so they
    // follow them in the tab order.
    setWindowTitle(title);
    setWindowIcon(gui::ResourceRegistry::icon(layout.icon));
    setExtent(0, 0, 45, 117);
    buildAddressBox();
    buildHeader();
    buildFolder();
    buildTotals();
    // The dialog's order: header, folder, the kind's fields under it, then the buttons.
    if (m_layout.footerFields)
        m_layout.footerFields(*this);
    buildButtons();
    setCloseCheck([this] { return mayClose(); });
    // Every mode except a new document (1) shows a stored record.
    setShowsStoredRecord(mode != 1);
    // A kind that saves the figures of the last grid key shows those it was loaded with.
    if (m_layout.totalsBeforeSave)
        computeTotals();
    if (m_layout.finish)
        m_layout.finish(*this);
    // Runs last, once every control exists, because it widens the folder's pages and shifts
    // whatever stands right of the address box; a control added after this would keep its old
    // place.
    widenForColumns();
}

void DocumentDialog::showEvent(QShowEvent *event)
{
    gui::Dialog::showEvent(event);
    // The entry starts in the line grid.
    m_lines->setFocus(Qt::OtherFocusReason);
}

DocumentDialog::~DocumentDialog() = default;

gui::EditField *DocumentDialog::makeField(const QString &buffer, const QString &picture,
                                          const QString &label, bool displayOnly)
{
    // A text buffer limits its field to the buffer's current length; any other value passes -1.
    const xbase::Value value = buffers().value(buffer);
    auto *field = new gui::EditField(buffers().ref(buffer), picture, nullptr,
                                     value.isText() ? int(value.text().size()) : -1);
    field->setObjectName(buffer);
    field->setAccessibleName(label);
    field->setFont(valueFont());
    // A read-only dialog makes every field display-only but keeps its usual colours; only fields
    // asked for as display-only get dark blue on white.
    if (displayOnly || !editable()) {
        field->setDisplayOnly(true);
        if (displayOnly)
            field->setColours(kDarkBlue, Qt::white);
    }
    return field;
}

QWidget *DocumentDialog::largeLabel(const QString &text)
{
    auto *label = new gui::Say(text);
    label->setFont(largeFont());
    return label;
}

QWidget *DocumentDialog::smallLabel(const QString &text)
{
    auto *label = new gui::Say(text);
    label->setFont(smallFont());
    return label;
}

double DocumentDialog::footerLine()
{
    return kFooterLine;
}

void DocumentDialog::buildAddressBox()
{
    auto *box = new gui::GroupBox();
    box->setObjectName(QStringLiteral("addressBox"));
    add(box, 0.3, 0.5, 250, 64);
    m_addressBox = box;
    for (int line = 0; line < 5; ++line) {
        const QString name = QStringLiteral("NCL%1").arg(line + 1);
        // The NCL1 to NCL5 buffers are created empty when missing, since each field binds to the
        // buffer itself; CLI_CHG and FOR_CHG later get these five fields through m_address.
        if (!buffers().has(name))
            buffers().set(name, xbase::Value(QString()));
        auto *field = new gui::EditField(buffers().ref(name), {}, nullptr, 50);
        field->setObjectName(name);
        field->setAccessibleName(QStringLiteral("Indirizzo, riga %1").arg(line + 1));
        field->setFont(valueFont());
        field->setDisplayOnly(true);
        field->setColours(kDarkBlue, box->palette().window().color());
        field->setFrame(false);
        field->setFocusPolicy(Qt::NoFocus);
        add(field, 0.35 + line * 0.85, 0.5, 244, 11, box);
        m_address[std::size_t(line)] = field;
    }
}

void DocumentDialog::buildHeader()
{
    QWidget *numberLabel = add(largeLabel(m_layout.numberLabel), gui::SAY_R(0), 32, 70, 12);
    QWidget *number = add(makeField(framework::EditBuffers::nameFor(m_kind.numberField),
                                    QStringLiteral("@E 999,999"), QStringLiteral("Numero"), true),
                          gui::GET_R(0), 38.5, 44, 12);
    fitBefore({numberLabel}, number->x());
    // The layout's shown letter wins over the kind's letter field; when there is neither, no "/"
    // and no series field are added.
    const QString letter = !m_layout.shownLetter.isEmpty() ? m_layout.shownLetter
                           : m_kind.letterField.isEmpty()
                               ? QString()
                               : framework::EditBuffers::nameFor(m_kind.letterField);
    if (!letter.isEmpty()) {
        add(largeLabel(QStringLiteral("/")), gui::SAY_R(0), 44, 6, 12);
        add(makeField(letter, {}, QStringLiteral("Serie"), true), gui::GET_R(0), 45, 16, 12);
    }
    add(largeLabel(QStringLiteral("DEL")), gui::SAY_R(0), 47.5, 22, 12);
    add(makeField(framework::EditBuffers::nameFor(m_kind.dateField), {}, QStringLiteral("Data")),
        gui::GET_R(0), 50.5, 58, 12);
    if (m_layout.headerFields)
        m_layout.headerFields(*this);
}

void DocumentDialog::buildFolder()
{
    QStringList pages{QStringLiteral(" Articoli "), QStringLiteral(" Descrizione Libera ")};
    if (!m_layout.extraPage.isEmpty())
        pages << m_layout.extraPage;
    auto *folder = new gui::Folder(pages);
    folder->setObjectName(QStringLiteral("folder"));
    folder->setFocusPolicy(Qt::NoFocus);
    add(folder, 5.2, 0.5, 500, 160);
    m_folder = folder;

    m_lines = new framework::LineGrid(framework::LineRows::over(rows()), m_layout.columns(*this));
    m_lines->setObjectName(QStringLiteral("lines"));
    m_lines->setName(QStringLiteral("Righi"));
    m_lines->setDeleteCaption(m_kind.singular);
    m_lines->setEditable(editable());
    // Around each grid key the totals are recomputed, so the totals fields follow every row
    // change.
    m_lines->setAroundKey([this] { computeTotals(); });
    QWidget *page = folder->page(0);
    add(m_lines, 0.2, 0.2, 494, 146, page);

    const QString memo = framework::EditBuffers::nameFor(m_kind.memoField);
    auto *notes = new gui::MemoEdit(buffers().ref(memo));
    notes->setObjectName(memo);
    notes->setAccessibleName(QStringLiteral("Descrizione Libera"));
    notes->setFont(valueFont());
    notes->setEditable(editable());
    add(notes, 0.2, 0.2, 494, 146, folder->page(1));
    // The extra page's fields are built only when that third page exists.
    if (!m_layout.extraPage.isEmpty() && m_layout.extraPageFields)
        m_layout.extraPageFields(*this, folder->page(2));
}

void DocumentDialog::buildTotals()
{
    double line = kFooterLine;
    std::vector<QWidget *> labels;
    int figures = 0;
    // Each total takes one row 1.4 below the one before, starting at kFooterLine; all figures
    // share a column, so the last field's x is used as the right edge for the labels.
    for (const TotalField &total : m_layout.totals) {
        labels.push_back(add(largeLabel(total.label), gui::SAY_R(line), 36, 110, 12));
        gui::EditField *field =
            makeField(total.buffer, QStringLiteral("@E 999,999,999.99"), total.label, true);
        figures = add(field, gui::GET_R(line), 48.5, 80, 12)->x();
        m_totalFields.push_back(field);
        line += 1.4;
    }
    fitBefore(labels, figures);
}

void DocumentDialog::widenForColumns()
{
    // Every column shows at its width without scrolling sideways: a kind with more columns
    // (job cards) gets a wider folder and dialog, and what stands right of the address box
    // (number, date, the kind's header fields, the totals) keeps its place at the right.
    const int extra = m_lines->grid().widthForColumns() - m_lines->width();
    if (extra <= 0)
        return;
    // The pages' controls that reach the grid's right edge (the grid, the free text) widen too.
    const int right = m_lines->geometry().right();
    for (int index = 0; QWidget *page = m_folder->page(index); ++index) {
        for (QWidget *control : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (control->geometry().right() >= right)
                control->resize(control->width() + extra, control->height());
    }
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control == m_folder)
            control->resize(control->width() + extra, control->height());
        else if (control->x() > m_addressBox->geometry().right())
            control->move(control->x() + extra, control->y());
    }
    setFixedSize(width() + extra, height());
    centreOnScreen();
}

void DocumentDialog::fitBefore(const std::vector<QWidget *> &labels, int right)
{
    // A kind's longer words start further left, on one left edge, and end before the figures.
    constexpr int gap = 6;
    // left is the smallest of right, each label's x and the place where the widest label must
    // start. With right 300, gap 6 and a label wanting 120, left is at most 174, and a label at x
    // 200 is moved to 174 with width 120.
    int left = right;
    for (QWidget *label : labels)
        left = std::min({left, label->x(), right - gap - label->sizeHint().width()});
    for (QWidget *label : labels)
        if (label->x() > left || label->x() + label->width() > right - gap)
            label->setGeometry(left, label->y(), right - gap - left, label->height());
}

void DocumentDialog::buildButtons()
{
    auto button = [&](const QString &caption, std::function<void()> action, bool isDefault,
                      bool skips) {
        QPushButton *made = addButton(caption, 21.8, m_nextButtonColumn, 52, 18,
                                      std::move(action), isDefault, skips);
        made->setFont(gui::FontRegistry::shared(gui::SharedFont::Button));
        m_nextButtonColumn += 7;
        return made;
    };
    static const char *const actions[] = {"&SALVA", "&AGGIORNA", "&CANCELLA"};
    // Modes 1 to 3 get the save, update or delete button; mode 4 gets only ESCI. Each button
    // stands 7 columns right of the one before.
    if (m_mode >= 1 && m_mode <= 3)
        m_action = button(QString::fromLatin1(actions[m_mode - 1]), [this] { save(); }, false,
                          false);
    button(QStringLiteral("&ESCI"), [this] { reject(); }, false, true);
    // A read-only dialog gets no button to change the party.
    if (!editable())
        return;
    button(partyButtonCaption(m_kind),
           [this] {
               if (m_kind.party == DocumentKind::Party::Supplier)
                   masterdata::FOR_CHG(buffers(), this, m_address);
               else
                   masterdata::CLI_CHG(buffers(), this, m_address);
           },
           false, true);
}

QPushButton *DocumentDialog::addActionButton(const QString &caption, std::function<void()> action)
{
    QPushButton *made =
        addButton(caption, 21.8, m_nextButtonColumn, 52, 18, std::move(action), false, false);
    made->setFont(gui::FontRegistry::shared(gui::SharedFont::Button));
    m_nextButtonColumn += 7;
    return made;
}

void DocumentDialog::computeTotals()
{
    // A layout that keeps stored totals shows them unchanged while the dialog is read-only,
    // instead of recomputing them from the rows.
    const bool stored = m_layout.storedTotalsWhenShown && !editable();
    if (m_kind.totals && !stored)
        m_kind.totals(rows(), buffers());
    for (gui::EditField *field : m_totalFields)
        field->refresh();
}

bool DocumentDialog::mayClose()
{
    // A layout's own close check replaces the default one completely.
    if (m_layout.closeCheck)
        return m_layout.closeCheck(*this);
    // With NOK at 2 the dialog closes without a question; otherwise it closes only when the user
    // answers yes to the kind's exit question.
    if (m_state.NOK == 2)
        return true;
    return gui::msgNoYes(m_kind.exitQuestion, framework::program().PRG_TIT, this);
}

void DocumentDialog::save()
{
    // Only a saved document closes the dialog; on any other outcome the dialog stays open.
    if (saveInPlace() == SaveOutcome::Saved)
        closeAccepted();
}

SaveOutcome DocumentDialog::saveInPlace()
{
    // Reached again from its own wait or question: nothing. Until the save is over, however it
    // was reached (its button, or leaving the dialog), nothing the user does reaches the dialog.
    if (m_state.saving)
        return SaveOutcome::NotSaved;
    const Busy held(*this);
    // A header field typed and not yet checked (a date that does not exist), or a new
    // document's field never left, is checked first, also when the save comes from closing the
    // dialog rather than from its button.
    if (editable() && !checkFieldsBeforeSave())
        return SaveOutcome::NotSaved;
    if (editable() && m_layout.saveCheck && !m_layout.saveCheck(*this))
        return SaveOutcome::NotSaved;
    if (m_layout.totalsBeforeSave)
        computeTotals();
    const SaveOutcome outcome = saveDocument(m_kind, m_mode, m_state, this);
    if (outcome == SaveOutcome::Saved)
        return outcome;
    // After a save that does not complete, every field is refreshed so it shows what the buffers
    // now hold.
    for (gui::EditField *field : findChildren<gui::EditField *>())
        field->refresh();
    return outcome;
}

namespace {
const QString kPaymentSearch = QStringLiteral("ASRCPAG");
}

void setPaymentSearch(framework::EditBuffers &buffers)
{
    // The payment code is shown as five-digit text in the search buffer; clearPaymentSearch puts
    // five spaces there, the same width.
    buffers.set(kPaymentSearch,
                xbase::Picture(u"99999").format(buffers.value(QStringLiteral("ACODPAG"))));
}

void clearPaymentSearch(framework::EditBuffers &buffers)
{
    buffers.set(kPaymentSearch, QString(5, QLatin1Char(' ')));
}

void addPaymentFields(DocumentDialog &dialog, double row)
{
    dialog.add(dialog.smallLabel(QStringLiteral("Pagamento")), gui::SAY_R(row), 32, 50, 10);
    gui::EditField *description = dialog.makeField(QStringLiteral("ADESPAG"), {},
                                                   QStringLiteral("Descrizione pagamento"), true);
    gui::EditField *search = dialog.makeField(kPaymentSearch, QStringLiteral("@!"),
                                              QStringLiteral("Pagamento"));
    // PAG_SEL resolves the typed code and fills the description field handed to it.
    search->setValid([&dialog, description](gui::EditField &field) {
        return masterdata::PAG_SEL(dialog.buffers(), &field, description);
    });
    dialog.add(search, gui::GET_R(row), 38.5, 28, 12);
    dialog.add(description, gui::GET_R(row), 42.5, 140, 12);
}

bool selectParty(const DocumentKind &kind, framework::EditBuffers &buffers)
{
    return kind.party == DocumentKind::Party::Supplier ? masterdata::FOR_SEL(buffers)
                                                       : masterdata::CLI_SEL(buffers);
}

bool buildAddressLines(const DocumentKind &kind, framework::EditBuffers &buffers)
{
    return kind.party == DocumentKind::Party::Supplier ? masterdata::FOR_DATI(buffers)
                                                       : masterdata::CLI_DATI(buffers);
}

QString partyButtonCaption(const DocumentKind &kind)
{
    return kind.party == DocumentKind::Party::Supplier ? QStringLiteral("&Fornitore")
                                                       : QStringLiteral("&CLIENTE");
}

void runDocumentDialog(const DocumentKind &kind, const DocumentLayout &layout, int mode,
                       DocumentState &state, const QString &title, QWidget *parent)
{
    // The address lines are built before the dialog opens so that its address box shows them;
    // their result is not checked.
    buildAddressLines(kind, state.buffers);
    state.rows.resize(state.rows.size() + kSpareRows);
    DocumentDialog dialog(kind, layout, mode, state, title, parent);
    dialog.exec();
}

namespace {

// A new document of a kind numbered by its series has no number without one: told, and the
// dialog does not open.
bool seriesMissing(const DocumentKind &kind, const masterdata::SeriesNumber &read, QWidget *parent)
{
    // Only a series-numbered kind whose series read gave NoSeries counts as missing.
    if (!kind.numberedBySeries() || read.outcome != masterdata::SeriesNumber::Outcome::NoSeries)
        return false;
    gui::msgStop(masterdata::missingSeries(kind.seriesType), framework::program().PRG_TIT, parent);
    return true;
}

bool seriesMissing(const DocumentKind &kind, QWidget *parent)
{
    return kind.numberedBySeries() &&
           seriesMissing(kind, masterdata::EMI_PRG(kind.seriesType), parent);
}

} // namespace

bool runDocumentEntry(const DocumentKind &kind, const DocumentLayout &layout, int mode,
                      framework::WindowRecord *record,
                      const std::function<bool(const table::WorkArea &, DocumentState &)> &load,
                      const std::function<void(DocumentState &)> &prepare)
{
    // Any mode outside 1 to 4 opens nothing.
    if (mode < 1 || mode > 4)
        return false;
    DocumentState state;
    // The blank state comes first so that prepare can change any of its starting values.
    startBlank(kind, state);
    if (prepare)
        prepare(state);
    QWidget *parent = record ? record->window.data() : nullptr;
    if (mode == 1) {
        // Told before the party is chosen, and again after should it have gone meanwhile.
        if (seriesMissing(kind, parent))
            return false;
        if (!selectParty(kind, state.buffers))
            return false;
        readPartyAgain(kind, state.buffers);
        // The series is read again after the party choice, and that read supplies the new number
        // and letter.
        const masterdata::SeriesNumber next = masterdata::EMI_PRG(kind.seriesType);
        if (seriesMissing(kind, next, parent))
            return false;
        state.buffers.set(framework::EditBuffers::nameFor(kind.numberField), next.number);
        // The letter goes into the kind's letter field, or else into the layout's shown letter
        // buffer, whichever the header shows.
        if (!kind.letterField.isEmpty())
            state.buffers.set(framework::EditBuffers::nameFor(kind.letterField), next.letter);
        else if (!layout.shownLetter.isEmpty())
            state.buffers.set(layout.shownLetter, next.letter);
        state.buffers.set(framework::EditBuffers::nameFor(kind.dateField), xbase::Date::today());
    } else {
        const table::WorkArea *area = record ? record->area() : nullptr;
        // Without a record area, or when the load fails, the dialog does not open and the result
        // is false.
        if (!area || !load(*area, state))
            return false;
    }
    const QString title = framework::GET_DES(mode) + QLatin1Char(' ') +
                          (record ? record->names.singular : kind.singular);
    runDocumentDialog(kind, layout, mode, state, title, parent);
    // The list grid is refreshed after the dialog closes, whether or not anything was saved, and
    // true is given back in both cases.
    if (record && record->grid)
        record->grid->refresh();
    return true;
}

namespace {

// The article-code column: the row's code, description and carried parts go into the picker's
// buffers, the typed code is resolved by ART_SEL, and the row takes what was chosen; an empty
// code goes on to the description, a found one past it.
framework::LineColumn articleCodeColumn(DocumentDialog &dialog, int width,
                                        std::vector<std::pair<LinePart, QString>> carried)
{
    std::vector<LineRow> &rows = dialog.rows();
    framework::EditBuffers &buffers = dialog.buffers();
    // Code and description always come first in the carried parts, ahead of the caller's parts
    // such as the unit.
    carried.insert(carried.begin(), {{LinePart::Code, QStringLiteral("ACODART")},
                                     {LinePart::Description, QStringLiteral("ADESART")}});
    auto row = [&rows](int at) -> LineRow & { return rows[std::size_t(at)]; };
    framework::LineColumn code{QStringLiteral("Cod.Art."), width, false,
                               [row](int at) { return row(at).code; }, {}};
    framework::LineEdit edit;
    edit.picture = QStringLiteral("@K!");
    edit.width = 15;
    edit.value = [row](int at) { return xbase::Value(row(at).code.leftJustified(15)); };
    edit.prepare = [row, &buffers, carried](int at) {
        for (const auto &[part, buffer] : carried)
            buffers.set(buffer, rowPart(row(at), part));
    };
    edit.validation = [&buffers](gui::EditField &field, int) {
        return masterdata::ART_SEL(buffers, &field);
    };
    // The carried parts are copied back from the picker's buffers first, and the typed code is
    // stored after them.
    edit.confirm = [row, &buffers, carried](int at, const xbase::Value &value) {
        LineRow &line = row(at);
        for (const auto &[part, buffer] : carried)
            setRowPart(line, part, buffers.value(buffer));
        line.code = value.text();
        // An empty code moves to column 1 (the description); a found code skips to column 2, which
        // is the quantity in the delivery grid.
        return framework::LineStep::to(line.code.trimmed().isEmpty() ? 1 : 2);
    };
    code.edit = edit;
    return code;
}

framework::LineColumn descriptionColumn(std::vector<LineRow> &rows, int width)
{
    auto row = [&rows](int at) -> LineRow & { return rows[std::size_t(at)]; };
    framework::LineColumn description{QStringLiteral("Descrizione"), width, false,
                                      [row](int at) { return row(at).description; }, {}};
    framework::LineEdit edit;
    edit.width = 50;
    edit.value = [row](int at) { return xbase::Value(row(at).description.leftJustified(50)); };
    edit.confirm = [row](int at, const xbase::Value &value) {
        row(at).description = value.text();
        // After the description the entry moves to column 2.
        return framework::LineStep::to(2);
    };
    description.edit = edit;
    return description;
}

} // namespace

std::vector<framework::LineColumn> pricedLineColumns(DocumentDialog &dialog)
{
    return markupLineColumns(dialog, PricedColumns{});
}

std::vector<framework::LineColumn> markupLineColumns(DocumentDialog &dialog,
                                                     const PricedColumns &rules)
{
    std::vector<LineRow> &rows = dialog.rows();
    framework::EditBuffers &buffers = dialog.buffers();
    using framework::LineColumn;
    using framework::LineEdit;
    using framework::LineStep;
    using ArticlePrice = PricedColumns::ArticlePrice;
    auto row = [&rows](int at) -> LineRow & { return rows[std::size_t(at)]; };

    LineColumn code{QStringLiteral("Cod.Art."), rules.codeWidth, false,
                    [row](int at) { return row(at).code; }, {}};
    LineEdit codeEdit;
    codeEdit.picture = QStringLiteral("@K!");
    codeEdit.width = 15;
    codeEdit.value = [row](int at) { return xbase::Value(row(at).code.leftJustified(15)); };
    // The picker's buffers start from the row, so an Esc or an unchanged code gives back the row's
    // own values.
    codeEdit.prepare = [row, &buffers, rules](int at) {
        const LineRow &line = row(at);
        buffers.set(QStringLiteral("ACODART"), line.code);
        buffers.set(QStringLiteral("ADESART"), line.description);
        buffers.set(QStringLiteral("ACODIVA"), line.vatCode);
        buffers.set(QStringLiteral("APRVEN"), line.price);
        if (rules.costed) {
            buffers.set(QStringLiteral("APRCOS"), line.cost);
            buffers.set(QStringLiteral("AMANODOP"), line.labour);
            buffers.set(QStringLiteral("ACONSUMO"), line.material);
        }
    };
    codeEdit.validation = [&buffers](gui::EditField &field, int) {
        return masterdata::ART_SEL(buffers, &field);
    };
    codeEdit.confirm = [row, &rows, &buffers, &dialog, rules](int at, const xbase::Value &value) {
        LineRow &line = row(at);
        // Whether the row was empty is taken before the code and description are overwritten,
        // because SaleOnEmptyRow depends on it.
        const bool wasEmpty = line.code.trimmed().isEmpty() && line.description.trimmed().isEmpty();
        line.code = value.text();
        line.description = buffers.value(QStringLiteral("ADESART")).text();
        // The article's VAT code passes the check its own cell makes; a refused one leaves
        // the row without a code, for the VAT cell that opens next.
        const int vatCode = int(buffers.value(QStringLiteral("ACODIVA")).number());
        if (bringsFifthVatCode(rows, at, vatCode)) {
            gui::msgStop(kFifthVatCode, framework::program().PRG_TIT, &dialog);
            dialog.activateWindow(); // the VAT cell's edit opens next, with the focus
            line.vatCode = 0;
        } else {
            line.vatCode = vatCode;
        }
        const double salePrice = buffers.value(QStringLiteral("APRVEN")).number();
        const double cost = buffers.value(QStringLiteral("APRCOS")).number();
        // Sale always takes the article's sale price. SaleOnEmptyRow takes sale price and cost
        // only on an empty row. CostWhenZero uses the cost as price only while the price is 0, and
        // always takes the cost.
        switch (rules.articlePrice) {
        case ArticlePrice::Sale:
            line.price = salePrice;
            break;
        case ArticlePrice::SaleOnEmptyRow:
            // A row being filled takes the article's prices; a filled row keeps its own.
            if (wasEmpty) {
                line.price = salePrice;
                line.cost = cost;
            }
            break;
        case ArticlePrice::CostWhenZero:
            if (line.price == 0)
                line.price = cost;
            line.cost = cost;
            break;
        }
        if (rules.costed) {
            line.labour = buffers.value(QStringLiteral("AMANODOP")).logical();
            line.material = buffers.value(QStringLiteral("ACONSUMO")).logical();
        }
        // Columns run 0 code, 1 description, 2 VAT, 3 quantity, 4 price. An empty code moves to
        // the description, a found one to the VAT cell.
        return LineStep::to(line.code.trimmed().isEmpty() ? 1 : 2);
    };
    code.edit = codeEdit;

    const LineColumn description = descriptionColumn(rows, 450);

    LineColumn vat = numberColumn(rows, QStringLiteral("IVA"), 50, QStringLiteral("@ZE 999"),
                                  QStringLiteral("@E 999"), &LineRow::vatCode,
                                  [](LineRow &) { return LineStep::to(3); });
    const bool jobEntry = rules.costed && !rules.quoteEntry;
    if (jobEntry) {
        // A line without VAT code is a text line.
        vat.edit->insist = LineEdit::Insist::No;
        // A job line confirmed with VAT 0 clears its quantity, price, amount and cost and moves on
        // to the next row.
        vat.edit->confirm = [row](int at, const xbase::Value &value) {
            LineRow &line = row(at);
            line.vatCode = int(value.number());
            if (line.vatCode != 0)
                return LineStep::to(3);
            line.quantity = line.price = line.amount = line.cost = 0;
            return LineStep::nextRow();
        };
    }
    // A job entry's 0 is accepted without lookup. Any other code must pass IVA_SEL and then the
    // four-code check, in that order.
    vat.edit->validation = [&buffers, &rows, jobEntry](gui::EditField &field, int at) {
        if (jobEntry && field.value().number() == 0)
            return true;
        buffers.set(QStringLiteral("ACODIVA"), field.value());
        if (!masterdata::IVA_SEL(buffers, &field))
            return false;
        if (bringsFifthVatCode(rows, at, int(field.value().number())))
            return framework::refuseEntry(field, kFifthVatCode);
        return true;
    };
    LineColumn quantity =
        numberColumn(rows, QStringLiteral("Quantità"), 100, QStringLiteral("@ZE 999,999.99"),
                     QStringLiteral("@E 999,999.99"), &LineRow::quantity,
                     [](LineRow &) { return LineStep::to(4); });
    // Confirming the price is what sets the amount.
    LineColumn price =
        numberColumn(rows, QStringLiteral("Prezzo"), 120, QStringLiteral("@ZE 999,999.99"),
                     QStringLiteral("@E 999,999.99"), &LineRow::price, [](LineRow &line) {
                         // The amount is rounded to two decimals: 1.5 × 2.25 = 3.375 gives 3.38.
                         line.amount = xbase::round(line.quantity * line.price, 2);
                         return LineStep::nextRow();
                     });
    if (rules.costed && rules.quoteEntry) {
        price.edit->confirm = [row](int at, const xbase::Value &value) {
            LineRow &line = row(at);
            line.price = value.number();
            // A quote computes its amount through lineAmount and fromCents instead of the plain
            // rounding above.
            line.amount = fromCents(lineAmount(line.quantity, line.price));
            // A price typed on a row without cost becomes its cost.
            if (line.cost == 0)
                line.cost = line.price;
            return LineStep::nextRow();
        };
    } else if (rules.costed) {
        price.edit->insist = LineEdit::Insist::No;
        price.edit->confirm = [row](int at, const xbase::Value &value) {
            LineRow &line = row(at);
            // The cost is computed before price is overwritten, so costAfterTypedPrice still sees
            // the row's old price next to the typed one.
            line.cost = costAfterTypedPrice(line, value.number());
            line.price = value.number();
            line.amount = fromCents(lineAmount(line.quantity, line.price));
            return LineStep::nextRow();
        };
    }
    // The documents priced from cost ask again while 0 only until the first Esc.
    if (rules.costed) {
        for (LineColumn *figure : {&vat, &quantity, &price})
            figure->edit->reopensOnFirstEscape = false;
    }
    LineColumn amount{QStringLiteral("Importo"), 100, true,
                      [row](int at) {
                          return displayed(QStringLiteral("@ZE 999,999,999.99"), row(at).amount);
                      },
                      {}};
    // Without cost columns the grid has six columns; with them it has eight, adding cost and type.
    if (!rules.costColumns)
        return {code, description, vat, quantity, price, amount};
    LineColumn cost{QStringLiteral("Pr.Costo"), 100, true,
                    [row](int at) {
                        return displayed(QStringLiteral("@ZE 999,999.99"), row(at).cost);
                    },
                    {}};
    LineColumn kind{QStringLiteral("Tipologia"), 120, false,
                    [row](int at) {
                        return row(at).labour ? QStringLiteral("Manodopera") : QString();
                    },
                    {}};
    return {code, description, vat, quantity, price, amount, cost, kind};
}

std::vector<framework::LineColumn> deliveryLineColumns(DocumentDialog &dialog)
{
    std::vector<LineRow> &rows = dialog.rows();
    // The code column also carries the unit through AUM, so a chosen article fills the row's unit.
    const framework::LineColumn code =
        articleCodeColumn(dialog, 150, {{LinePart::Unit, QStringLiteral("AUM")}});
    const framework::LineColumn description = descriptionColumn(rows, 600);
    const framework::LineColumn quantity = numberColumn(
        rows, QString::fromUtf8("Quantità"), 100, QStringLiteral("@ZE 999,999.99"),
        QStringLiteral("@E 999,999.99"), &LineRow::quantity,
        [](LineRow &) { return framework::LineStep::to(3); });
    auto row = [&rows](int at) -> LineRow & { return rows[std::size_t(at)]; };
    framework::LineColumn unit{QStringLiteral("U.M."), 80, false,
                               [row](int at) { return row(at).unit; }, {}};
    framework::LineEdit unitEdit;
    unitEdit.width = 2;
    unitEdit.value = [row](int at) { return xbase::Value(row(at).unit.leftJustified(2)); };
    unitEdit.confirm = [row](int at, const xbase::Value &value) {
        row(at).unit = value.text();
        return framework::LineStep::nextRow();
    };
    unit.edit = unitEdit;
    return {code, description, quantity, unit};
}

} // namespace documents
