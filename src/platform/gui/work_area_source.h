#pragma once

#include "platform/gui/record_source.h"

namespace table {
class WorkArea;
}

namespace gui {

// The grid's cursor over a table's work area: its current order, filter and hidden deleted
// records are the area's own, and the area's current record is the grid's selected row.
//
// Position for the scroll bar: exact in record order; in an index order the engine offers no
// key position yet, so the record number stands in for it (the thumb moves, roughly).
class WorkAreaSource final : public RecordSource
{
public:
    explicit WorkAreaSource(table::WorkArea &area); // not owned

    void goTop() override;
    void goBottom() override;
    std::int64_t skip(std::int64_t n) override;
    RecordNumber recordNumber() const override;
    void goTo(RecordNumber record) override;
    bool isEmpty() const override;
    double position() const override;
    void goToPosition(double place) override;
    void refresh() override;
    std::optional<std::uint64_t> changeStamp() override;

private:
    table::WorkArea &m_area;
};

} // namespace gui
