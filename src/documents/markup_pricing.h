#pragma once

#include "documents/calc_iva.h"
#include "documents/document_kind.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace framework {
class EditBuffers;
}

// Pricing from cost with a mark-up, and the totals of the documents priced that way (job cards
// and quotes). Money is in cents: every figure is rounded once, where the rule rounds it, and
// the sums are exact.
namespace documents {

using Cents = std::int64_t;

// An amount already to the cent (or rounded to it) as cents, and back.
Cents toCents(double amount);
double fromCents(Cents cents);

// The mark-up is a share of the selling price, not an addition to the cost: 25 on 10,00 gives
// 13,33. price = ROUND(cost × 100 ÷ (100 − markUp), 2); a mark-up of 100 divides by zero,
// which gives 0 (cards stored with it still open).
Cents markupPrice(double cost, double markUp);
// ROUND(quantity × price, 2).
Cents lineAmount(double quantity, double price);

// The mark-up a user may give a card or a quote: a whole number from 0 to 99.
inline constexpr int kHighestMarkup = 99;
bool isAcceptedMarkup(double markUp);

// Which lines the re-pricing touches. Job cards: the non-labour lines with a cost above 0 (a
// cost of 0 freezes a price typed by hand). Quotes: every non-labour line, whatever its cost.
enum class RepriceScope {
    CostedLines,
    AllButLabour,
};

bool followsMarkup(const LineRow &row, RepriceScope scope);

// Re-prices the rows in place: price and amount of every row in scope.
void applyMarkup(std::vector<LineRow> &rows, double markUp, RepriceScope scope);

// The cost a row keeps when a price is typed into it: the same price keeps the cost (the line
// stays under the mark-up), another sets it to 0 so that the typed price stands.
double costAfterTypedPrice(const LineRow &row, double typedPrice);

struct MarkupTotals
{
    VatTotals vatSlots;     // the four VAT slots, and whether a fifth code found none
    Cents materials = 0;    // ATOTIMP: the slots' taxable amounts less the labour
    Cents labour = 0;       // ATOTMAN: labour lines whose amount is in a slot
    Cents vat = 0;          // ATOTIVA
    Cents total = 0;        // ATOTFAT = materials + labour + vat
    Cents markupAmount = 0; // AIMPRIC: Σ ROUND(quantity × (price − cost), 2) over every line
};

// The totals of the rows on the engine's bucket rule. Labour counts as labour only when its
// amount is in a VAT slot, so the materials total never goes below what the slots hold.
MarkupTotals markupTotals(std::span<const LineRow> rows, const VatRateLookup &rateOf);

// "R 25 % = € 69,99": the mark-up and the mark-up amount as the card shows them.
QString markupLabel(double markUp, Cents markupAmount);

// `LCALC_IVA`: the totals into the slots' buffers, ATOTIMP, ATOTMAN, ATOTIVA, ATOTFAT and
// AIMPRIC; the mark-up label from ARICPER when showLabel, else empty.
MarkupTotals LCALC_IVA(std::span<const LineRow> rows, const VatRateLookup &rateOf,
                       framework::EditBuffers &buffers, bool showLabel, QString &label);

} // namespace documents
