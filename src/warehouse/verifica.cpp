/*
 * Runs the stock check. VER_GIA asks for the password, then opens a list window of the articles
 * with their quantity on hand. Enter, a double click or the bar button calls RET_GIA. RET_GIA
 * reads the current record again, fills a StockCount with the on-hand figures and opens a dialog
 * where the counted figures are edited. Only the RETTIFICA button leads to RET_REG, which passes
 * each nonzero difference to writeAdjustment. writeAdjustment appends a RETTIFI row, then calls
 * AGG_ART, and collects the codes whose AGG_ART call failed so that one message can list them all.
 */
#include "warehouse/verifica.h"

#include "framework/edit_buffers.h"
#include "framework/list_framework.h"
#include "framework/list_window.h"
#include "framework/open_table.h"
#include "framework/zefofw.h"
#include "framework/program.h"
#include "framework/startup_steps.h"
#include "framework/window_record.h"
#include "platform/gui/dialog.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/form_rows.h"
#include "platform/gui/grid.h"
#include "platform/gui/group_box.h"
#include "platform/gui/layout.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/gui/virtual_key.h"
#include "platform/table/table_error.h"
#include "platform/table/work_area.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/text.h"
#include "masterdata/article_stock.h"
#include "warehouse/magazzino.h"
#include "warehouse/movement_card.h"

#include <QPushButton>

#include <cmath>

