/*
 * Runs a side's card selection: a period dialog whose choice list holds every heading read in
 * description order, then the card of the chosen heading over that period. The choice is kept as a
 * 1-based position in the list, and the confirm button refuses the starting 0 with the side's
 * warning.
 */
#include "costs/cards.h"

#include "costs/ledger_side.h"
#include "costs/movements.h"
#include "costs/totals.h"
#include "platform/gui/message_box.h"
#include "framework/period.h"
#include "framework/program.h"

#include <vector>

namespace costs {

namespace {

constexpr int kDescriptionOrder = 2;

} // namespace

bool selectCard(const LedgerSide &side)
{
    framework::Period period = framework::Period::startingToday();
    framework::PeriodDialog dialog(side.cardDialogTitle, side.icon(), period);
    const std::vector<Heading> headings = readHeadings(side, kDescriptionOrder);
    QStringList names;
    for (const Heading &heading : headings)
        names << heading.name;
    // Starts at 0, which means no heading is picked; the list sets it to the picked row's 1-based
    // position.
    xbase::Value chosen(0);
    const double below = dialog.addChoiceList(dialog.ownRow(), side.cardGroup, names, chosen,
                                              QStringLiteral("headingList"));
    dialog.addButtons(below, side.bitmap(), [&] {
        if (chosen.number() < 1) {
            gui::msgAlert(side.cardNoHeading, framework::program().PRG_TIT, &dialog);
            return false;
        }
        return true;
    });
    dialog.exec();
    // A cancelled dialog opens nothing, yet still reports true, like the confirmed path.
    if (!dialog.confirmed())
        return true;
    // The names were pushed in the order of headings, so position 3 maps to headings[2].
    const Heading &heading = headings[std::size_t(chosen.number()) - 1];
    openCard(side, heading.code, heading.name, period);
    return true;
}

} // namespace costs
