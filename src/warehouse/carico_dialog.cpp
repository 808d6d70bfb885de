/*
 * Builds the goods-received dialog: header fields bound to named edit buffers, a movement grid
 * over m_rows and a running total. Leaving the document number looks up the supplier's load with
 * that number and fills the rest of the header. Leaving the document date with a date typed looks
 * up the exact load and calls it into the grid, which marks the dialog as replacing. The list
 * button lets the user pick from all of the supplier's loads. Saving passes the header, the rows
 * and the replacing flag to warehouse::CAR_REG and closes the dialog on success; closing without a
 * save asks first.
 */
#include "warehouse/carico_dialog.h"

#include "framework/line_grid.h"
#include "framework/program.h"
#include "masterdata/fornito.h"
#include "platform/gui/array_source.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/form_rows.h"
#include "platform/gui/grid.h"
#include "platform/gui/layout.h"
#include "platform/gui/list_dialog.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/xbase/dates.h"

#include <QPushButton>

namespace warehouse {

namespace {

using xbase::Value;

// A new load starts with 40 empty rows; a called-up load gets 20 spare rows beyond its own.
constexpr int kStartRows = 40;
constexpr int kSpareRows = 20;
const QColor kDarkBlue(0, 0, 128);

QString blanks(int width)
{
    // Text buffers are padded to their field width, because makeField turns a text's length into
    // the edit width.
    return QString(width, QLatin1Char(' '));
}

} // namespace

CarMagDialog::CarMagDialog(QWidget *parent)
    : gui::Dialog(parent, gui::FontRegistry::shared(gui::SharedFont::Say)),
      m_rows(emptyRows(kStartRows))
{
    setWindowTitle(QStringLiteral("CARICO MAGAZZINO"));
    setWindowIcon(gui::ResourceRegistry::icon(QStringLiteral("CAR_ICO")));
    setExtent(0, 0, 33, 82);
    const auto &program = framework::program();

    // Widths: supplier code 6, name 50, document and invoice numbers 15. The dates start empty.
    m_buffers.set(QStringLiteral("ADATAREG"), Value(xbase::Date::today()));
    m_buffers.set(QStringLiteral("ACODFOR"), Value(blanks(6)));
    m_buffers.set(QStringLiteral("ADESFOR"), Value(blanks(50)));
    m_buffers.set(QStringLiteral("ACARNUM"), Value(blanks(15)));
    m_buffers.set(QStringLiteral("ACARDEL"), Value(xbase::Date()));
    m_buffers.set(QStringLiteral("AFATNUM"), Value(blanks(15)));
    m_buffers.set(QStringLiteral("AFATDEL"), Value(xbase::Date()));
    addArticleBuffers(m_articleBuffers);

    gui::FormRows form(*this, this, gui::FontRegistry::shared(gui::SharedFont::Say),
                       gui::FontRegistry::shared(gui::SharedFont::Get));
    form.setLabelColumn({QStringLiteral("DATA CARICO"), QStringLiteral("FORNITORE"),
                         QStringLiteral("NUM. FATT.")},
                        60, 0.5, 12);
    form.addRow(0.4, QStringLiteral("DATA CARICO"), makeField(QStringLiteral("ADATAREG"), {}), 60)
        ->setValid([](gui::EditField &field) { return !field.value().date().isEmpty(); });
    gui::EditField *supplier =
        form.addRow(1.4, QStringLiteral("FORNITORE"), makeField(QStringLiteral("ACODFOR"), QStringLiteral("@K!")), 40);
    gui::EditField *supplierName = makeField(QStringLiteral("ADESFOR"), {});
    supplierName->setDisplayOnly(true);
    supplierName->setAccessibleName(QStringLiteral("Nome fornitore"));
    form.addControl(1.4, form.fieldColumn() + 8, supplierName, 160);
    supplier->setValid([this, supplierName](gui::EditField &field) {
        return masterdata::FOR_SEL(m_buffers, &field, supplierName, false);
    });
    form.addRow(2.4, QStringLiteral("NUM. DOC."), makeField(QStringLiteral("ACARNUM"), {}), 90)
        ->setValid([this](gui::EditField &) { return CHK_CAR(true); });
    form.addBeside(QStringLiteral("DATA DOC."), 60, makeField(QStringLiteral("ACARDEL"), {}), 60)
        ->setValid([this](gui::EditField &field) { return CHK_CAR(false, field.endKey()); });
    QPushButton *list = addButton(QStringLiteral("Elenco carichi"), gui::GET_R(2.4), 35, 45, 14,
                                  [this] { RCH_CAR(); });
    list->setFont(gui::FontRegistry::shared(gui::SharedFont::Button));
    form.addRow(3.4, QStringLiteral("NUM. FATT."), makeField(QStringLiteral("AFATNUM"), {}), 90);
    form.addBeside(QStringLiteral("DATA FATT."), 60, makeField(QStringLiteral("AFATDEL"), {}), 60);
    add(new gui::Bitmap(QStringLiteral("CAR_BMP"), units().size(28, 28)), 0.4, 37.3, 28, 28);

    MovementGridRules rules;
    rules.discount = true;
    // One width per grid column, seven in all, with the discount column enabled.
    rules.widths = {12, 41, 5, 8, 10, 6, 11};
    m_grid = makeMovementGrid(m_rows, rules, m_articleBuffers, QStringLiteral("Carico Magazzino"),
                              [this] { showTotal(); });
    m_grid->setObjectName(QStringLiteral("lines"));
    m_grid->setAccessibleName(QStringLiteral("Righe del carico"));
    add(m_grid, 5, 1, 372, 150);

    QPushButton *save = addButton(QStringLiteral("&REGISTRA CARICO"), 16.2, 1, 80, 14,
                                  [this] { CAR_REG(); });
    save->setFont(gui::FontRegistry::shared(gui::SharedFont::Button));
    auto *totalLabel = new gui::Say(QStringLiteral("TOTALE CARICO"));
    totalLabel->setFont(gui::FontRegistry::shared(gui::SharedFont::Say));
    totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    add(totalLabel, gui::SAY_R(15.85), 17, 70, gui::SAY_H);
    m_totalField = new gui::EditField(gui::ValueRef::of(m_total), program.PC_IMP);
    m_totalField->setFont(gui::FontRegistry::shared(gui::SharedFont::Get));
    m_totalField->setDisplayOnly(true);
    m_totalField->setColours(kDarkBlue, Qt::white);
    m_totalField->setAccessibleName(QStringLiteral("TOTALE CARICO"));
    totalLabel->setBuddy(m_totalField);
    add(m_totalField, gui::GET_R(15.85), 26, 70, gui::GET_H);

    setCloseCheck([this] {
        // After a save, m_saved lets the dialog close without asking.
        return m_saved || gui::msgYesNo(QStringLiteral("Uscire da Carico Magazzino ?"),
                                        framework::program().PRG_TIT, this);
    });
    centreOnScreen();
}

gui::EditField *CarMagDialog::makeField(const QString &buffer, const QString &picture)
{
    const Value value = m_buffers.value(buffer);
    auto *edit = new gui::EditField(m_buffers.ref(buffer), picture, nullptr,
                                    value.isText() ? int(value.text().size()) : -1);
    edit->setObjectName(buffer);
    m_fields[buffer] = edit;
    return edit;
}

gui::EditField *CarMagDialog::field(const QString &buffer) const
{
    const auto found = m_fields.find(buffer);
    // Null when no edit was made for that buffer.
    return found == m_fields.end() ? nullptr : found->second;
}

LoadHeader CarMagDialog::header() const
{
    LoadHeader header;
    header.loadDate = m_buffers.value(QStringLiteral("ADATAREG")).date();
    header.supplierCode = m_buffers.code(QStringLiteral("ACODFOR"));
    header.supplierName = m_buffers.value(QStringLiteral("ADESFOR")).text().trimmed();
    header.documentNumber = m_buffers.value(QStringLiteral("ACARNUM")).text().trimmed();
    header.documentDate = m_buffers.value(QStringLiteral("ACARDEL")).date();
    header.invoiceNumber = m_buffers.value(QStringLiteral("AFATNUM")).text().trimmed();
    header.invoiceDate = m_buffers.value(QStringLiteral("AFATDEL")).date();
    return header;
}

void CarMagDialog::refreshHeader()
{
    for (const auto &[buffer, edit] : m_fields)
        edit->refresh();
}

void CarMagDialog::showTotal()
{
    m_total = Value(amountTotal(m_rows));
    // The grid's total callback can run before m_totalField is created in the constructor, so the
    // refresh is skipped until then.
    if (m_totalField)
        m_totalField->refresh();
}

bool CarMagDialog::CHK_CAR(bool fromNumber, gui::EndKey leaving)
{
    const LoadHeader typed = header();
    // Leaving the date field with no date typed is handled like a number lookup, but it leaves
    // ACARDEL alone.
    const bool byNumber = fromNumber || typed.documentDate.isEmpty();
    if (byNumber) {
        const std::optional<LoadHeader> found = findLoadByNumber(typed.supplierCode, typed.documentNumber);
        if (found) {
            // The invoice number is padded back to 15 so the edit keeps its width.
            m_buffers.set(QStringLiteral("AFATNUM"), Value(found->invoiceNumber.leftJustified(15)));
            m_buffers.set(QStringLiteral("AFATDEL"), Value(found->invoiceDate));
            m_buffers.set(QStringLiteral("ADATAREG"), Value(found->loadDate));
            if (fromNumber)
                m_buffers.set(QStringLiteral("ACARDEL"), Value(found->documentDate));
        } else if (fromNumber) {
            // An unknown number typed in the number field clears the date, so a new load starts
            // with a blank date.
            m_buffers.set(QStringLiteral("ACARDEL"), Value(xbase::Date()));
        }
        refreshHeader();
        return true;
    }
    // Only an exact match on all five header values calls a load up. Otherwise the grid keeps its
    // rows.
    if (const std::optional<StoredLoad> load = findLoad(typed))
        callUp(*load);
    m_grid->refresh();
    // Only forward keys send focus to the grid; backward keys keep ordinary field navigation.
    const bool forwards = leaving == gui::EndKey::Enter || leaving == gui::EndKey::Tab ||
                          leaving == gui::EndKey::Down;
    if (forwards)
        m_grid->setFocus(Qt::TabFocusReason);
    // Always true, so this check never keeps the user in the field.
    return true;
}

void CarMagDialog::callUp(const StoredLoad &load)
{
    m_buffers.set(QStringLiteral("ADATAREG"), Value(load.header.loadDate));
    m_buffers.set(QStringLiteral("ADESFOR"), Value(load.header.supplierName.leftJustified(50)));
    refreshHeader();
    m_rows = load.rows;
    // For example, a stored load of 3 rows becomes 23 rows here.
    m_rows.resize(m_rows.size() + kSpareRows);
    // Replacing makes CAR_REG delete the stored load before appending its rows again.
    m_replacing = true;
    m_grid->reload();
    showTotal();
}

bool CarMagDialog::RCH_CAR()
{
    const LoadHeader typed = header();
    const std::vector<LoadHeader> loads = supplierLoads(typed.supplierCode);
    if (loads.empty()) {
        gui::msgAlert(QStringLiteral("Nessun carico trovato !"), framework::program().PRG_TIT, this);
        return false;
    }
    gui::ArraySource source([&loads] { return int(loads.size()); });
    // Each column reads the row the source currently stands on. Capturing by reference holds
    // because the list is modal within this call.
    auto text = [&loads, &source](QString LoadHeader::*field) {
        return [&loads, &source, field] { return loads[size_t(source.row())].*field; };
    };
    auto date = [&loads, &source](xbase::Date LoadHeader::*field) {
        return [&loads, &source, field] { return xbase::dtoc(loads[size_t(source.row())].*field); };
    };
    gui::ListDialog list(this, QStringLiteral("Elenco Carichi - ") + typed.supplierName, QSize(900, 408),
                         source,
                         {{QStringLiteral("Fornitore"), text(&LoadHeader::supplierName), 300, false, {}},
                          {QStringLiteral("Doc. N."), text(&LoadHeader::documentNumber), 150, false, {}},
                          {QStringLiteral("Doc. Del"), date(&LoadHeader::documentDate), 150, false, {}},
                          {QStringLiteral("Fatt. N."), text(&LoadHeader::invoiceNumber), 150, false, {}},
                          {QStringLiteral("Fatt. Del"), date(&LoadHeader::invoiceDate), 150, false, {}}},
                         gui::FontRegistry::shared(gui::SharedFont::Browse));
    list.setWindowIcon(gui::ResourceRegistry::icon(QStringLiteral("CAR_ICO")));
    // A cancelled list leaves the header and grid as they were.
    if (!list.ask())
        return true;
    // After ask(), the source's row is the one the user picked.
    const LoadHeader &picked = loads[size_t(source.row())];
    m_buffers.set(QStringLiteral("ADESFOR"), Value(picked.supplierName.leftJustified(50)));
    m_buffers.set(QStringLiteral("ACARNUM"), Value(picked.documentNumber.leftJustified(15)));
    m_buffers.set(QStringLiteral("ACARDEL"), Value(picked.documentDate));
    m_buffers.set(QStringLiteral("AFATNUM"), Value(picked.invoiceNumber.leftJustified(15)));
    m_buffers.set(QStringLiteral("AFATDEL"), Value(picked.invoiceDate));
    m_buffers.set(QStringLiteral("ADATAREG"), Value(picked.loadDate));
    refreshHeader();
    // The full header is looked up again to bring the picked load's rows into the grid.
    if (const std::optional<StoredLoad> load = findLoad(header()))
        callUp(*load);
    m_grid->refresh();
    m_grid->setFocus();
    return true;
}

void CarMagDialog::CAR_REG()
{
    // The namespace qualifier reaches the free CAR_REG rather than this member. Nothing closes on
    // failure, so the user can correct the input and save again.
    if (!warehouse::CAR_REG(header(), m_rows, m_replacing, this))
        return;
    m_saved = true;
    closeAccepted();
}

} // namespace warehouse
