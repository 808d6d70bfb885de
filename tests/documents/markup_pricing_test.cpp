/*
 * Checks the mark-up arithmetic of documents: the price a cost gets at a mark-up, how applyMarkup
 * re-prices rows under each scope, when a typed price keeps a row's cost, which mark-ups are
 * accepted, and the totals, VAT slots, buffers and label that LCALC_IVA produces. Rows are built
 * by material and labour, which derive each amount from quantity and price, and go through
 * applyMarkup before LCALC_IVA. VAT rates come from a small fixed table through rateOf.
 */
#include "documents/markup_pricing.h"

#include "framework/edit_buffers.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using documents::Cents;
using documents::LineRow;
using documents::MarkupTotals;
using documents::RepriceScope;

namespace {

// The VAT table of the tests; 99 is not in it.
const std::map<int, double> kRates{{22, 22}, {10, 10}, {4, 4}, {5, 5}, {21, 21}};

// Any code not in kRates, such as 99 or 0, has rate 0, so its lines add no VAT.
double rateOf(int code)
{
    const auto it = kRates.find(code);
    return it == kRates.end() ? 0.0 : it->second;
}

const documents::VatRateLookup kRateOf = rateOf;

LineRow material(double quantity, double cost, int vatCode = 22, double price = 0)
{
    LineRow row;
    row.code = QStringLiteral("ART");
    row.description = QStringLiteral("Materiale");
    row.vatCode = vatCode;
    row.quantity = quantity;
    row.cost = cost;
    row.price = price;
    // The amount is worked in cents and turned back into currency, so a row starts with quantity
    // times its typed price to the cent.
    row.amount = documents::fromCents(documents::lineAmount(quantity, price));
    return row;
}

LineRow labour(double quantity, double price, int vatCode = 22, double cost = 0)
{
    // A labour row is a material row with the price and cost swapped in the argument order, then
    // flagged, so it takes the same amount rule.
    LineRow row = material(quantity, cost, vatCode, price);
    row.description = QStringLiteral("Manodopera");
    row.labour = true;
    return row;
}

struct PriceCase
{
    const char *name;
    double cost, markUp, quantity;
    Cents price, amount;
};

// The expected prices treat the mark-up as a share of the price, price = cost / (1 - markUp /
// 100): 10,00 at 25 gives 13,333, so 1333 cents, and 3 of them make 3999. At 150 the divisor is
// -0,5, so 10,00 gives -20,00, and at 12,5 it is 0,875, so 10,00 gives 11,43. The half-cent case
// is 1,5 x 0,33 = 0,495, which rounds to 50.
const PriceCase kPrices[] = {
    {"TwentyFiveOnTenIsAShareOfThePrice", 10.00, 25, 3, 1333, 3999},
    {"TwentyOnEight", 8.00, 20, 1, 1000, 1000},
    {"ZeroKeepsTheCostRoundedToTheCent", 7.125, 0, 2, 713, 1426},
    {"HundredDividesByZeroGivingZero", 10.00, 100, 4, 0, 0},
    {"HundredAndFiftyGivesANegativePrice", 10.00, 150, 1, -2000, -2000},
    {"FractionalMarkupPricesWithTheFraction", 10.00, 12.5, 1, 1143, 1143},
    {"HalfACentOfAmountRoundsUp", 0.33, 0, 1.5, 33, 50},
    {"FractionalQuantity", 3.00, 40, 2.5, 500, 1250},
};

class MarkupPrice : public testing::TestWithParam<PriceCase>
{
};

TEST_P(MarkupPrice, PriceAndAmountToTheCent)
{
    const PriceCase &c = GetParam();
    EXPECT_EQ(documents::markupPrice(c.cost, c.markUp), c.price);
    std::vector<LineRow> rows{material(c.quantity, c.cost)};
    // CostedLines re-prices this row because its cost is non-zero and it is not labour, so the
    // row's price must match markupPrice and its amount must follow.
    documents::applyMarkup(rows, c.markUp, RepriceScope::CostedLines);
    EXPECT_EQ(documents::toCents(rows[0].price), c.price);
    EXPECT_EQ(documents::toCents(rows[0].amount), c.amount);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkupPrice, testing::ValuesIn(kPrices),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MarkupPricing, CardsRepriceOnlyCostedNonLabourLinesQuotesEveryNonLabourLine)
{
    const std::vector<LineRow> start{material(2, 0, 22, 15.00), labour(1, 40.00, 22, 30.00),
                                     material(1, 8.00, 22, 9.00)};
    std::vector<LineRow> card = start;
    documents::applyMarkup(card, 20, RepriceScope::CostedLines);
    EXPECT_DOUBLE_EQ(card[0].price, 15.00); // cost 0: the typed price stands
    EXPECT_DOUBLE_EQ(card[0].amount, 30.00);
    EXPECT_DOUBLE_EQ(card[1].price, 40.00); // labour is never re-priced
    EXPECT_DOUBLE_EQ(card[2].price, 10.00);

    std::vector<LineRow> quote = start;
    documents::applyMarkup(quote, 20, RepriceScope::AllButLabour);
    // Under AllButLabour a row with cost 0 is re-priced too, from cost 0 to price 0, so the typed
    // 15,00 is lost; under CostedLines it stands.
    EXPECT_DOUBLE_EQ(quote[0].price, 0.00);
    EXPECT_DOUBLE_EQ(quote[0].amount, 0.00);
    EXPECT_DOUBLE_EQ(quote[1].price, 40.00);
    EXPECT_DOUBLE_EQ(quote[2].price, 10.00);
}

TEST(MarkupPricing, TheSamePriceKeepsTheCostAnotherSetsItToZero)
{
    std::vector<LineRow> rows{material(1, 10.00)};
    documents::applyMarkup(rows, 25, RepriceScope::CostedLines);
    // The re-priced price is 13,33; 13,334 rounds to the same cent and keeps the cost, while 14,00
    // or 0,00 is another price and clears the cost.
    EXPECT_DOUBLE_EQ(documents::costAfterTypedPrice(rows[0], 13.33), 10.00);
    EXPECT_DOUBLE_EQ(documents::costAfterTypedPrice(rows[0], 13.334), 10.00);
    EXPECT_DOUBLE_EQ(documents::costAfterTypedPrice(rows[0], 14.00), 0.00);
    EXPECT_DOUBLE_EQ(documents::costAfterTypedPrice(rows[0], 0.00), 0.00);
}

TEST(MarkupPricing, AcceptedMarkupIsAWholeNumberFromZeroToNinetyNine)
{
    for (double accepted : {0.0, 1.0, 25.0, 99.0})
        EXPECT_TRUE(documents::isAcceptedMarkup(accepted)) << accepted;
    for (double refused : {-1.0, 100.0, 150.0, 12.5})
        EXPECT_FALSE(documents::isAcceptedMarkup(refused)) << refused;
}

struct TotalsCase
{
    const char *name;
    double markUp;
    std::vector<LineRow> rows;
    Cents materials, labour, vat, total, markupAmount;
    QString label;
};

// In the first case 39,99 of material and 60,00 of labour share the 22 slot, so VAT is 22 % of
// 99,99, which is 2200 cents. The mark-up amount is the margin over cost: 39,99 - 30,00 plus 60,00
// - 0 = 69,99. A labour line with VAT code 0 still adds its 50,00 of margin, and a fifth VAT code
// is left out of materials, labour and VAT but not out of the margin.
const TotalsCase kTotals[] = {
    {"MaterialWithLabourInTheSameSlot",
     25,
     {material(3, 10.00), labour(1, 60.00)},
     3999,
     6000,
     2200,
     12199,
     6999,
     QStringLiteral("R 25 % = € 69,99")},
    {"LabourWithoutVatCodeCountsInNoTotal",
     0,
     {material(1, 0, 22, 100.00), labour(1, 50.00, 0)},
     10000,
     0,
     2200,
     12200,
     15000,
     QStringLiteral("R 0 % = € 150,00")},
    {"LabourWithACostAddsItsMargin",
     10,
     {labour(2, 30.00, 10, 20.00)},
     0,
     6000,
     600,
     6600,
     2000,
     QStringLiteral("R 10 % = € 20,00")},
    {"TwoRatesRoundedPerSlot",
     0,
     {material(1, 0, 22, 10.05), material(1, 0, 4, 0.13), material(1, 0, 22, 0.02)},
     1020,
     0,
     222 + 1,
     1243,
     1020,
     QStringLiteral("R 0 % = € 10,20")},
    {"FifthCodeCountsInNoSlotNorLabour",
     0,
     {material(1, 0, 22, 10.00), material(1, 0, 10, 10.00), material(1, 0, 4, 10.00),
      material(1, 0, 5, 10.00), labour(1, 10.00, 21)},
     4000,
     0,
     220 + 100 + 40 + 50,
     4410,
     5000,
     QStringLiteral("R 0 % = € 50,00")},
    {"TextLinesAndBlankRowsAddNothing",
     0,
     {material(0, 0, 0, 0), LineRow{}},
     0,
     0,
     0,
     0,
     0,
     QStringLiteral("R 0 % = € 0,00")},
    {"ThousandsInTheLabel",
     30,
     {material(100, 70.00)},
     1000000,
     0,
     220000,
     1220000,
     300000,
     QStringLiteral("R 30 % = € 3.000,00")},
};

class MarkupTotalsTable : public testing::TestWithParam<TotalsCase>
{
};

TEST_P(MarkupTotalsTable, TotalsToTheCentAndTheLabel)
{
    const TotalsCase &c = GetParam();
    std::vector<LineRow> rows = c.rows;
    documents::applyMarkup(rows, c.markUp, RepriceScope::CostedLines);
    framework::EditBuffers buffers;
    // LCALC_IVA reads the mark-up for the label from the ARICPER buffer, not from the rows.
    buffers.set(QStringLiteral("ARICPER"), xbase::Value(c.markUp));
    QString label;
    // The true argument asks for the label; the slot test passes false and gets an empty one.
    const MarkupTotals totals = documents::LCALC_IVA(rows, kRateOf, buffers, true, label);
    EXPECT_EQ(totals.materials, c.materials);
    EXPECT_EQ(totals.labour, c.labour);
    EXPECT_EQ(totals.vat, c.vat);
    EXPECT_EQ(totals.total, c.total);
    EXPECT_EQ(totals.markupAmount, c.markupAmount);
    EXPECT_EQ(label, c.label);
    // Each total is also written to its buffer in currency, that is cents / 100.
    EXPECT_DOUBLE_EQ(buffers.value(QStringLiteral("ATOTIMP")).number(), c.materials / 100.0);
    EXPECT_DOUBLE_EQ(buffers.value(QStringLiteral("ATOTMAN")).number(), c.labour / 100.0);
    EXPECT_DOUBLE_EQ(buffers.value(QStringLiteral("ATOTIVA")).number(), c.vat / 100.0);
    EXPECT_DOUBLE_EQ(buffers.value(QStringLiteral("ATOTFAT")).number(), c.total / 100.0);
    EXPECT_DOUBLE_EQ(buffers.value(QStringLiteral("AIMPRIC")).number(), c.markupAmount / 100.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkupTotalsTable, testing::ValuesIn(kTotals),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MarkupPricing, SlotsInOrderOfFirstAppearanceAndTheFifthCodeFlagged)
{
    // Slots fill in order of first appearance, 10, 22, 4, 99, so code 5 is the fifth and is
    // flagged. Materials are 1200 cents because its 1,00 is left out, and slot 1 holds 10 % of
    // 5,00, which is 0,50.
    const std::vector<LineRow> rows{material(1, 0, 10, 5.00), material(1, 0, 22, 5.00),
                                    material(1, 0, 4, 1.00), material(1, 0, 99, 1.00),
                                    material(1, 0, 5, 1.00)};
    framework::EditBuffers buffers;
    QString label;
    const MarkupTotals totals = documents::LCALC_IVA(rows, kRateOf, buffers, false, label);
    EXPECT_TRUE(label.isEmpty());
    EXPECT_TRUE(totals.vatSlots.leftOut);
    EXPECT_EQ(totals.vatSlots.firstLeftOut, 5);
    EXPECT_EQ(buffers.value(QStringLiteral("AICOD1")).number(), 10);
    EXPECT_EQ(buffers.value(QStringLiteral("AICOD2")).number(), 22);
    EXPECT_EQ(buffers.value(QStringLiteral("AICOD4")).number(), 99);
    EXPECT_EQ(buffers.value(QStringLiteral("AIALI4")).number(), 0); // not in the VAT table
    EXPECT_DOUBLE_EQ(buffers.value(QStringLiteral("AIIVA1")).number(), 0.50);
    EXPECT_EQ(totals.materials, 1200);
}

} // namespace
