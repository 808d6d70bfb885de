/*
 * Turns a register's ListColumn descriptions into grid columns over one work area: each cell calls
 * its column's function on the area, and a header with a positive order sets that order on the
 * area and refreshes the grid.
 */
#include "framework/list_column.h"

#include "platform/gui/grid.h"
#include "platform/table/work_area.h"

namespace framework {

std::vector<gui::GridColumn> gridColumns(const std::vector<ListColumn> &columns,
                                         table::WorkArea &area, std::function<gui::Grid *()> grid)
{
    std::vector<gui::GridColumn> result;
    for (const ListColumn &column : columns) {
        gui::GridColumn gridColumn;
        gridColumn.header = column.header;
        gridColumn.width = column.width;
        gridColumn.alignRight = column.alignRight;
        auto cell = column.cell;
        // The area is captured by reference, so it has to outlive the grid's columns; a column
        // without a cell function shows empty text.
        gridColumn.cell = [&area, cell] { return cell ? cell(area) : QString(); };
        if (column.headerOrder > 0) {
            const int order = column.headerOrder;
            // The grid is asked for only when the header is clicked, so a grid built after these
            // columns works too; a null grid only skips the refresh, and the order is still set.
            gridColumn.onHeaderClick = [&area, order, grid] {
                area.setOrder(order);
                if (gui::Grid *g = grid())
                    g->refresh();
            };
        }
        result.push_back(std::move(gridColumn));
    }
    return result;
}

} // namespace framework
