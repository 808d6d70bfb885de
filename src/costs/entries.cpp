/*
 * Declares both sides' heading and movement functions to the framework, then registers each menu
 * key with the call that opens its window or dialog. The declarations run first, so a window
 * opened from the menu finds its prefix's functions in place.
 */
#include "costs/entries.h"

#include "costs/balance.h"
#include "costs/cards.h"
#include "costs/headings.h"
#include "costs/ledger_side.h"
#include "costs/movements.h"
#include "costs/summary.h"
#include "framework/entry_registry.h"

namespace costs {

void registerEntries()
{
    // Costs first, then revenues; each side declares its headings before its movements.
    for (const LedgerSide *side : {&costSide(), &revenueSide()}) {
        declareHeadings(*side);
        declareMovements(*side);
    }
    // Each entry pairs a menu key with a call whose result, where there is one, is dropped.
    const struct
    {
        const char *key;
        std::function<void()> entry;
    } entries[] = {
        {"COS_BRW", [] { openHeadings(costSide()); }},
        {"RIC_BRW", [] { openHeadings(revenueSide()); }},
        {"MCOS_BRW", [] { openMovements(costSide()); }},
        {"MRIC_BRW", [] { openMovements(revenueSide()); }},
        {"SCOS_BRW", [] { selectCard(costSide()); }},
        {"SRIC_BRW", [] { selectCard(revenueSide()); }},
        {"RIE_COS", [] { selectSummary(costSide()); }},
        {"RIE_RIC", [] { selectSummary(revenueSide()); }},
        {"BILA_BRW", [] { selectBalance(); }},
    };
    // Keys are plain ASCII, so they are read as Latin-1.
    for (const auto &entry : entries)
        framework::registerEntry(QString::fromLatin1(entry.key), entry.entry);
}

} // namespace costs
