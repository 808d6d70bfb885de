/*
 * Shared code of the warehouse movement registers and their cards: it turns a stored movement row
 * into stock-counter operations, builds the row dialog from a register's RowField list, and builds
 * the card's selection dialog, window and list print. declareMovementRegister installs GET, REPL
 * and the delete hook. During a save, the copy-back and the delete hook write into the open
 * MovementDialog the row as stored before and after it. The dialog's after-save callback then
 * hands both rows to applyStockChange, which calls AGG_ART with "-" for the old row and "+" for
 * the new one. On the card side, selectCard fills a CardChoice, cardSelection turns it into the
 * window's filter for openCard, and printCard reads every cell from the alias's current record at
 * print time.
 */
#include "warehouse/movement_card.h"

#include "framework/edit_buffers.h"
#include "framework/field_checks.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/open_table.h"
#include "framework/zefofw.h"
#include "framework/program.h"
#include "framework/register_dialog.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"
#include "masterdata/articoli.h"
#include "masterdata/fornito.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/form_rows.h"
#include "platform/gui/grid.h"
#include "platform/gui/group_box.h"
#include "platform/gui/layout.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/text.h"
#include "warehouse/magazzino.h"

#include <QPointer>

namespace warehouse {

// ---- figures

StockRow stockRow(const table::WorkArea &row, const QString &group)
{
    // Only group, code, quantity and packages are filled; price, amount and the dates stay 0 or
    // empty, which AGG_ART reads as none, until the caller sets them.
    StockRow stock;
    stock.group = group;
    stock.code = row.value(u"CODART").text();
    stock.quantity = row.value(u"QT").number();
    stock.packages = row.value(u"COLLI").number();
    return stock;
}

namespace {

// An empty program-state picture falls back to the start-up literal; for example, PC_QTA() with an
// empty state gives "@E 999,999.99", and a non-empty one is returned unchanged.
QString statePicture(const QString &current, const char *atStart)
{
    return current.isEmpty() ? QString::fromLatin1(atStart) : current;
}

} // namespace

QString PC_COL() { return statePicture(framework::program().PC_COL, "@E 999,999"); }
QString PC_QTA() { return statePicture(framework::program().PC_QTA, "@E 999,999.99"); }
QString PC_COS() { return statePicture(framework::program().PC_COS, "@E 99999.9999"); }
QString PC_PU() { return statePicture(framework::program().PC_PU, "@E 999,999.99"); }
QString PC_IMP() { return statePicture(framework::program().PC_IMP, "@E 999,999,999.99"); }

// Example: price 10, discount 15 gives 10 − 1.5 = 8.5, rounded to 4 decimals.
double netPrice(double price, double discount)
{
    return xbase::round(price - price * discount / 100, 4);
}

// The net price is not rounded first, so the amount does not carry netPrice's 4-decimal rounding:
// quantity 3, price 9.99, discount 10 gives 3 × 8.991 = 26.973, rounded to 26.97.
double rowAmount(double quantity, double price, double discount)
{
    return xbase::round(quantity * (price - price * discount / 100), 2);
}

QString discountSubject()
{
    return QStringLiteral("Lo sconto (Sc.%)");
}

bool applyStockChange(int mode, const StockRow &oldRow, const StockRow &newRow, QWidget *parent)
{
    // Trimmed codes of the articles whose update failed, each listed once even when both the
    // reversal and the new row failed for it.
    QStringList behind;
    auto apply = [&behind](const StockRow &row, bool plus) {
        const QString operation = row.group + (plus ? QLatin1Char('+') : QLatin1Char('-'));
        // Quantity and packages are passed as they are and the sign in the operation decides the
        // direction. A "-" passes price 0 and no dates, so a reversal never sets the last cost or
        // the dates; only the amount is passed.
        const bool done =
            plus ? AGG_ART(QString(), operation, row.code, row.quantity, row.packages, row.price,
                           row.amount, row.loadDate, row.unloadDate)
                 : AGG_ART(QString(), operation, row.code, row.quantity, row.packages, 0,
                           row.amount);
        // Trimmed before the duplicate check, so codes that differ only in trailing blanks count
        // as one article.
        const QString code = row.code.trimmed();
        if (!done && !behind.contains(code))
            behind << code;
    };
    // The old row is reversed before the new one is applied. For example, editing a row of one
    // article from 5 to 8 gives "-" 5 then "+" 8, a net of +3. Mode 4 and any other mode move
    // nothing.
    if (mode == 2 || mode == 3)
        apply(oldRow, false);
    if (mode == 1 || mode == 2)
        apply(newRow, true);
    if (behind.isEmpty())
        return true;
    // One warning after both operations, never one for each operation.
    gui::msgAlert(stockNotUpdatedMessage(behind), framework::program().PRG_TIT, parent);
    return false;
}

// ---- the row dialog

namespace {

// The row dialog: it keeps the stored rows the save read under its lock.
class MovementDialog final : public framework::RegisterDialog
{
public:
    // The register is held by reference, so it must outlive the dialog.
    MovementDialog(const MovementRegister &reg, int mode, framework::WindowRecord &record)
        : framework::RegisterDialog(mode, record, reg.fields,
                                    gui::FontRegistry::shared(gui::SharedFont::Say)),
          m_register(reg)
    {
    }