namespace warehouse {

namespace {

// Colour of the GIACENZA label and of the two display-only on-hand fields in the adjustment
// dialog.
const QColor kDarkBlue(0, 0, 128);

// One adjustment row and its counter operation. False when the row could not be written.
bool writeAdjustment(const StockCount &count, double difference, bool packages,
                     QStringList &behind)
{
    // The sign picks the movement and the row keeps only the size. For example, counted 8 with 10
    // on hand gives a difference of -2, so movement "S" and amount 2. RET_REG never passes zero.
    const QString movement = difference > 0 ? QStringLiteral("C") : QStringLiteral("S");
    const double amount = std::fabs(difference);
    // When the table cannot be opened, nothing is written, AGG_ART is not called, and the caller
    // treats the adjustment as failed.
    framework::OpenTable opened = framework::APRI_DB(QStringLiteral("RETTIFI"));
    if (!opened)
        return false;
    table::WorkArea &rows = opened.area();
    try {
        // A refused append or a TableError returns false before AGG_ART runs, so the stock is only
        // moved for a row that was committed.
        if (!rows.append())
            return false;
        rows.setValue(u"MOV", xbase::Value(movement));
        rows.setValue(u"DATAREG", xbase::Value(xbase::Date::today()));
        rows.setValue(u"CODART", xbase::Value(count.code));
        rows.setValue(u"DESART", xbase::Value(count.description));
        // Each row carries one figure: the amount goes to COLLI or to QT, and the other field gets
        // 0.
        rows.setValue(u"COLLI", xbase::Value(packages ? amount : 0.0));
        rows.setValue(u"QT", xbase::Value(packages ? 0.0 : amount));
        rows.commit();
        rows.unlockAll();
    } catch (const table::TableError &) {
        return false;
    }
    opened.close();
    // AGG_ART is called with the movement code plus '+' and the same split between quantity and
    // packages as the row. Its failure does not make this function return false, because the row
    // already exists. The article is only recorded in `behind`, trimmed and at most once per code.
    if (!AGG_ART(QString(), movement + QLatin1Char('+'), count.code, packages ? 0.0 : amount,
                 packages ? amount : 0.0)) {
        if (!behind.contains(count.code.trimmed()))
            behind << count.code.trimmed();
    }
    return true;
}

} // namespace

bool VER_GIA()
{
    // A wrong or cancelled password opens no window.
    if (!framework::askPassword())
        return false;
    framework::ListWindowSpec spec;
    spec.names = framework::RegisterNames::standard(QStringLiteral("ARTICOLI"),
                                                    QStringLiteral("ART_"),
                                                    QStringLiteral("Articolo"),
                                                    QStringLiteral("Articoli"));
    spec.order = 2;
    // The picture is read once and captured by value, so every painted Giacenza cell uses the same
    // format.
    const QString quantityPicture = PC_QTA();
    spec.columns = {
        {QStringLiteral("Codice"),
         [](const table::WorkArea &row) { return xbase::trimRight(row.value(u"CODART").text()); },
         int(framework::BRW_COL(20)), false, 1},
        {QStringLiteral("Descrizione"),
         [](const table::WorkArea &row) { return xbase::trimRight(row.value(u"DESART").text()); },
         int(framework::BRW_COL(61)), false, 2},
        {QStringLiteral("U.M."),
         [](const table::WorkArea &row) {
             return QLatin1Char(' ') + xbase::trimRight(row.value(u"UM").text());
         },
         int(framework::BRW_COL(5)), false, 0},
        {QStringLiteral("Giacenza"),
         [quantityPicture](const table::WorkArea &row) {
             return xbase::Picture(quantityPicture)
                        .format(xbase::Value(masterdata::quantityOnHand(row))) +
                    QLatin1Char(' ');
         },
         int(framework::BRW_COL(12)), true, 0},
    };
    spec.font = framework::program().OELEFNT;
    spec.standardButtons = 0;
    spec.barButtonWidth = 180;
    spec.barButtonHeight = 40;
    // The only bar button. This button, Enter (through XRET_KEY) and a double click all run
    // RET_GIA on the current record.
    spec.buttons.push_back({QStringLiteral("RET_BAR"), QStringLiteral("Rettifica Giacenza"),
                            QStringLiteral("Rettifica Giacenza"),
                            [](framework::WindowRecord &record) { RET_GIA(record); }});
    spec.rightClickMenu = false;
    spec.caption = QStringLiteral("VERIFICA MAGAZZINO ARTICOLI");
    spec.keys = XRET_KEY;
    spec.doubleClick = [](framework::WindowRecord &record) { RET_GIA(record); };
    framework::ListWindow::open(spec);
    return true;
}

bool XRET_KEY(framework::WindowRecord &record, int key)
{
    if (key == gui::vk::Return) {
        RET_GIA(record);
    } else if (key == gui::vk::F1 + 7) {
        framework::callSearch(record, 0);
    } else if (key == gui::vk::Space) {
        framework::switchOrder(record);
    } else if (gui::isLetterOrDigitKey(key)) {
        framework::callSearch(record, key);
    } else {
        return false;
    }
    return true;
}

bool RET_GIA(framework::WindowRecord &record)
{
    table::WorkArea *area = record.area();
    // There is nothing to adjust without an area, at the end of the table, or when the current
    // record cannot be read again. The reread makes the on-hand figures those of the moment the
    // dialog opens.
    if (!area || area->eof() || !framework::readCurrentAgain(record))
        return false;
    // The figures of the record as it is now: what the count is compared with.
    StockCount count;
    count.code = area->value(u"CODART").text();
    count.description = area->value(u"DESART").text();
    count.onHandQuantity = masterdata::quantityOnHand(*area);
    count.onHandPackages = masterdata::packagesOnHand(*area);
    // The counted figures start equal to the on-hand ones. Pressing RETTIFICA without editing
    // gives two zero differences and writes no row.
    count.countedQuantity = count.onHandQuantity;
    count.countedPackages = count.onHandPackages;

    gui::Dialog dialog(record.window, gui::FontRegistry::shared(gui::SharedFont::Say));
    dialog.setWindowTitle(QStringLiteral("Rettifica Giacenze Articolo"));
    dialog.setWindowIcon(gui::ResourceRegistry::icon(record.names.icon));
    // The buffers hold the four descriptive values for the display-only rows. The figures are
    // bound to `count` further down instead.
    framework::EditBuffers buffers;
    buffers.set(QStringLiteral("ACODART"), area->value(u"CODART"));
    buffers.set(QStringLiteral("ADESART"), area->value(u"DESART"));
    buffers.set(QStringLiteral("AUM"), area->value(u"UM"));
    buffers.set(QStringLiteral("AQTCF"), area->value(u"QTCF"));
    const QFont labelFont = gui::FontRegistry::shared(gui::SharedFont::Say);
    const QFont fieldFont = gui::FontRegistry::shared(gui::SharedFont::Get);
    gui::FormRows form(dialog, nullptr, labelFont, fieldFont);
    const QStringList labels = {QStringLiteral("CODICE"), QStringLiteral("DESCRIZIONE"),
                                QStringLiteral("UNITA' DI MISURA"),
                                QStringLiteral("QT. x CONFEZIONE")};
    form.setLabelColumn(labels, 75, 1);
    // Adds a display-only field at a form row, backed by one of the buffers, with the given
    // picture and width.
    auto display = [&](double row, const QString &label, const QString &buffer,
                       const QString &picture, double pixels) {
        auto *field = new gui::EditField(buffers.ref(buffer), picture);
        field->setDisplayOnly(true);
        form.addRow(row, label, field, pixels);
        return field;
    };
    display(1, labels[0], QStringLiteral("ACODART"), QString(), 90);
    display(2, labels[1], QStringLiteral("ADESART"), QString(), 250);
    display(3, labels[2], QStringLiteral("AUM"), QString(), 20);
    display(4, labels[3], QStringLiteral("AQTCF"), QStringLiteral("@E 999.999"), 40);

    // The spaces in the group box title place the QUANTITA' and COLLI headings over the two field
    // columns added below.
    auto *box = dialog.add(
        new gui::GroupBox(QStringLiteral("Giacenza               QUANTITA'               COLLI")),
        5.3, 1, 100, 40);
    box->setFont(labelFont);
    box->setAccessibleName(QStringLiteral("Giacenza"));
    auto *onHandLabel = new gui::Say(QStringLiteral("GIACENZA"));
    onHandLabel->setFont(labelFont);
    onHandLabel->setColours(kDarkBlue);
    dialog.add(onHandLabel, gui::SAY_R(1), 1, 60, 10, box);
    // Each field reads and writes a double inside `count` through the two lambdas, so whatever is
    // typed lands directly in `count`. This relies on `count` outliving dialog.exec(). Figures
    // that are not editable become display-only and dark blue.
    auto figureField = [&](double *value, const QString &picture, bool editable,
                           const QString &name) {
        auto *field = new gui::EditField(gui::ValueRef{[value] { return xbase::Value(*value); },
                                                       [value](const xbase::Value &v) {
                                                           *value = v.number();
                                                       }},
                                         picture);
        field->setFont(fieldFont);
        field->setAccessibleName(name);
        if (!editable) {
            field->setDisplayOnly(true);
            field->setColours(kDarkBlue, QColor());
        }
        return field;
    };
    gui::EditField *quantityNow =
        figureField(&count.onHandQuantity, PC_QTA(), false, QStringLiteral("Giacenza quantità"));
    gui::EditField *packagesNow =
        figureField(&count.onHandPackages, PC_COL(), false, QStringLiteral("Giacenza colli"));
    gui::EditField *quantityCounted =
        figureField(&count.countedQuantity, PC_QTA(), true, QStringLiteral("Quantità contata"));
    gui::EditField *packagesCounted =
        figureField(&count.countedPackages, PC_COL(), true, QStringLiteral("Colli contati"));
    // Row 1 holds the on-hand figures and row 2 the counted ones; column 7 is quantity and column
    // 14 packages.
    dialog.add(quantityNow, gui::GET_R(1), 7, 70, 12, box);
    dialog.add(packagesNow, gui::GET_R(1), 14, 55, 12, box);
    dialog.add(quantityCounted, gui::GET_R(2), 7, 70, 12, box);
    dialog.add(packagesCounted, gui::GET_R(2), 14, 55, 12, box);
    // The box grows to fit its children, adding the left margin on the right and half of it at the
    // bottom.
    const QRect content = box->childrenRect();
    box->resize(content.right() + content.left(), content.bottom() + content.left() / 2);

    // The button row sits 0.8 rows below the box, with the box height converted to rows. For
    // example, an 80 px box with 20 px rows gives 5.3 + 4 + 0.8 = 10.1.
    const double buttonRow = 5.3 + box->height() / dialog.units().rowPixels() + 0.8;
    bool adjust = false;
    const QFont buttonFont = gui::FontRegistry::shared(gui::SharedFont::Button);
    // It writes the adjustment: pressed only by itself, never by an Enter in a field.
    QPushButton *apply =
        dialog.addButton(QStringLiteral("&RETTIFICA"), buttonRow, 1, 60, 18, [&dialog, &adjust] {
            // ESCI also closes the dialog as accepted, so this flag is the only thing that tells
            // RETTIFICA from leaving.
            adjust = true;
            dialog.closeAccepted();
        });
    apply->setFont(buttonFont);
    QPushButton *leave = dialog.addButton(QStringLiteral("&ESCI"), buttonRow, 10, 60, 18,
                                          [&dialog] { dialog.closeAccepted(); }, false, true);
    leave->setFont(buttonFont);
    dialog.add(new gui::Bitmap(QStringLiteral("RET_GET"), dialog.units().size(28, 28)),
               buttonRow - 0.2, 22, 28, 28);
    const QRect all = dialog.childrenRect();
    // The dialog is fixed to the size of its children plus a 16 px margin.
    dialog.setFixedSize(all.right() + 16, all.bottom() + 16);
    dialog.centreOnScreen();
    quantityCounted->setFocus();
    dialog.exec();
    // The write happens after the dialog has closed, with `count` as the fields left it.
    if (adjust)
        RET_REG(record, count);
    return true;
}

int RET_REG(framework::WindowRecord &record, const StockCount &count)
{
    QWidget *parent = record.window;
    QStringList behind;
    int written = 0;
    bool failed = false;
    // The packages difference is used unrounded and goes first. It is written whenever counted and
    // on-hand packages differ at all.
    const double packages = count.countedPackages - count.onHandPackages;
    if (packages != 0) {
        if (writeAdjustment(count, packages, true, behind))
            ++written;
        else
            failed = true;
    }
    // Rounding to two decimals stops float residue from producing a tiny row. For example, 10.30
    // counted against an on-hand value computed as 10.2999999 rounds to 0, so no quantity row is
    // written.
    const double quantity = xbase::round(count.countedQuantity - count.onHandQuantity, 2);
    // After a failed packages row, no quantity row is attempted.
    if (!failed && quantity != 0) {
        if (writeAdjustment(count, quantity, false, behind))
            ++written;
        else
            failed = true;
    }
    // The grid is refreshed in every case, even when no row was written.
    if (record.grid)
        record.grid->refresh();
    // The messages can stack. For example, a packages row written followed by a failed quantity
    // row shows the stop message and then "Giacenze aggiornate !", because `written` is 1.
    if (failed)
        gui::msgStop(QStringLiteral("Archivio Rettifiche occupato o non scrivibile: rettifica "
                                    "non completata !"),
                     QStringLiteral("Verifica Magazzino"), parent);
    if (!behind.isEmpty())
        gui::msgAlert(stockNotUpdatedMessage(behind), QStringLiteral("Verifica Magazzino"), parent);
    if (written > 0)
        gui::msgInfo(QStringLiteral("Giacenze aggiornate !"), QStringLiteral("Verifica Magazzino"),
                     parent);
    // 0, 1 or 2: one per row stored, whether or not AGG_ART moved the stock for it.
    return written;
}

} // namespace warehouse
