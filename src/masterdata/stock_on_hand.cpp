/*
 * Computes the on-hand figures of an article record from its counter fields. ESI_QT and ESI_CL
 * each return one part of that single result.
 */
#include "masterdata/stock_on_hand.h"

#include "platform/table/work_area.h"
#include "platform/xbase/numbers.h"

namespace masterdata {

namespace {

double number(const table::WorkArea &area, const char16_t *field)
{
    return area.value(field).number();
}

} // namespace

StockOnHand stockOnHand(const table::WorkArea &area)
{
    StockOnHand stock;
    // At end of file no field is read, and all three figures stay zero.
    if (area.eof())
        return stock;
    const double opening = number(area, u"INIQT");
    const double loaded = number(area, u"CARQT");
    // Rounded to the fields' decimals, so that sums of binary fractions compare exactly.
    stock.quantity = xbase::round(opening + loaded - number(area, u"SCAQT"), 2);
    stock.packages =
        xbase::round(number(area, u"INICOL") + number(area, u"CARCOL") - number(area, u"SCACOL"), 0);
    // The cost amount is divided by the incoming quantity. For example, IMPCOS 100 with INIQT 10
    // and CARQT 30 gives 2.5, rounded to 4 decimals.
    stock.averageCost =
        xbase::round(xbase::divide(number(area, u"IMPCOS"), xbase::round(opening + loaded, 2)), 4);
    return stock;
}

double ESI_QT(const table::WorkArea &area)
{
    return stockOnHand(area).quantity;
}

double ESI_CL(const table::WorkArea &area)
{
    return stockOnHand(area).packages;
}

} // namespace masterdata
