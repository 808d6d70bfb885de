/*
 * Tests the VAT totals of a document. vatBuckets groups lines by VAT code into at most four
 * buckets. CALC_IVA writes those buckets and the totals into edit buffers for an invoice, and
 * NCALC_IVA does the same for a credit note. One table of cases, each with its lines, expected
 * filled buckets and totals, drives both functions. Rates come from a lookup function passed in,
 * here backed by kRates.
 */
#include "documents/calc_iva.h"

#include "masterdata/vat_table.h"
#include "platform/xbase/numbers.h"
#include "framework/edit_buffers.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using documents::VatLine;
using documents::VatTotals;

namespace {

// The VAT table of the tests; 99 is not in it.
const std::map<int, double> kRates{{22, 22}, {4, 4}, {10, 10}, {5, 5}};

double rateOf(int code)
{
    const auto it = kRates.find(code);
    // An unknown code gives rate 0, so its line still fills a bucket, but with no VAT.
    return it == kRates.end() ? 0.0 : it->second;
}

struct Bucket
{
    int code;
    double rate, taxable, vat;
};

struct TotalsCase
{
    const char *name;
    std::vector<VatLine> lines;
    std::vector<Bucket> buckets; // the filled ones, in order
    double taxable, vat;
    double withholdingRate = 0, withholdingBase = 100;
    double withholding = 0, invoiceTotal = 0;
    // Zero when every code found a bucket.
    int leftOut = 0; // the first code that found no bucket
};

// First case: code 22 gets 100 + 30 = 130 and 28,60 VAT, codes 4 and 10 get 2,00 each, and the
// total is 200 + 32,60 = 232,60. For the withholding on half: 20% of half of 1000 is 100, and 1000
// + 220 - 100 = 1120.
const TotalsCase kCases[] = {
    {"BucketsInOrderOfFirstAppearance",
     {{22, 100}, {4, 50}, {22, 30}, {10, 20}},
     {{22, 22, 130, 28.60}, {4, 4, 50, 2.00}, {10, 10, 20, 2.00}},
     200,
     32.60,
     0,
     100,
     0,
     232.60},
    {"CodeMissingFromTheVatTableHasRateZero",
     {{22, 100}, {99, 80}},
     {{22, 22, 100, 22}, {99, 0, 80, 0}},
     180,
     22,
     0,
     100,
     0,
     202},
    {"CodeZeroCountsInNoTotal", {{0, 500}, {10, 40}}, {{10, 10, 40, 4}}, 40, 4, 0, 100, 0, 44},
    {"WithholdingOnTheWholeTaxable", {{22, 1000}}, {{22, 22, 1000, 220}}, 1000, 220, 20, 100,
     200, 1020},
    {"WithholdingOnHalfTheTaxable", {{22, 1000}}, {{22, 22, 1000, 220}}, 1000, 220, 20, 50, 100,
     1120},
    {"WithholdingOnNoShareIsZero", {{22, 1000}}, {{22, 22, 1000, 220}}, 1000, 220, 20, 0, 0,
     1220},
    {"HalfACentOfVatRoundsUp", {{10, 0.05}}, {{10, 10, 0.05, 0.01}}, 0.05, 0.01, 0, 100, 0, 0.06},
    {"TwoPointSixNineFiveRoundsToTwoSeventy", {{22, 12.25}}, {{22, 22, 12.25, 2.70}}, 12.25,
     2.70, 0, 100, 0, 14.95},
    {"OnePointZeroZeroFiveRoundsToOnePointZeroOne", {{10, 10.05}}, {{10, 10, 10.05, 1.01}}, 10.05,
     1.01, 0, 100, 0, 11.06},
    {"WithholdingHalfACentRoundsUp", {{4, 100.25}}, {{4, 4, 100.25, 4.01}}, 100.25, 4.01, 4, 50,
     2.01, 102.25},
    {"CentsAddUpWithoutDrift",
     {{22, 0.10}, {22, 0.20}, {22, 0.30}, {4, 0.70}},
     {{22, 22, 0.60, 0.13}, {4, 4, 0.70, 0.03}},
     1.30,
     0.16,
     0,
     100,
     0,
     1.46},
    {"AFifthCodeIsReportedAndLeftOut",
     {{22, 100}, {4, 100}, {10, 100}, {5, 100}, {99, 100}, {22, 1}},
     {{22, 22, 101, 22.22}, {4, 4, 100, 4}, {10, 10, 100, 10}, {5, 5, 100, 5}},
     401,
     41.22,
     0,
     100,
     0,
     442.22,
     99},
};

class Totals : public ::testing::TestWithParam<TotalsCase>
{};

TEST_P(Totals, CALC_IVA)
{
    const TotalsCase &c = GetParam();
    framework::EditBuffers buffers;
    buffers.set("ARITENU", xbase::Value(c.withholdingRate));
    buffers.set("ARITIMP", xbase::Value(c.withholdingBase));
    // Old values are replaced, never added to.
    buffers.set("AIIMP4", xbase::Value(999.0));
    buffers.set("ATOTNOT", xbase::Value(7.0));

    const VatTotals totals = documents::CALC_IVA(c.lines, rateOf, buffers);

    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        // Buckets past the filled ones must come out zeroed.
        const Bucket expected = i < int(c.buckets.size()) ? c.buckets[i] : Bucket{0, 0, 0, 0};
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(buffers.value("AICOD" + n).number(), expected.code);
        EXPECT_DOUBLE_EQ(buffers.value("AIALI" + n).number(), expected.rate);
        EXPECT_DOUBLE_EQ(buffers.value("AIIMP" + n).number(), expected.taxable);
        EXPECT_DOUBLE_EQ(buffers.value("AIIVA" + n).number(), expected.vat);
    }
    EXPECT_DOUBLE_EQ(buffers.value("ATOTIMP").number(), c.taxable);
    EXPECT_DOUBLE_EQ(buffers.value("ATOTIVA").number(), c.vat);
    EXPECT_DOUBLE_EQ(buffers.value("ATOTRIT").number(), c.withholding);
    EXPECT_DOUBLE_EQ(buffers.value("ATOTFAT").number(), c.invoiceTotal);
    EXPECT_DOUBLE_EQ(buffers.value("ATOTNOT").number(), 7.0); // an invoice has none
    // The flag is expected set exactly when a code was left out.
    EXPECT_EQ(totals.leftOut, c.leftOut != 0);
    EXPECT_EQ(totals.firstLeftOut, c.leftOut);
}