    const MovementRegister &movements() const { return m_register; }
    StockRow storedRow; // the row as stored before the save changed or deleted it
    StockRow savedRow;  // the row as the save wrote it

private:
    const MovementRegister &m_register;
};

// Null when the record has no editor open or its editor is another kind of dialog; the copy-back
// and the delete hook then only write the table.
MovementDialog *movementDialog(const framework::WindowRecord &record)
{
    return dynamic_cast<MovementDialog *>(record.editor.data());
}

void recompute(const MovementRegister &reg, framework::EditBuffers &buffers,
               gui::EditField *amountField)
{
    // A register without an amount buffer recomputes nothing, and one without a discount buffer
    // uses discount 0.
    if (reg.amountBuffer.isEmpty())
        return;
    const double discount =
        reg.discountBuffer.isEmpty() ? 0 : buffers.value(reg.discountBuffer).number();
    buffers.set(reg.amountBuffer,
                xbase::Value(rowAmount(buffers.value(reg.quantityBuffer).number(),
                                       buffers.value(reg.priceBuffer).number(), discount)));
    // The buffer changes without the field noticing, so the shown amount is refreshed explicitly.
    if (amountField)
        amountField->refresh();
}

// The supplier drop-down: the names in name order, choosing one sets the code and the name.
gui::ComboBox *supplierList(framework::EditBuffers &buffers, QObject *owner)
{
    struct Supplier
    {
        double code;
        QString name;
    };
    // Held by shared pointers so the setter lambda keeps the list alive after this function
    // returns.
    auto suppliers = std::make_shared<std::vector<Supplier>>();
    // When FORNITO cannot be opened the list is empty and every choice is ignored by the setter.
    if (framework::OpenTable opened = framework::APRI_DB(QStringLiteral("FORNITO"))) {
        table::WorkArea &area = opened.area();
        area.setOrder(2);
        for (area.goTop(); !area.eof(); area.skip())
            suppliers->push_back(
                {area.value(u"CODFOR").number(), xbase::trimRight(area.value(u"DESFOR").text())});
    }
    QStringList names;
    // A 1-based position; 0 shows no supplier. Example: codes [7, 3, 9] with ACODFOR 3 give 2. The
    // current == 0 test keeps the first match when codes repeat, and code 0 never matches.
    int current = 0;
    const double code = buffers.value(QStringLiteral("ACODFOR")).number();
    for (std::size_t i = 0; i < suppliers->size(); ++i) {
        names << (*suppliers)[i].name;
        if (code != 0 && (*suppliers)[i].code == code && current == 0)
            current = int(i) + 1;
    }
    auto position = std::make_shared<int>(current);
    // The setter captures the buffers by reference, so the buffers must outlive the drop-down;
    // here they are the dialog's own.
    auto *list = new gui::ComboBox(
        names, gui::ValueRef{[position] { return xbase::Value(*position); },
                             [position, suppliers, &buffers](const xbase::Value &value) {
                                 *position = int(value.number());
                                 // A position outside 1..size, such as 0 for none, is stored but
                                 // leaves ACODFOR and ADESFOR as they were.
                                 if (*position < 1 || *position > int(suppliers->size()))
                                     return;
                                 const Supplier &chosen = (*suppliers)[std::size_t(*position - 1)];
                                 buffers.set(QStringLiteral("ACODFOR"), xbase::Value(chosen.code));
                                 buffers.set(QStringLiteral("ADESFOR"), xbase::Value(chosen.name));
                             }});
    Q_UNUSED(owner);
    return list;
}

// The movement drop-down: "CARICO" for "C", "SCARICO" for "S"; a blank movement shows none.
gui::ComboBox *movementList(framework::EditBuffers &buffers, const QString &buffer)
{
    // The getter maps the trimmed letter to a 1-based position. The setter writes only positions 1
    // and 2, so a blank movement stays blank until one is chosen.
    return new gui::ComboBox(
        {QStringLiteral("CARICO"), QStringLiteral("SCARICO")},
        gui::ValueRef{[&buffers, buffer] {
                          const QString letter = buffers.value(buffer).text().trimmed();
                          return xbase::Value(letter == QLatin1String("C")   ? 1
                                              : letter == QLatin1String("S") ? 2
                                                                             : 0);
                      },
                      [&buffers, buffer](const xbase::Value &value) {
                          const int position = int(value.number());
                          if (position == 1 || position == 2)
                              buffers.set(buffer, xbase::Value(QString(position == 1 ? "C" : "S")));
                      }});
}

} // namespace

bool editMovement(const MovementRegister &reg, int mode, framework::WindowRecord &record)
{
    // Returns false without building a dialog when framework::canEdit refuses the mode for this
    // record.
    if (!framework::canEdit(mode, record))
        return false;
    QString ownTitle;
    // showOnly is consulted only when not inserting; a non-empty title forces mode 4, so the
    // dialog opens read-only and applyStockChange moves nothing for it.
    if (reg.showOnly && mode != 1) {
        ownTitle = reg.showOnly(*record.area());
        if (!ownTitle.isEmpty())
            mode = 4;
    }
    MovementDialog dialog(reg, mode, record);
    if (!ownTitle.isEmpty())
        dialog.setWindowTitle(ownTitle);
    framework::EditBuffers &buffers = dialog.buffers();
    // A new row starts with today's date, but only in registers that have ADATAREG.
    if (mode == 1 && buffers.has(QStringLiteral("ADATAREG")))
        buffers.set(QStringLiteral("ADATAREG"), xbase::Value(xbase::Date::today()));

    // Only rows that are not beside a previous one get a label, matching the lines counted in the
    // loop below.
    QStringList labels;
    for (const RowField &row : reg.rows)
        if (!row.beside)
            labels << row.label;
    gui::FormRows form(dialog, nullptr, gui::FontRegistry::shared(gui::SharedFont::Say),
                       gui::FontRegistry::shared(gui::SharedFont::Get));
    form.setLabelColumn(labels, 75, 1);

    gui::EditField *amountField = nullptr;
    gui::EditField *codeField = nullptr;
    gui::EditField *descriptionField = nullptr;
    std::vector<gui::EditField *> recomputing;
    // The line advances only for rows that are not beside another, so a beside field shares the
    // previous field's line.
    double line = 0;
    // Read once: when the dialog is not editable the drop-downs are disabled and no validations
    // are attached.
    const bool editable = dialog.editable();
    for (const RowField &row : reg.rows) {
        if (!row.beside)
            line += 1;
        QWidget *control = nullptr;
        switch (row.kind) {
        case RowField::Kind::Movement:
        case RowField::Kind::Supplier: {
            gui::ComboBox *list = row.kind == RowField::Kind::Movement
                                      ? movementList(buffers, row.buffer)
                                      : supplierList(buffers, &dialog);
            list->setEnabled(editable);
            control = form.addRow(line, row.label, static_cast<QWidget *>(list), row.pixels);
            break;
        }
        default: {
            gui::EditField *field = dialog.makeField(row.buffer, row.picture);
            if (row.kind == RowField::Kind::Display)
                field->setDisplayOnly(true);
            if (row.beside)
                form.addBeside(row.besideLabel, 12, field, row.pixels,
                               Qt::AlignHCenter);
            else
                form.addRow(line, row.label, field, row.pixels);
            // These fields are remembered for later wiring: the amount field for refreshes, the
            // code and description fields for the article picker.
            if (row.buffer == reg.amountBuffer)
                amountField = field;
            if (row.kind == RowField::Kind::Article)
                codeField = field;
            if (row.buffer == QLatin1String("ADESART"))
                descriptionField = field;
            if (row.recomputes)
                recomputing.push_back(field);
            if (row.kind == RowField::Kind::RequiredDate && editable)
                field->setValid([](gui::EditField &f) { return !f.value().date().isEmpty(); });
            if (row.kind == RowField::Kind::Discount && editable)
                field->setValid([](gui::EditField &f) {
                    return framework::checkPercent(f, discountSubject());
                });
            control = field;
            break;
        }
        }
        Q_UNUSED(control);
    }
    // Attached after the loop because the description field may come after the code field in rows.
    // descriptionField is captured by reference, so the picker sees its final value.
    if (codeField && editable) {
        codeField->setValid([&buffers, &descriptionField](gui::EditField &field) {
            return masterdata::ART_SEL(buffers, &field, descriptionField, true);
        });
        gui::Dialog::setRequired(*codeField); // a movement moves an article's stock
    }
    // Leaving any field marked recomputes recalculates the amount; the connections belong to the
    // dialog and end with it.
    for (gui::EditField *field : recomputing) {
        QObject::connect(field, &gui::EditField::left, &dialog,
                         [&reg, &buffers, amountField] { recompute(reg, buffers, amountField); });
    }
    // The buttons sit 1.6 rows below the last field line, with the bitmap 0.2 rows higher on the
    // same band.
    const double buttonRow = line + 1.6;
    dialog.addButtons(buttonRow, 1.5, 12);
    dialog.add(new gui::Bitmap(reg.dialogBitmap, dialog.units().size(28, 28)), buttonRow - 0.2,
               30, 28, 28);
    // The fixed size is the children's extent plus a 16-pixel margin on the right and bottom.
    const QRect content = dialog.childrenRect();
    dialog.setFixedSize(content.right() + 16, content.bottom() + 16);
    dialog.centreOnScreen();

    // Uses the rows the copy-back and the delete hook stored. In mode 1 storedRow stays default
    // and in mode 3 savedRow does, but applyStockChange does not read them in those modes.
    dialog.setAfterSave([&dialog, mode] {
        applyStockChange(mode, dialog.storedRow, dialog.savedRow, &dialog);
    });
    dialog.exec();
    // True once the dialog has run, whether it was saved or cancelled.
    return true;
}

// reg is captured by reference in every installed function, so it must outlive the registration.
void declareMovementRegister(const MovementRegister &reg)
{
    framework::RegisterFunctions &functions = framework::RegisterFunctions::instance();
    functions.setEdit(reg.names.prefix + QStringLiteral("GET"),
                      [&reg](int mode, framework::WindowRecord &record) {
                          return editMovement(reg, mode, record);
                      });
    functions.setCopyBack(
        reg.names.prefix + QStringLiteral("REPL"),
        [&reg](const QString &alias, framework::WindowRecord &record) {
            // A missing area or missing edit buffers makes the copy-back fail before anything is
            // written.
            table::WorkArea *area = framework::aliasArea(alias);
            if (!area || !record.buffers)
                return false;
            MovementDialog *dialog = movementDialog(record);
            // Under the save's lock: the row as stored now, whatever the dialog opened with.
            if (dialog && dialog->mode() == 2)
                dialog->storedRow = reg.stock(*area);
            // On a failed write savedRow is left as it was, so the counters are not moved from it.
            if (!record.buffers->storeTo(*area))
                return false;
            // Read back from the table after the write, so the row carries the values as the
            // fields stored them.
            if (dialog)
                dialog->savedRow = reg.stock(*area);
            return true;
        });
    functions.setDeleteHook(reg.names.prefix,
                            [&reg](const QString &alias, framework::WindowRecord &record) {
                                // Records the row before it is deleted, so the reversal uses the
                                // values it had under the delete's lock. Returns false only when
                                // the alias has no area.
                                table::WorkArea *area = framework::aliasArea(alias);
                                if (!area)
                                    return false;
                                if (MovementDialog *dialog = movementDialog(record))
                                    dialog->storedRow = reg.stock(*area);
                                return true;
                            });
}

// ---- cells

QString fieldText(const table::WorkArea &row, const char *field)
{
    // Trailing blanks of the fixed-width field are dropped.
    return xbase::trimRight(row.value(QString::fromLatin1(field)).text());
}

QString dateText(const table::WorkArea &row, const char *field)
{
    const xbase::Date date = row.value(QString::fromLatin1(field)).date();
    // An empty date gives empty text rather than a formatted empty date.
    return date.isEmpty() ? QString() : xbase::dtoc(date);
}

QString figureText(const table::WorkArea &row, const char *field, const QString &picture)
{
    // A trailing space keeps right-aligned figures off the cell border.
    return xbase::Picture(picture).format(row.value(QString::fromLatin1(field))) + QLatin1Char(' ');
}

double figure(const table::WorkArea &row, const char *field)
{
    return row.value(QString::fromLatin1(field)).number();
}

QString movementWord(const table::WorkArea &row)
{
    // Trimmed, so a padded letter still matches; any other letter gives empty text.
    const QString letter = row.value(u"MOV").text().trimmed();
    if (letter == QLatin1String("C"))
        return QStringLiteral("CARICO");
    if (letter == QLatin1String("S"))
        return QStringLiteral("SCARICO");
    return QString();
}

// ---- the card

framework::CardSelection cardSelection(const MovementCard &card, const CardChoice &choice)
{
    framework::CardSelection selection(card.title);
    // The supplier filter is added only for cards with a supplier group, before the article and
    // the period.
    if (card.supplierGroup)
        selection.numberCode(QStringLiteral("CODFOR"), choice.supplierCode, choice.supplierName);
    selection.textCode(QStringLiteral("CODART"), choice.articleCode, choice.articleName);
    selection.period(choice.period);
    return selection;
}

bool selectCard(const MovementCard &card, CardChoice &choice)
{
    const MovementRegister &reg = *card.movements;
    framework::PeriodDialog dialog(card.selectionCaption, reg.names.icon, choice.period);
    framework::EditBuffers buffers;
    // The buffers start as blanks of the edited widths (15, 50, 6, 50); the article is read back
    // trimmed after the dialog.
    buffers.set(QStringLiteral("ACODART"), xbase::Value(QString(15, QLatin1Char(' '))));
    buffers.set(QStringLiteral("ADESART"), xbase::Value(QString(50, QLatin1Char(' '))));
    buffers.set(QStringLiteral("ACODFOR"), xbase::Value(QString(6, QLatin1Char(' '))));
    buffers.set(QStringLiteral("ADESFOR"), xbase::Value(QString(50, QLatin1Char(' '))));
    const QFont labelFont = gui::FontRegistry::shared(gui::SharedFont::Say);
    const QFont fieldFont = gui::FontRegistry::shared(gui::SharedFont::Get);

    // Each group is placed at row, which then advances by the group's height in rows plus 0.4.
    double row = dialog.ownRow();
    auto addGroup = [&](const QString &title, const QString &codeBuffer, int codeWidth,
                        const QString &nameBuffer) {
        auto *box = dialog.add(new gui::GroupBox(title), row, 1, 100, 40);
        box->setFont(labelFont);
        box->setAccessibleName(title);
        auto *code = new gui::EditField(buffers.ref(codeBuffer), QStringLiteral("@!"), nullptr,
                                        codeWidth);
        code->setFont(fieldFont);
        code->setAccessibleName(title + QStringLiteral(" - Codice"));
        dialog.add(code, gui::GET_R(1), 1, 8.0 * codeWidth, 12, box);
        auto *name = new gui::EditField(buffers.ref(nameBuffer), QString(), nullptr, 50);
        name->setFont(fieldFont);
        name->setDisplayOnly(true);
        name->setAccessibleName(title + QStringLiteral(" - Descrizione"));
        dialog.add(name, gui::GET_R(2), 1, 250, 12, box);
        const QRect content = box->childrenRect();
        // The box is the wider of its contents and the period group's box less one pixel, so the
        // groups line up.
        box->resize(std::max(content.right(), dialog.periodGroup().box()->width() - 1) +
                        content.left(),
                    content.bottom() + content.left() / 2);
        row += box->height() / dialog.units().rowPixels() + 0.4;
        return std::pair{code, name};
    };
    auto [articleCode, articleName] = addGroup(QStringLiteral("Seleziona Articolo"),
                                               QStringLiteral("ACODART"), 15,
                                               QStringLiteral("ADESART"));
    // An empty article code clears the description and is accepted; any other code must be chosen
    // through the article picker.
    articleCode->setValid([&buffers, articleName = articleName](gui::EditField &field) {
        // An empty code means every article; a typed one must be chosen.
        if (field.value().text().trimmed().isEmpty()) {
            buffers.set(QStringLiteral("ADESART"), xbase::Value(QString()));
            articleName->refresh();
            return true;
        }
        return masterdata::ART_SEL(buffers, &field, articleName, false);
    });
    // Set only by a successful supplier pick; a blank search keeps them, so 0 and empty stay for
    // every supplier.
    double supplierCode = 0;
    QString supplierName;
    if (card.supplierGroup) {
        auto [search, name] = addGroup(QStringLiteral("Seleziona Fornitore"),
                                       QStringLiteral("ACODFOR"), 6, QStringLiteral("ADESFOR"));
        search->setValid([&buffers, &supplierCode, &supplierName, name = name](gui::EditField &field) {
            // An empty search leaves the supplier as it is.
            if (field.value().text().trimmed().isEmpty())
                return true;
            if (!masterdata::FOR_SEL(buffers, &field, name, true))
                return false;
            supplierCode = buffers.code(QStringLiteral("ACODFOR"));
            supplierName = buffers.value(QStringLiteral("ADESFOR")).text();
            return true;
        });
    }
    dialog.addButtons(row + 0.6, card.selectionBitmap);
    dialog.exec();
    // A cancelled dialog leaves the article and supplier of the choice untouched.
    if (!dialog.confirmed())
        return false;
    choice.articleCode = buffers.value(QStringLiteral("ACODART")).text().trimmed();
    choice.articleName = buffers.value(QStringLiteral("ADESART")).text().trimmed();
    choice.supplierCode = supplierCode;
    choice.supplierName = supplierName.trimmed();
    return true;
}

bool openCard(const MovementCard &card, const CardChoice &choice)
{
    const MovementRegister &reg = *card.movements;
    const framework::CardSelection selection = cardSelection(card, choice);
    framework::ListWindowSpec spec;
    spec.names = reg.names;
    spec.order = 1;
    for (const CardColumn &column : card.columns)
        spec.columns.push_back({column.header, column.cell, int(framework::BRW_COL(column.percent)),
                                column.alignRight, 0});
    spec.standardButtons = 6;
    spec.caption = selection.title();
    // The selection is copied into the callback and applied to the area whenever the window
    // prepares it.
    spec.prepare = [selection](table::WorkArea &area) { selection.apply(area); };
    // Without a colour function no colours are set and the list's own are used.
    if (card.textColour) {
        spec.colours = [textColour = card.textColour](const table::WorkArea &area) {
            gui::RowColours colours;
            colours.foreground = textColour(area);
            return colours;
        };
    }
    return framework::ListWindow::open(spec) != nullptr;
}

bool printCard(const MovementCard &card, framework::WindowRecord &record, bool preview)
{
    // Printing needs both the window's grid and its current area; otherwise nothing is printed.
    if (!record.grid || !record.area())
        return false;
    framework::ListReport report = framework::listReportFor(record, preview);
    // Each cell looks up the alias when it is printed, so figures and texts come from the record
    // the report stands on; a missing area gives 0 or empty text.
    const QString alias = record.alias;
    for (const CardPrintColumn &column : card.print) {
        framework::ListReportColumn printed;
        printed.title = column.title;
        printed.width = column.width;
        // When a column has both a number and a text function, the number is used and the text is
        // ignored.
        if (column.number) {
            printed.alignRight = true;
            printed.number = [alias, number = column.number] {
                const table::WorkArea *area = framework::aliasArea(alias);
                return area ? number(*area) : 0.0;
            };
            printed.picture = column.picture;
            printed.total = column.total;
        } else {
            printed.data = [alias, text = column.text] {
                const table::WorkArea *area = framework::aliasArea(alias);
                return area ? text(*area) : QString();
            };
        }
        report.columns.push_back(printed);
    }
    return framework::printGridRows(record, report);
}

} // namespace warehouse
