#pragma once

namespace table {
class WorkArea;
}

namespace masterdata {

// The stock figures of an article record (ARTICOLI or its copy T_ARTICO), the one computation
// behind the article register's `ESI_QT` and the warehouse's `ESI_QTF` and `ESI_CLF`. They
// read the current record of articles (zero at end of file), lock and write nothing.

// Quantity on hand: INIQT + CARQT - SCAQT, to the cent. May be negative.
double quantityOnHand(const table::WorkArea &articles);

// Packages on hand: INICOL + CARCOL - SCACOL, whole. May be negative.
double packagesOnHand(const table::WorkArea &articles);

// Average cost as MEDCOS holds it: costAmount / (openingQuantity + loadedQuantity) to four
// decimals, 0 when that sum is 0. Callers pass the counters as stored.
double averageCost(double costAmount, double openingQuantity, double loadedQuantity);

} // namespace masterdata