// A credit note: the same buckets, no withholding even when the buffers hold one.
TEST_P(Totals, NCALC_IVA)
{
    const TotalsCase &c = GetParam();
    framework::EditBuffers buffers;
    // A withholding is present only to show that NCALC_IVA ignores it.
    buffers.set("ARITENU", xbase::Value(20.0));
    buffers.set("ARITIMP", xbase::Value(100.0));

    const VatTotals totals = documents::NCALC_IVA(c.lines, rateOf, buffers);

    EXPECT_EQ(buffers.value("AICOD1").number(), c.buckets.front().code);
    EXPECT_DOUBLE_EQ(buffers.value("AIIVA1").number(), c.buckets.front().vat);
    EXPECT_DOUBLE_EQ(buffers.value("ATOTIMP").number(), c.taxable);
    EXPECT_DOUBLE_EQ(buffers.value("ATOTIVA").number(), c.vat);
    // The note's total is taxable plus VAT, rounded to cents.
    EXPECT_DOUBLE_EQ(buffers.value("ATOTNOT").number(), xbase::round(c.taxable + c.vat, 2));
    EXPECT_FALSE(buffers.has("ATOTRIT"));
    EXPECT_FALSE(buffers.has("ATOTFAT"));
    EXPECT_EQ(totals.firstLeftOut, c.leftOut);
}

INSTANTIATE_TEST_SUITE_P(Cases, Totals, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TotalsRule, TheRateIsAskedOnceWhenACodeTakesItsBucket)
{
    std::vector<int> asked;
    const documents::VatRateLookup lookup = [&](int code) {
        asked.push_back(code);
        return rateOf(code);
    };
    const std::vector<VatLine> lines{{22, 1}, {0, 1}, {22, 1}, {4, 1}, {4, 1}, {22, 1}};
    documents::vatBuckets(lines, lookup);
    // Code 22 and code 4 are each asked once, on first appearance; code 0 is never asked.
    EXPECT_EQ(asked, (std::vector<int>{22, 4}));
}

TEST(TotalsRule, TheProgramsVatTableGivesTheRates)
{
    // The program's shared table is cleared before and after use, so other tests do not see these
    // rows.
    masterdata::VatTable &table = masterdata::IVA_PUB();
    table.clear();
    table.append({22, 22, "IVA 22%"});
    table.append({10, 10, "IVA 10%"});
    const std::vector<VatLine> lines{{10, 100}, {22, 100}, {4, 100}};
    const VatTotals totals = documents::vatBuckets(lines, documents::vatTableRate);
    table.clear();
    EXPECT_DOUBLE_EQ(totals.buckets[0].vat, 10);
    EXPECT_DOUBLE_EQ(totals.buckets[1].vat, 22);
    // Code 4 is not in the table, so its bucket has rate 0.
    EXPECT_DOUBLE_EQ(totals.buckets[2].rate, 0);
    EXPECT_DOUBLE_EQ(totals.vat, 32);
}

TEST(TotalsRule, NoLinesGiveEmptyBucketsAndZeroTotals)
{
    framework::EditBuffers buffers;
    documents::CALC_IVA({}, rateOf, buffers);
    EXPECT_DOUBLE_EQ(buffers.value("AICOD1").number(), 0);
    EXPECT_DOUBLE_EQ(buffers.value("ATOTIMP").number(), 0);
    EXPECT_DOUBLE_EQ(buffers.value("ATOTFAT").number(), 0);
}

} // namespace
