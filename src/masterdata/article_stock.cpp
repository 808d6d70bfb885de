/*
 * Computes an article record's stock figures from its counters: each on-hand figure adds the first
 * two counters and subtracts the third, and the average cost divides a cost amount by a quantity
 * sum.
 */
#include "masterdata/article_stock.h"

#include "platform/table/work_area.h"
#include "platform/xbase/numbers.h"

namespace masterdata {

double quantityOnHand(const table::WorkArea &articles)
{
    // The counters hold cents; the sum is rounded back so no binary residue shows.
    return xbase::round(articles.value(u"INIQT").number() + articles.value(u"CARQT").number() -
                            articles.value(u"SCAQT").number(),
                        2);
}

double packagesOnHand(const table::WorkArea &articles)
{
    // Rounded to 0 decimals, so a package count is always whole.
    return xbase::round(articles.value(u"INICOL").number() + articles.value(u"CARCOL").number() -
                            articles.value(u"SCACOL").number(),
                        0);
}

double averageCost(double costAmount, double openingQuantity, double loadedQuantity)
{
    // The divisor is rounded to cents before dividing. For example, cost 10 over quantities 2 and
    // 1 gives 10 / 3.00, which is stored as 3.3333.
    return xbase::round(xbase::divide(costAmount, xbase::round(openingQuantity + loadedQuantity, 2)),
                        4);
}

} // namespace masterdata
