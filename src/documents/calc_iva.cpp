/*
 * Computes a document's VAT buckets and totals and writes them into the edit buffers.
 * VatBucketRule collects line amounts by VAT code into four fixed buckets and asks the rate lookup
 * once per new code. totals() then rounds each bucket's taxable amount to the cent, derives its
 * VAT and sums both. CALC_IVA, NCALC_IVA and OCALC_IVA share vatBuckets and storeBuckets and
 * differ only in the total they write afterwards; the invoice one also subtracts the withholding.
 */
#include "documents/calc_iva.h"

#include "masterdata/vat_table.h"
#include "platform/xbase/numbers.h"
#include "framework/edit_buffers.h"

namespace documents {

namespace {

double cents(double amount)
{
    return xbase::round(amount, 2);
}

} // namespace

double vatTableRate(int code)
{
    return masterdata::IVA_PUB().rate(code);
}

void VatBucketRule::add(int code, double amount)
{
    if (code == 0)
        return;
    // Buckets fill from the front, so the first empty bucket ends the search: a code already met
    // can only sit in a bucket before it.
    for (VatBucket &bucket : m_sum.buckets) {
        if (bucket.code == code) {
            bucket.taxable += amount;
            return;
        }
        if (bucket.code == 0) {
            bucket.code = code;
            bucket.rate = m_rateOf ? m_rateOf(code) : 0.0;
            bucket.taxable = amount;
            return;
        }
    }
    // Only the first code that found no bucket is recorded; its amount, and the amounts of any
    // later such codes, are added nowhere.
    if (!m_sum.leftOut) {
        m_sum.leftOut = true;
        m_sum.firstLeftOut = code;
    }
}

VatTotals VatBucketRule::totals() const
{
    VatTotals result = m_sum;
    for (VatBucket &bucket : result.buckets) {
        // Summing cents in binary drifts by fractions of a cent; the stored amounts must not.
        bucket.taxable = cents(bucket.taxable);
        // VAT is worked out from the rounded taxable amount: for example, 10.10 at 22 percent
        // gives 2.222, stored as 2.22.
        bucket.vat = cents(bucket.taxable * bucket.rate / 100.0);
        result.taxable += bucket.taxable;
        result.vat += bucket.vat;
    }
    // The grand totals are rounded again after the already-rounded buckets are added, to clear
    // binary drift in the sum.
    result.taxable = cents(result.taxable);
    result.vat = cents(result.vat);
    return result;
}

VatTotals vatBuckets(std::span<const VatLine> lines, const VatRateLookup &rateOf)
{
    VatBucketRule rule(rateOf);
    for (const VatLine &line : lines)
        rule.add(line.code, line.amount);
    return rule.totals();
}

double withholdingOf(double taxable, double rate, double base)
{
    // For example, taxable 1000, base 20 and rate 20: 20 percent of 200 is 40.00.
    return cents(rate * (taxable * base / 100.0) / 100.0);
}

void storeBuckets(const VatTotals &totals, framework::EditBuffers &buffers)
{
    static const QString kNames[4][4] = {
        {"AICOD1", "AIALI1", "AIIMP1", "AIIVA1"},
        {"AICOD2", "AIALI2", "AIIMP2", "AIIVA2"},
        {"AICOD3", "AIALI3", "AIIMP3", "AIIVA3"},
        {"AICOD4", "AIALI4", "AIIMP4", "AIIVA4"},
    };
    // All four buckets are written, empty ones too, so a code left over from an earlier
    // calculation is reset to 0.
    for (std::size_t i = 0; i < totals.buckets.size(); ++i) {
        const VatBucket &bucket = totals.buckets[i];
        buffers.set(kNames[i][0], xbase::Value(bucket.code));
        buffers.set(kNames[i][1], xbase::Value(bucket.rate));
        buffers.set(kNames[i][2], xbase::Value(bucket.taxable));
        buffers.set(kNames[i][3], xbase::Value(bucket.vat));
    }
    buffers.set(QStringLiteral("ATOTIMP"), xbase::Value(totals.taxable));
    buffers.set(QStringLiteral("ATOTIVA"), xbase::Value(totals.vat));
}

VatTotals CALC_IVA(std::span<const VatLine> lines, const VatRateLookup &rateOf,
                   framework::EditBuffers &buffers)
{
    const VatTotals totals = vatBuckets(lines, rateOf);
    storeBuckets(totals, buffers);
    // The rate and the base are read back from the buffers, so they must be set before this call.
    const double withholding =
        withholdingOf(totals.taxable, buffers.value(QStringLiteral("ARITENU")).number(),
                      buffers.value(QStringLiteral("ARITIMP")).number());
    buffers.set(QStringLiteral("ATOTRIT"), xbase::Value(withholding));
    // For example, 1000 taxable, 220 VAT and 40 withholding give 1180.
    buffers.set(QStringLiteral("ATOTFAT"),
                xbase::Value(cents(totals.taxable + totals.vat - withholding)));
    return totals;
}

namespace {

// The buckets, and the taxable plus VAT into totalBuffer.
VatTotals storeTaxedTotal(std::span<const VatLine> lines, const VatRateLookup &rateOf,
                          framework::EditBuffers &buffers, const QString &totalBuffer)
{
    const VatTotals totals = vatBuckets(lines, rateOf);
    storeBuckets(totals, buffers);
    buffers.set(totalBuffer, xbase::Value(cents(totals.taxable + totals.vat)));
    return totals;
}

} // namespace

VatTotals NCALC_IVA(std::span<const VatLine> lines, const VatRateLookup &rateOf,
                    framework::EditBuffers &buffers)
{
    // Unlike CALC_IVA, this reads and writes no withholding.
    return storeTaxedTotal(lines, rateOf, buffers, QStringLiteral("ATOTNOT"));
}

VatTotals OCALC_IVA(std::span<const VatLine> lines, const VatRateLookup &rateOf,
                    framework::EditBuffers &buffers)
{
    return storeTaxedTotal(lines, rateOf, buffers, QStringLiteral("ATOTFAT"));
}

} // namespace documents
