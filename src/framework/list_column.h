#pragma once

#include "platform/gui/grid_column.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace gui {
class Grid;
}
namespace table {
class WorkArea;
}

namespace framework {

// A column of a register's grid as the register describes it: the cell text of the table's
// current record, the width in pixels, right alignment, and the order a click on the header
// sets (0: the header does nothing).
struct ListColumn
{
    QString header;
    std::function<QString(const table::WorkArea &area)> cell;
    int width = 100;
    bool alignRight = false;
    int headerOrder = 0;
};

// The grid's columns over area (not owned). A header click sets its order and refreshes the
// grid that grid() gives at that moment.
std::vector<gui::GridColumn> gridColumns(const std::vector<ListColumn> &columns,
                                         table::WorkArea &area, std::function<gui::Grid *()> grid);

} // namespace framework
