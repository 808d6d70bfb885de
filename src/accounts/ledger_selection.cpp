/*
 * Runs a ledger's two period dialogs: the card's, which also asks for a party from a list of
 * names, and the summary's. Each builds a PeriodDialog over a Period starting today and runs it.
 * Only on confirmation does it pass that period on, to openCard or to printSummary. Both functions
 * return true whether or not the dialog was confirmed.
 */
#include "accounts/ledger_selection.h"

#include "accounts/ledger_book.h"
#include "accounts/ledger_summary.h"
#include "accounts/ledger_windows.h"
#include "masterdata/party_register.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/group_box.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "framework/period.h"
#include "framework/program.h"
#include "framework/zefofw.h"

#include <vector>

namespace accounts {

namespace {

constexpr int kNameOrder = 2;

// Every party of the register in name order.
std::vector<PartyChoice> partiesByName(const masterdata::PartyRegister &parties)
{
    // If the register cannot be opened, the list stays empty: the dialog then shows no names, and
    // its confirm check refuses every attempt.
    std::vector<PartyChoice> list;
    const framework::OpenTable table = framework::APRI_DB(parties.names.table);
    if (!table)
        return list;
    table::WorkArea &area = table.area();
    // The list's positions become the choice numbers read back in selectCard, so this order fixes
    // which party each number stands for.
    area.setOrder(kNameOrder);
    const int code = area.fieldIndex(parties.names.codeField);
    const int name = area.fieldIndex(parties.nameField);
    for (area.goTop(); !area.eof(); area.skip())
        list.push_back({area.value(code).number(), area.value(name).text().trimmed()});
    return list;
}

} // namespace

bool selectCard(const LedgerBook &book)
{
    const masterdata::PartyRegister &register_ = book.parties();
    // An empty cardDialogPrefix falls back to the register's own prefix, which is then joined to
    // "ICO" and "GET" for the dialog and its buttons.
    const QString prefix =
        book.cardDialogPrefix.isEmpty() ? register_.names.prefix : book.cardDialogPrefix;
    framework::Period period = framework::Period::startingToday();
    framework::PeriodDialog dialog(book.cardDialogTitle, prefix + QStringLiteral("ICO"), period);
    // A book's own cardChoices replaces the register walk. The vector is read again after exec,
    // when the chosen number is turned back into a party.
    const std::vector<PartyChoice> parties =
        book.cardChoices ? book.cardChoices() : partiesByName(register_);
    QStringList names;
    for (const PartyChoice &party : parties)
        names << party.name;
    // Holds the 1-based position picked in the list. It stays 0 when nothing is picked, and the
    // confirm handler refuses that case.
    xbase::Value chosen(0);
    const double below = dialog.addChoiceList(dialog.ownRow(), book.cardPartyGroup, names, chosen,
                                              QStringLiteral("partyList"));
    dialog.addButtons(below, prefix + QStringLiteral("GET"), [&] {
        if (chosen.number() < 1) {
            gui::msgAlert(book.cardNoParty, framework::program().PRG_TIT, &dialog);
            return false;
        }
        return true;
    });
    dialog.exec();
    if (!dialog.confirmed())
        return true;
    // Reached only after confirmation, which required chosen >= 1: choosing the third name reads
    // parties[2].
    const PartyChoice &party = parties[std::size_t(chosen.number()) - 1];
    openCard(book, party.code, party.name, period);
    return true;
}

bool selectSummary(const LedgerBook &book)
{
    framework::Period period = framework::Period::startingToday();
    framework::PeriodDialog dialog(book.summaryDialogTitle,
                                   book.summaryPrefix + QStringLiteral("ICO"), period);
    // With no choice list in this dialog, the buttons are placed just below its own row.
    dialog.addButtons(dialog.ownRow() + 0.3, book.summaryPrefix + QStringLiteral("GET"));
    dialog.exec();
    if (dialog.confirmed())
        printSummary(book, period);
    return true;
}

} // namespace accounts
