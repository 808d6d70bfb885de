#pragma once

#include "accounts/open_items.h"

#include <QString>

#include <optional>

class QWidget;

namespace gui {
class EditField;
}
namespace framework {
class EditBuffers;
}

namespace accounts {

struct LedgerBook;

// The amounts as every ledger window shows them.
inline constexpr char16_t kAmountPicture[] = u"@E 999,999,999.99";
QString amountText(double amount);

// The modal list of a party's open items, "Partite Aperte - " + name, every item listed.
// The index of the item picked with Enter or a double click; none when closed otherwise.
std::optional<std::size_t> showOpenItems(const LedgerBook &book, const QString &name,
                                         const std::vector<OpenItem> &items,
                                         QWidget *parent = nullptr);

// The row dialog's fields a pick fills (all bound to its buffers ADOCTIPO, ADOCNUM, ADOCLET,
// ADOCDEL and the amount's AINCASSO or APAGATO); any may be missing.
struct ReferenceFields
{
    gui::EditField *type = nullptr;
    gui::EditField *number = nullptr;
    gui::EditField *letter = nullptr;
    gui::EditField *date = nullptr;
    gui::EditField *amount = nullptr;
};

// `SRC_PAP`, `FSRC_PAP`: the open items of the party in the buffers (its code read from the
// code field's text, its name from the name buffer). A pick writes the item's type, number,
// letter and date into the buffers, and its balance into the amount only when that holds 0.
// True.
bool pickOpenItem(const LedgerBook &book, framework::EditBuffers &buffers, const QString &codeText,
                  const ReferenceFields &fields, QWidget *parent = nullptr);

// `CLI_PAPE`, `FOR_PAPE`: the open items of a party, only to look at. True.
bool showPartyOpenItems(const LedgerBook &book, double code, const QString &name,
                        QWidget *parent = nullptr);

} // namespace accounts
