#pragma once

#include "framework/list_report.h"

#include <cstddef>
#include <memory>

namespace framework {

// Makes report walk the rows 0 .. count - 1 of a list its caller keeps (a summary's items, the
// journal's entries): the index it returns is the row being printed. The last skip that moves
// nothing ends the report; its worksheet replay walks the rows again from the first.
inline std::shared_ptr<std::size_t> walkRows(ListReport &report, std::size_t count)
{
    auto index = std::make_shared<std::size_t>(0);
    auto moved = std::make_shared<int>(0);
    report.goTop = [index, moved, count] {
        *index = 0;
        *moved = count == 0 ? 0 : 1;
    };
    report.goTop();
    report.skip = [index, moved, count] {
        *moved = *index + 1 < count ? 1 : 0;
        *index += std::size_t(*moved);
        return *moved;
    };
    report.more = [moved] { return *moved == 1; };
    return index;
}

} // namespace framework
