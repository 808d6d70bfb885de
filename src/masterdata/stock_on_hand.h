#pragma once

namespace table {
class WorkArea;
}

namespace masterdata {

// What an article record holds on hand, from its counters: the quantity (opening + loaded -
// unloaded), the packages likewise, and the average cost (cost amount over opening + loaded,
// 0 when nothing came in). Either figure may be negative: nothing forbids unloading more than
// is on hand. The one computation every window and check of the program reads.
struct StockOnHand
{
    double quantity = 0;
    double packages = 0;
    double averageCost = 0;
};

// The current record of an opening of ARTICOLI (or of its temporary copy); zeros at end of file.
StockOnHand stockOnHand(const table::WorkArea &area);

// Quantity on hand of the current record, as the article list shows it.
double ESI_QT(const table::WorkArea &area);
// Packages on hand of the current record.
double ESI_CL(const table::WorkArea &area);

} // namespace masterdata
