#pragma once

#include "platform/xbase/date.h"
#include "warehouse/movement_grid.h"

#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace warehouse {

// The header of a load. Supplier code, document date and number, invoice date and number
// identify it; the numbers compare trimmed.
struct LoadHeader
{
    xbase::Date loadDate;
    double supplierCode = 0;
    QString supplierName;
    QString documentNumber;
    xbase::Date documentDate;
    QString invoiceNumber;
    xbase::Date invoiceDate;

    bool sameLoad(const LoadHeader &other) const;
};

// A stored load: its header as its first row holds it, and its rows in stored order.
struct StoredLoad
{
    LoadHeader header;
    std::vector<MovementRow> rows;
};

// The first load of the supplier, in document order, whose document number is number; none
// when the supplier has none (or CARICO could not be opened).
std::optional<LoadHeader> findLoadByNumber(double supplierCode, const QString &number);
// The load of these five header values; none when no row carries them.
std::optional<StoredLoad> findLoad(const LoadHeader &header);
// The supplier's distinct loads, by document date then number, each with the load date of
// its first row.
std::vector<LoadHeader> supplierLoads(double supplierCode);

// `CAR_REG`: saves the load. Replacing, the load stored under the header as it stands now is
// taken away first (`CAR_DEL`): its rows locked all before anything is written; one that stays
// locked by another workstation refuses the whole save. Then every row with a code and a
// quantity is appended and added to the stock (`AGG_CAR`). Tells the user and returns true
// when the load was written; false when nothing was.
bool CAR_REG(const LoadHeader &header, const std::vector<MovementRow> &rows, bool replacing,
             QWidget *parent = nullptr);

// `CAR_MAG`: the goods-received dialog. True.
bool CAR_MAG();

} // namespace warehouse
