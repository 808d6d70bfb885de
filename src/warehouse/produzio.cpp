/*
 * Runs the production entry: a dialog with one grid for the materials used and one for the
 * articles obtained, each with a running total, plus a date and a note. The two grids share one
 * set of article buffers, and after every key they recompute both totals. Saving goes through
 * PRO_REG, which keeps only rows with a code and a quantity. It writes them to PRODUZIO as S
 * records (materials) and then C records (products) under the append lock, and closes the table.
 * Only then does it move the article counters through AGG_PRO, reporting any code it could not
 * update without undoing the write.
 */
#include "warehouse/produzio.h"

#include "framework/line_grid.h"
#include "framework/program.h"
#include "framework/zefofw.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/form_rows.h"
#include "platform/gui/layout.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/table/work_area.h"
#include "warehouse/magazzino.h"

#include <QPushButton>

namespace warehouse {

namespace {

using xbase::Value;

// Number of rows each grid starts with.
constexpr int kStartRows = 40;
const QString kTable = QStringLiteral("PRODUZIO");
const QString kCaption = QStringLiteral("Produzione");
const QColor kTeal(0, 128, 128);
const QColor kDarkBlue(0, 0, 128);

// Maps one grid row to the PRODUZIO buffers; the movement letter, date and note are the same for
// every record of one save.
framework::EditBuffers recordOf(const QString &movement, const xbase::Date &date,
                                const QString &note, const MovementRow &row)
{
    framework::EditBuffers record;
    record.set(QStringLiteral("AMOV"), Value(movement));
    record.set(QStringLiteral("ADATAREG"), Value(date));
    record.set(QStringLiteral("ACODART"), Value(row.code));
    record.set(QStringLiteral("ADESART"), Value(row.description));
    record.set(QStringLiteral("ACOLLI"), Value(row.packages));
    record.set(QStringLiteral("AQT"), Value(row.quantity));
    record.set(QStringLiteral("APU"), Value(row.price));
    record.set(QStringLiteral("AIMP"), Value(row.amount));
    record.set(QStringLiteral("ANOTEPRO"), Value(note));
    return record;
}

// Every refusal uses this prefix and the dialog caption, with the reason appended after
// "Produzione non salvata: ".
void refuse(const QString &why, QWidget *parent)
{
    gui::msgStop(QStringLiteral("Produzione non salvata: ") + why, kCaption, parent);
}

// `AGG_PRO`: products loaded, then materials unloaded, by quantity and packages only. The codes
// whose counters could not be updated.
QStringList AGG_PRO(const std::vector<MovementRow> &products, const std::vector<MovementRow> &materials)
{
    // When ARTICOLI cannot be opened the alias stays empty, and each AGG_ART call below is still
    // made with it.
    QStringList leftBehind;
    framework::OpenTable articles = framework::APRI_DB(QStringLiteral("ARTICOLI"));
    const QString alias = articles ? articles.alias() : QString();
    // Products load with C+ and materials unload with S+; a code that fails in both lists appears
    // only once after removeDuplicates.
    for (const MovementRow &row : products) {
        if (!AGG_ART(alias, QStringLiteral("C+"), row.code, row.quantity, row.packages))
            leftBehind << row.code;
    }
    for (const MovementRow &row : materials) {
        if (!AGG_ART(alias, QStringLiteral("S+"), row.code, row.quantity, row.packages))
            leftBehind << row.code;
    }
    leftBehind.removeDuplicates();
    return leftBehind;
}

} // namespace

bool PRO_REG(const std::vector<MovementRow> &materials, const std::vector<MovementRow> &products,
             const xbase::Date &date, const QString &note, QWidget *parent)
{
    // Filtering first keeps the unused rows of the 40 from ever reaching the table.
    std::vector<MovementRow> usedMaterials;
    std::vector<MovementRow> madeProducts;
    for (const MovementRow &row : materials)
        if (row.qualifies())
            usedMaterials.push_back(row);
    for (const MovementRow &row : products)
        if (row.qualifies())
            madeProducts.push_back(row);
    // Nothing is opened or written when neither grid has a qualifying row.
    if (usedMaterials.empty() && madeProducts.empty()) {
        gui::msgAlert(QStringLiteral("Nessuna Produzione inserita !"), kCaption, parent);
        return false;
    }

    framework::OpenTable table = framework::APRI_DB(kTable);
    if (!table) {
        refuse(QStringLiteral("l'archivio delle produzioni non è disponibile."), parent);
        return false;
    }
    table::WorkArea &area = table.area();
    std::vector<framework::EditBuffers> records;
    // Materials are written before products, each list in grid order.
    for (const MovementRow &row : usedMaterials)
        records.push_back(recordOf(QStringLiteral("S"), date, note, row));
    for (const MovementRow &row : madeProducts)
        records.push_back(recordOf(QStringLiteral("C"), date, note, row));
    // The size check runs before the lock is taken, so a refused save writes nothing and leaves
    // the table unlocked.
    if (const QString code = firstMisfitCode(records, area); !code.isEmpty()) {
        refuse(QStringLiteral("l'articolo ") + code + QStringLiteral(" ha un valore troppo grande."),
               parent);
        return false;
    }
    if (!holdMovementAppend(area, kTable, parent)) {
        refuse(QStringLiteral("l'archivio delle produzioni è occupato da un altro utente."), parent);
        return false;
    }
    // appendMovements commits and releases the locks; the table is closed before the counters are
    // touched.
    appendMovements(area, records);
    table.close();

    // Mind the argument order: products first, then materials, as AGG_PRO takes them, the reverse
    // of PRO_REG's own parameters.
    const QStringList leftBehind = AGG_PRO(madeProducts, usedMaterials);
    const QString title = framework::program().PRG_TIT;
    gui::msgInfo(QStringLiteral("PRODUZIONE SALVATA !"), title, parent);
    // The save still counts as done when some counters were not updated; those codes are listed in
    // a separate alert.
    if (!leftBehind.isEmpty())
        gui::msgAlert(stockNotUpdatedMessage(leftBehind), title, parent);
    return true;
}

ProMagDialog::ProMagDialog(QWidget *parent)
    : gui::Dialog(parent, gui::FontRegistry::shared(gui::SharedFont::Say)),
      m_materials(emptyRows(kStartRows)), m_products(emptyRows(kStartRows))
{
    setWindowTitle(QStringLiteral("PRODUZIONE"));
    setWindowIcon(gui::ResourceRegistry::icon(QStringLiteral("PRO_ICO")));
    setExtent(0, 0, 40, 80);
    // The date starts at today and the note as 50 blanks; the field helper below sizes text edits
    // from that length.
    m_buffers.set(QStringLiteral("ADATAREG"), Value(xbase::Date::today()));
    m_buffers.set(QStringLiteral("ANOTEPRO"), Value(QString(50, QLatin1Char(' '))));
    addArticleBuffers(m_articleBuffers);

    // One rules value serves both grids. movementColumns reads it only while building, so changing
    // priceRequired between the two calls affects only the grid built after the change.
    MovementGridRules rules;
    rules.codeRequired = true;
    rules.packagesRequired = true;
    // Six widths, for code, description, packages, quantity, price and amount; discount stays
    // false, so there is no discount column here.
    rules.widths = {11, 50, 5, 8, 8, 11};
    auto title = [this](const QString &text, const QColor &colour, double row) {
        auto *label = new gui::Say(text);
        label->setFont(gui::FontRegistry::shared(gui::SharedFont::Say));
        label->setColours(colour);
        add(label, row, 1, 200, gui::SAY_H);
    };

    // Each section's title and total share one row value, and its grid sits just below them.
    title(QStringLiteral("MATERIE IMPIEGATE"), kTeal, gui::SAY_R(0));
    m_materialsField = addTotal(m_materialsTotal, QStringLiteral("VALORE MATERIE IMPIEGATE"), kTeal, 0);
    rules.priceRequired = false; // a material may cost nothing
    // Both grids write into m_articleBuffers; their code edits reset the buffers each time they
    // open.
    m_materialsGrid = makeMovementGrid(m_materials, rules, m_articleBuffers, kCaption,
                                       [this] { showTotals(); });
    m_materialsGrid->setName(QStringLiteral("MATERIE IMPIEGATE"));
    add(m_materialsGrid, 1.3, 1, 372, 105);

    title(QStringLiteral("ARTICOLI RICAVATI"), kDarkBlue, gui::SAY_R(9.15));
    m_productsField = addTotal(m_productsTotal, QStringLiteral("VALORE ARTICOLI RICAVATI"), kDarkBlue, 9.15);
    rules.priceRequired = true;
    m_productsGrid = makeMovementGrid(m_products, rules, m_articleBuffers, kCaption,
                                      [this] { showTotals(); });
    m_productsGrid->setName(QStringLiteral("ARTICOLI RICAVATI"));
    add(m_productsGrid, 10.5, 1, 372, 105);

    gui::FormRows form(*this, this, gui::FontRegistry::shared(gui::SharedFont::Say),
                       gui::FontRegistry::shared(gui::SharedFont::Get));
    form.setLabelColumn({QStringLiteral("DATA PRODUZIONE")}, 80, 0.5, 14);
    // Text buffers get an edit as wide as their current length, and other buffers get -1. The edit
    // is bound to the buffer itself, so typing changes m_buffers directly.
    auto field = [this](const QString &buffer) {
        const Value value = m_buffers.value(buffer);
        auto *edit = new gui::EditField(m_buffers.ref(buffer), {}, nullptr,
                                        value.isText() ? int(value.text().size()) : -1);
        edit->setObjectName(buffer);
        return edit;
    };
    form.addRow(18.1, QStringLiteral("DATA PRODUZIONE"), field(QStringLiteral("ADATAREG")), 60);
    form.addBeside(QStringLiteral("NOTE"), 30, field(QStringLiteral("ANOTEPRO")), 150);
    QPushButton *save = addButton(QStringLiteral("REGISTRA PRODUZIONE"), 20.1, 1, 90, 14,
                                  [this] { this->save(); });
    save->setFont(gui::FontRegistry::shared(gui::SharedFont::Button));

    // After a successful save the dialog closes without asking; otherwise closing asks first and
    // the dialog stays open on No.
    setCloseCheck([this] {
        return m_saved || gui::msgYesNo(QStringLiteral("Uscire da Produzione ?"),
                                        framework::program().PRG_TIT, this);
    });
    centreOnScreen();
}

// Builds a right-aligned label and a display-only field bound to total, shown with the amount
// picture; the caller keeps the returned field so it can refresh it.
gui::EditField *ProMagDialog::addTotal(xbase::Value &total, const QString &text,
                                       const QColor &colour, double row)
{
    auto *label = new gui::Say(text);
    label->setFont(gui::FontRegistry::shared(gui::SharedFont::Say));
    label->setColours(colour);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    add(label, gui::SAY_R(row), 17, 130, gui::SAY_H);
    // The field refers to total, so total must live as long as the field does; the member totals
    // do.
    auto *field = new gui::EditField(gui::ValueRef::of(total), framework::program().PC_IMP);
    field->setFont(gui::FontRegistry::shared(gui::SharedFont::Get));
    field->setDisplayOnly(true);
    field->setColours(colour, Qt::white);
    field->setAccessibleName(text);
    label->setBuddy(field);
    add(field, gui::GET_R(row), 30.5, 70, gui::GET_H);
    return field;
}

// Both totals are recomputed from all rows rather than updated incrementally, and the fields are
// refreshed because their values were changed behind their backs.
void ProMagDialog::showTotals()
{
    m_materialsTotal = Value(amountTotal(m_materials));
    m_productsTotal = Value(amountTotal(m_products));
    m_materialsField->refresh();
    m_productsField->refresh();
}

// On failure PRO_REG has already told the user, and the dialog stays open with its rows intact.
void ProMagDialog::save()
{
    if (!PRO_REG(m_materials, m_products, m_buffers.value(QStringLiteral("ADATAREG")).date(),
                 m_buffers.value(QStringLiteral("ANOTEPRO")).text().trimmed(), this))
        return;
    // Set before closing so that the close check lets the dialog go.
    m_saved = true;
    closeAccepted();
}

// Runs the dialog modally and returns true whatever the user did.
bool PRO_MAG()
{
    ProMagDialog dialog;
    dialog.exec();
    return true;
}

} // namespace warehouse
