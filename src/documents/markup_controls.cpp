/*
 * Wires the mark-up controls into a document dialog and provides the small one-value dialog they
 * use. attachMarkup adds the label and hooks the line grid so each key ends in a re-price or a
 * totals refresh. In an editable dialog it also adds F5, Backspace and the RICALCOLO button. Each
 * path ends in showTotals, which updates the dialog's totals, the label and the grid; only
 * repriceDocument first rewrites prices from ARICPER. The closures hold a reference to the dialog
 * and a copy of the controls.
 */
#include "documents/markup_controls.h"

#include "documents/document_dialog.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/grid.h"
#include "platform/gui/layout.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/gui/virtual_key.h"
#include "platform/xbase/value.h"
#include "framework/line_grid.h"
#include "framework/program.h"

#include <QLabel>

namespace documents {

namespace {

const QString kLabelName = QStringLiteral("markupLabel");
const QColor kGreen{0, 128, 0};
const QColor kNavy{0, 0, 128};

// Finds the label by object name, so a dialog without attachMarkup is left alone. The label is
// blanked when showLabel returns false; otherwise it shows ARICPER and the mark-up amount
// recomputed from the rows with VAT-table rates.
void setLabel(DocumentDialog &dialog, const MarkupControls &controls)
{
    auto *label = dialog.findChild<QLabel *>(kLabelName);
    if (!label)
        return;
    if (controls.showLabel && !controls.showLabel()) {
        label->clear();
        return;
    }
    const MarkupTotals totals = markupTotals(dialog.rows(), vatTableRate);
    label->setText(markupLabel(dialog.buffers().value(QStringLiteral("ARICPER")).number(),
                               totals.markupAmount));
}

// The totals (and the label) after a change that is not a re-pricing.
void showTotals(DocumentDialog &dialog, const MarkupControls &controls)
{
    dialog.computeTotals();
    setLabel(dialog, controls);
    dialog.lineGrid().refresh();
}

// A fraction, a negative or a value above kHighestMarkup gets a stop box. Returning false keeps
// the value dialog open.
bool acceptedMarkup(const xbase::Value &value, QWidget *parent)
{
    if (isAcceptedMarkup(value.number()))
        return true;
    gui::msgStop(QStringLiteral("Il rincaro deve essere un numero intero da 0 a %1.")
                     .arg(kHighestMarkup),
                 framework::program().PRG_TIT, parent);
    return false;
}

void askRowCost(DocumentDialog &dialog, const MarkupControls &controls, int at)
{
    // row is out of range when the grid has no current line; nothing is asked then.
    if (at < 0 || at >= int(dialog.rows().size()))
        return;
    LineRow &row = dialog.rows()[std::size_t(at)];
    xbase::Value cost(row.cost);
    // A cancelled dialog changes neither the cost nor the prices.
    if (!askValue(QStringLiteral("Modifica Prezzo di Costo"), QStringLiteral("COSTO €"),
                  QStringLiteral("@E 999,999.99"), cost, QStringLiteral("MUR_GET"), &dialog))
        return;
    row.cost = cost.number();
    repriceDocument(dialog, controls);
}

void askMarkup(DocumentDialog &dialog, const MarkupControls &controls)
{
    // Starts from the current ARICPER. Only a confirmed, accepted value is stored back before
    // re-pricing.
    xbase::Value markUp(dialog.buffers().value(QStringLiteral("ARICPER")).number());
    if (!askValue(controls.markupTitle, QStringLiteral("Rincaro % "), QStringLiteral("9999"),
                  markUp, QStringLiteral("MUR_GET"), &dialog, acceptedMarkup))
        return;
    dialog.buffers().set(QStringLiteral("ARICPER"), xbase::Value(markUp.number()));
    repriceDocument(dialog, controls);
}

} // namespace

void repriceDocument(DocumentDialog &dialog, const MarkupControls &controls)
{
    // Prices are rewritten only in an editable dialog. Otherwise the stored prices stay and only
    // the totals, label and grid refresh.
    if (dialog.editable())
        applyMarkup(dialog.rows(), dialog.buffers().value(QStringLiteral("ARICPER")).number(),
                    controls.scope);
    showTotals(dialog, controls);
}

void attachMarkup(DocumentDialog &dialog, const MarkupControls &controls)
{
    auto *label = new gui::Say(QString());
    label->setObjectName(kLabelName);
    label->setAccessibleName(QStringLiteral("Rincaro"));
    label->setFont(gui::FontRegistry::font(QStringLiteral("Arial"), 18, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kGreen);
    label->setPalette(palette);
    dialog.add(label, gui::SAY_R(DocumentDialog::footerLine() + 1.6), 0.5, 230, 12);

    framework::LineGrid &lines = dialog.lineGrid();
    // Runs around each grid key: repriceAroundKeys chooses a full re-price, otherwise only the
    // totals, label and grid are refreshed.
    lines.setAroundKey([&dialog, controls] {
        if (controls.repriceAroundKeys)
            repriceDocument(dialog, controls);
        else
            showTotals(dialog, controls);
    });
    if (dialog.editable()) {
        lines.setExtraKeys([&dialog, controls](int key, int row) {
            // Returning true tells the grid the key is consumed. Backspace is consumed even
            // without a cost dialog; every other key returns false to the grid's own handling.
            if (key == gui::vk::F1 + 4) { // F5
                repriceDocument(dialog, controls);
                return true;
            }
            if (key == gui::vk::Back) {
                if (controls.costDialog)
                    askRowCost(dialog, controls, row);
                return true;
            }
            return false;
        });
        dialog.addActionButton(QStringLiteral("RICALCOLO"),
                               [&dialog, controls] { askMarkup(dialog, controls); });
    }
    // Fills the totals and label once at opening. In a non-editable dialog this only shows the
    // stored figures.
    repriceDocument(dialog, controls);
}

bool askValue(const QString &title, const QString &label, const QString &picture,
              xbase::Value &value, const QString &bitmap, QWidget *parent,
              const std::function<bool(const xbase::Value &, QWidget *dialog)> &accept)
{
    gui::Dialog dialog(parent, gui::FontRegistry::font(QStringLiteral("Arial"), 20));
    dialog.setWindowTitle(title);
    dialog.setTextExtent(10, 20, 18, 55);
    dialog.add(new gui::Say(label), 1.7, 7, 90, 10);
    // The field edits a copy, so value changes only on confirmation.
    xbase::Value typed = value;
    // A text value limits the field to its current length; other values pass -1.
    auto *field = new gui::EditField(gui::ValueRef::of(typed), picture, nullptr,
                                     typed.isText() ? int(typed.text().size()) : -1);
    field->setObjectName(QStringLiteral("valueField"));
    field->setAccessibleName(label.trimmed());
    dialog.add(field, 1.6, 16, 90, 12);
    if (!bitmap.isEmpty())
        dialog.add(new gui::Bitmap(bitmap, QSize(48, 48)), 1, 1, 48, 48);
    bool confirmed = false;
    dialog.setButtonFont(gui::FontRegistry::font(QStringLiteral("Arial"), 16));
    dialog.addButton(
        QStringLiteral("&CONFERMA"), 3.2, 7, 45, 14,
        [&] {
            // A refused value keeps the dialog open for another try.
            if (accept && !accept(typed, &dialog))
                return;
            confirmed = true;
            dialog.closeAccepted();
        },
        true);
    dialog.addButton(
        QStringLiteral("&ANNULLA"), 3.2, 18, 45, 14, [&] { dialog.reject(); }, false, true);
    dialog.exec();
    // confirmed is set only by the confirm button after accept passes. ANNULLA or closing the
    // window leaves value as it was.
    if (confirmed)
        value = typed;
    return confirmed;
}

} // namespace documents
