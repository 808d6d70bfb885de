/*
 * Does the cent arithmetic of the mark-up documents: prices from cost and mark-up, line amounts,
 * and totals split into materials, labour and VAT. Amounts are carried as integer cents and
 * converted to doubles only when stored, so sums do not drift. applyMarkup rewrites the rows that
 * follow the mark-up. markupTotals buckets rows by VAT code, and LCALC_IVA writes the totals and
 * the label into the edit buffers.
 */
#include "documents/markup_pricing.h"

#include "framework/edit_buffers.h"
#include "framework/program.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"

#include <cmath>

namespace documents {

Cents toCents(double amount)
{
    // Rounds to two decimals before scaling, so llround only absorbs the binary error of the
    // multiplication.
    return std::llround(xbase::round(amount, 2) * 100.0);
}

double fromCents(Cents cents)
{
    return double(cents) / 100.0;
}

// The mark-up is a share of the selling price, not of the cost: cost 60 at 40 gives 60×100/60 =
// 100,00.
Cents markupPrice(double cost, double markUp)
{
    return toCents(xbase::divide(cost * 100.0, 100.0 - markUp));
}

Cents lineAmount(double quantity, double price)
{
    return toCents(quantity * price);
}

// Whole numbers from 0 to kHighestMarkup only: 12.5 and -1 are refused.
bool isAcceptedMarkup(double markUp)
{
    return markUp >= 0 && markUp <= kHighestMarkup && markUp == std::floor(markUp);
}

// Labour lines never follow the mark-up. AllButLabour takes every other line; CostedLines takes
// only those with a cost above zero.
bool followsMarkup(const LineRow &row, RepriceScope scope)
{
    if (row.labour)
        return false;
    return scope == RepriceScope::AllButLabour || row.cost > 0;
}

// The amount is computed from the already rounded price: quantity 3, cost 10 and mark-up 20 give
// price 12,50 and amount 37,50.
void applyMarkup(std::vector<LineRow> &rows, double markUp, RepriceScope scope)
{
    for (LineRow &row : rows) {
        if (!followsMarkup(row, scope))
            continue;
        row.price = fromCents(markupPrice(row.cost, markUp));
        row.amount = fromCents(lineAmount(row.quantity, row.price));
    }
}

// A typed price equal to the current one to the cent keeps the cost. Any other price sets the cost
// to 0, so under CostedLines the line stops following the mark-up.
double costAfterTypedPrice(const LineRow &row, double typedPrice)
{
    return toCents(typedPrice) == toCents(row.price) ? row.cost : 0.0;
}

MarkupTotals markupTotals(std::span<const LineRow> rows, const VatRateLookup &rateOf)
{
    MarkupTotals result;
    VatBucketRule rule(rateOf);
    for (const LineRow &row : rows) {
        // Each amount enters its VAT bucket rounded to cents. The mark-up earned is quantity times
        // price minus cost, rounded per row.
        rule.add(row.vatCode, fromCents(toCents(row.amount)));
        result.markupAmount += toCents(row.quantity * (row.price - row.cost));
    }
    result.vatSlots = rule.totals();

    Cents taxable = 0;
    for (const VatBucket &slot : result.vatSlots.buckets) {
        taxable += toCents(slot.taxable);
        result.vat += toCents(slot.vat);
    }
    // Labour outside every slot (no VAT code, or a fifth one) is in no total at all.
    for (const LineRow &row : rows) {
        if (!row.labour || row.vatCode == 0)
            continue;
        for (const VatBucket &slot : result.vatSlots.buckets) {
            if (slot.code == row.vatCode) {
                result.labour += toCents(row.amount);
                break;
            }
        }
    }
    // Materials are the bucketed taxable less labour: 100,00 taxable, of which 30,00 is labour,
    // plus 22,00 VAT gives materials 70,00, labour 30,00 and total 122,00.
    result.materials = taxable - result.labour;
    result.total = result.materials + result.labour + result.vat;
    return result;
}

QString markupLabel(double markUp, Cents markupAmount)
{
    // Uses the program's amount picture PC_IMP when it is set, else the default picture.
    const QString amountPicture = framework::program().PC_IMP.isEmpty()
                                      ? QStringLiteral("@E 999,999,999.99")
                                      : framework::program().PC_IMP;
    return QStringLiteral("R ") +
           xbase::Picture(u"@E 9999 %").format(xbase::Value(markUp)).trimmed() +
           QStringLiteral(" = € ") +
           xbase::Picture(amountPicture).format(xbase::Value(fromCents(markupAmount))).trimmed();
}

MarkupTotals LCALC_IVA(std::span<const LineRow> rows, const VatRateLookup &rateOf,
                       framework::EditBuffers &buffers, bool showLabel, QString &label)
{
    const MarkupTotals totals = markupTotals(rows, rateOf);
    // ATOTIMP receives materials only and labour goes to ATOTMAN; label is emptied when showLabel
    // is false.
    storeBuckets(totals.vatSlots, buffers);
    buffers.set(QStringLiteral("ATOTIMP"), xbase::Value(fromCents(totals.materials)));
    buffers.set(QStringLiteral("ATOTMAN"), xbase::Value(fromCents(totals.labour)));
    buffers.set(QStringLiteral("ATOTIVA"), xbase::Value(fromCents(totals.vat)));
    buffers.set(QStringLiteral("ATOTFAT"), xbase::Value(fromCents(totals.total)));
    buffers.set(QStringLiteral("AIMPRIC"), xbase::Value(fromCents(totals.markupAmount)));
    label = showLabel ? markupLabel(buffers.value(QStringLiteral("ARICPER")).number(),
                                    totals.markupAmount)
                      : QString();
    return totals;
}

} // namespace documents
