/*
 * Shows a party's open items in a modal grid and, for the row dialogs, copies a picked item's
 * reference into the edit buffers. pickOpenItem and showPartyOpenItems load the items with
 * partyOpenItems, tell the user when there are none, and pass the list to showOpenItems. Its
 * columns read the item under the grid's current row through lambdas. Both entry points return
 * true whether the ledger opened, the list was empty or nothing was picked.
 */
#include "accounts/open_items_list.h"

#include "accounts/ledger_book.h"
#include "platform/gui/array_source.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/list_dialog.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "framework/edit_buffers.h"

namespace accounts {

namespace {

const QString kCaption = QStringLiteral("Partite Aperte");

// A book may supply its own document text; otherwise INF_PAP is used.
QString documentText(const LedgerBook &book, const std::vector<OpenItem> &items, std::size_t index)
{
    return book.openItemsText ? book.openItemsText(items, index) : INF_PAP(items, index);
}

// Tolerates null because any of the ReferenceFields may be missing.
void refresh(gui::EditField *field)
{
    if (field)
        field->refresh();
}

QString partyBuffer(const LedgerBook &book)
{
    return framework::EditBuffers::nameFor(book.partyNameField);
}

} // namespace

QString amountText(double amount)
{
    return xbase::Picture(kAmountPicture).format(xbase::Value(amount));
}

std::optional<std::size_t> showOpenItems(const LedgerBook &book, const QString &name,
                                         const std::vector<OpenItem> &items, QWidget *parent)
{
    // The source and the column lambdas hold items by reference, so the list must live until the
    // dialog closes, as it does here.
    gui::ArraySource source([&items] { return int(items.size()); });
    // A negative current row (none selected) is read as row 0; both callers pass only non-empty
    // lists.
    auto row = [&source] { return std::size_t(std::max(0, source.row())); };
    // Builds one column getter per amount member through a pointer-to-member, trimmed and followed
    // by two blanks like the balance column.
    auto money = [&items, row](Cents OpenItem::*amount) {
        return [&items, row, amount] {
            return amountText(fromCents(items[row()].*amount)).trimmed() + QStringLiteral("  ");
        };
    };
    std::vector<gui::GridColumn> columns;
    columns.push_back({QStringLiteral("Documenti"),
                       [&book, &items, row] { return documentText(book, items, row()); },
                       book.openItemsWidths[0]});
    columns.push_back(
        {book.openItemsCreditHeader, money(&OpenItem::credit), book.openItemsWidths[1], true});
    columns.push_back(
        {QStringLiteral("Acconto"), money(&OpenItem::paid), book.openItemsWidths[2], true});
    columns.push_back({QStringLiteral("SALDO"),
                       [&items, row] {
                           return amountText(fromCents(items[row()].balance())).trimmed() +
                                  QStringLiteral("  ");
                       },
                       book.openItemsWidths[3], true});
    gui::ListDialog list(parent, QStringLiteral("Partite Aperte - ") + name.trimmed(),
                         QSize(740, 400), source, std::move(columns),
                         gui::FontRegistry::font(QStringLiteral("Arial"), 20));
    list.setWindowIcon(gui::ResourceRegistry::icon(QStringLiteral("ART_ICO")));
    if (!list.ask())
        return std::nullopt;
    // The row current when the list was accepted is the picked index.
    return row();
}

bool pickOpenItem(const LedgerBook &book, framework::EditBuffers &buffers, const QString &codeText,
                  const ReferenceFields &fields, QWidget *parent)
{
    const double code = xbase::val(codeText);
    const QString name = buffers.value(partyBuffer(book)).text();
    const std::optional<std::vector<OpenItem>> items = partyOpenItems(book, code);
    // When the ledger could not be opened, nothing is shown or changed.
    if (!items)
        return true;
    if (items->empty()) {
        gui::msgInfo(QStringLiteral("Nessuna Partita Aperte !"), kCaption, parent);
        return true;
    }
    const std::optional<std::size_t> picked = showOpenItems(book, name, *items, parent);
    if (!picked)
        return true;
    const OpenItem &item = (*items)[*picked];
    buffers.set(QStringLiteral("ADOCTIPO"), xbase::Value(item.type));
    buffers.set(QStringLiteral("ADOCNUM"), xbase::Value(item.number));
    buffers.set(QStringLiteral("ADOCLET"), xbase::Value(item.letter));
    buffers.set(QStringLiteral("ADOCDEL"), xbase::Value(item.date));
    const QString amount = framework::EditBuffers::nameFor(book.amountField);
    // The amount counts as empty only when it rounds to 0 cents, e.g. 0.004; a typed amount is
    // never overwritten.
    if (toCents(buffers.value(amount).number()) == 0)
        buffers.set(amount, xbase::Value(fromCents(item.balance())));
    // Refreshing makes the fields show the values just written into their buffers.
    for (gui::EditField *field : {fields.type, fields.number, fields.letter, fields.date,
                                  fields.amount})
        refresh(field);
    return true;
}

bool showPartyOpenItems(const LedgerBook &book, double code, const QString &name, QWidget *parent)
{
    const std::optional<std::vector<OpenItem>> items = partyOpenItems(book, code);
    if (!items)
        return true;
    if (items->empty()) {
        gui::msgInfo(QStringLiteral("Nessuna Partita Aperta !\r") + name.trimmed(), kCaption,
                     parent);
        return true;
    }
    showOpenItems(book, name, *items, parent);
    return true;
}

} // namespace accounts
