#pragma once

#include <array>
#include <functional>
#include <span>

namespace framework {
class EditBuffers;
}

namespace documents {

// A document's VAT buckets: up to four per document, one per distinct VAT code in the order the
// codes first appear on the lines, each with its own rate and its VAT rounded to the cent.
// Invoices, credit notes, quotes, supplier orders and job cards all total their lines this way.

// The whole-percent rate of a VAT code, 0 when the code is not in the VAT table.
using VatRateLookup = std::function<double(int code)>;

// The rate of the program's VAT table (IVA_PUB): the lookup the documents pass.
double vatTableRate(int code);

// One line as the totals see it: its VAT code (0: none) and its amount, already to the cent.
struct VatLine
{
    int code = 0;
    double amount = 0;
};

struct VatBucket
{
    int code = 0; // 0: the bucket is empty
    double rate = 0;
    double taxable = 0;
    double vat = 0;
};

struct VatTotals
{
    std::array<VatBucket, 4> buckets{};
    double taxable = 0; // the four taxable amounts added up
    double vat = 0;     // the four VAT amounts added up
    // A line brought a fifth distinct code: it found no bucket and counts in no total. Entry
    // and save refuse such a document; firstLeftOut is that code.
    bool leftOut = false;
    int firstLeftOut = 0;
};

// Adds lines one by one into the four buckets; allocates nothing, so a grid can run it around
// every key. Lines with code 0 count in no bucket and no total.
class VatBucketRule final
{
public:
    // rateOf: asked once per bucket, when its code first appears; not owned, must outlive this.
    explicit VatBucketRule(const VatRateLookup &rateOf) : m_rateOf(rateOf) {}
    VatBucketRule(VatRateLookup &&) = delete; // a temporary would be gone before add()
    void add(int code, double amount);
    // The buckets with their VAT and the two totals, all to the cent.
    VatTotals totals() const;

private:
    const VatRateLookup &m_rateOf;
    VatTotals m_sum;
};

// The buckets of these lines.
VatTotals vatBuckets(std::span<const VatLine> lines, const VatRateLookup &rateOf);

// The withholding tax: rate percent of the share base percent of the taxable total, to the cent.
double withholdingOf(double taxable, double rate, double base);

// Writes the buckets into AICOD1..AIIVA4 and the totals into ATOTIMP and ATOTIVA.
void storeBuckets(const VatTotals &totals, framework::EditBuffers &buffers);

// `CALC_IVA`: the invoice's buckets, ATOTIMP, ATOTIVA, and from ARITENU and ARITIMP the
// withholding ATOTRIT and the invoice total ATOTFAT = ATOTIMP + ATOTIVA - ATOTRIT.
// Returns the buckets, so that entry and save can refuse a fifth code.
VatTotals CALC_IVA(std::span<const VatLine> lines, const VatRateLookup &rateOf,
                   framework::EditBuffers &buffers);

// `NCALC_IVA`: the credit note's buckets, ATOTIMP, ATOTIVA and ATOTNOT = ATOTIMP + ATOTIVA.
VatTotals NCALC_IVA(std::span<const VatLine> lines, const VatRateLookup &rateOf,
                    framework::EditBuffers &buffers);

// `OCALC_IVA`: the supplier order's buckets, ATOTIMP (every line, labour too), ATOTIVA and
// ATOTFAT = ATOTIMP + ATOTIVA.
VatTotals OCALC_IVA(std::span<const VatLine> lines, const VatRateLookup &rateOf,
                    framework::EditBuffers &buffers);

} // namespace documents
