#pragma once

#include <cstdint>
#include <optional>

namespace gui {

// What a grid needs of the rows it shows: a cursor over a table (in its current order, with its
// filter, deleted records hidden) or over an array. The grid moves the cursor and reads only the
// rows on screen; the cursor's current row is the grid's selected row.
class RecordSource
{
public:
    using RecordNumber = std::int64_t; // 0: no record (empty source, or past the end)

    virtual ~RecordSource() = default;

    virtual void goTop() = 0;
    virtual void goBottom() = 0;
    // Moves by n rows (negative: backwards) and returns how many were moved, with n's sign:
    // at the last row skip(1) gives 0 and the cursor stays on the last row.
    virtual std::int64_t skip(std::int64_t n) = 0;
    virtual RecordNumber recordNumber() const = 0;
    // Requires: a record number seen in this source.
    virtual void goTo(RecordNumber record) = 0;
    // True when the source has no visible row.
    virtual bool isEmpty() const = 0;
    // Approximate place of the current row, 0 (first) .. 1 (last), for the scroll bar.
    virtual double position() const = 0;
    // Goes near a place 0..1 (scroll-bar drag); the row reached is the nearest visible one.
    virtual void goToPosition(double place) = 0;
    // Takes other workstations' changes into account before the rows are read again.
    virtual void refresh() {}
    // A number that moves whenever the rows may have changed under the grid (another
    // workstation's or another window's save); asked at every paint, so it must be cheap.
    // Nullopt when the source cannot tell. An array changes only through its owner, who
    // refreshes the grid itself: it stands still.
    virtual std::optional<std::uint64_t> changeStamp() { return 0; }
};

} // namespace gui
