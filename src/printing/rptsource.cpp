/*
 * Wraps the current work area's table as a report record source whose skip, eof and goTop
 * callbacks all look up the current area at each call.
 */
#include "printing/rptsource.h"

#include "platform/table/work_areas.h"

namespace printing {

ReportSource currentTableSource(table::WorkAreas &areas)
{
    ReportSource source;
    source.skip = [&areas](int n) {
        table::WorkArea *area = areas.currentArea();
        if (!area || area->eof())
            return 0;
        area->skip(n);
        // Returns 0 when there is no area, when it was already at end of file, or when the skip
        // reached end of file; otherwise it returns n.
        return area->eof() ? 0 : n;
    };
    source.eof = [&areas] {
        table::WorkArea *area = areas.currentArea();
        return !area || area->eof();
    };
    source.goTop = [&areas] {
        if (table::WorkArea *area = areas.currentArea())
            area->goTop();
    };
    source.isOpen = [&areas] { return areas.used(); };
    return source;
}

} // namespace printing
