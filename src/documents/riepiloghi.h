#pragma once

#include "platform/xbase/date.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace documents {

// The VAT summary and the turnover summary: period reports over the invoice and credit-note
// headers (FATTURE, NOTACRE), read as the tables hold them.

// What the VAT summary's dialog leaves: the year, the period kind and the month or quarter.
struct VatSummaryChoice
{
    enum Kind
    {
        Monthly = 1,
        Quarterly = 2,
        Annual = 3,
    };
    int AANNO = 0;
    int NPER = Monthly;
    int NMESE = 0; // 1-12
    int NTRIM = 0; // 1-4

    // The dialog's start: monthly, the year, month and quarter of date.
    static VatSummaryChoice startingOn(const xbase::Date &date);
    // "Riepilogo I.V.A. del Mese di MARZO 2011", "... del 1^ Trimestre 2011", "... Annuale 2011".
    QString title() const;
    // Whether a document of this date belongs to the period.
    bool accepts(const xbase::Date &date) const;
};

// One document of the VAT summary; the VAT of a credit note is negative.
struct VatSummaryRow
{
    QString type; // "F" invoice, "N" credit note
    QString name;
    int number = 0;
    QString letter;
    xbase::Date date;
    double vat = 0;
};

// The documents of the period, invoices then credit notes, sorted by customer name with the
// program's collation and, for one customer, by date. Empty optional when a table could not be
// opened (the user was told).
std::optional<std::vector<VatSummaryRow>> vatSummaryRows(const VatSummaryChoice &choice);

// The reference text of rows[row] (0-based): "Fatt. N. 05/A del 14-03-2011", "N.C. N. 1.234 del
// 02-01-2012".
QString INF_RIVA(const std::vector<VatSummaryRow> &rows, std::size_t row);

// The VAT summary's report into the preview; false when there was nothing to list (the message
// was shown) or a table could not be read.
bool RIE2_IVA(const VatSummaryChoice &choice);
// The VAT summary's dialog. True.
bool RIE_IVA();

// One month of the turnover: invoices minus credit notes.
struct TurnoverMonth
{
    double taxable = 0;
    double vat = 0;
    double total = 0;
};

// The twelve months of a year, January first. Empty optional when a table could not be opened.
std::optional<std::array<TurnoverMonth, 12>> turnoverMonths(int year);

// "RIEPILOGO FATTURATO 2011".
QString turnoverTitle(int year);
// The turnover summary's report into the preview; false when a table could not be read.
bool RIE2_FAT(int year);
// The turnover summary's dialog. True.
bool RIE_FAT();

} // namespace documents
