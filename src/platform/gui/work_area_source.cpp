#include "platform/gui/work_area_source.h"

#include "platform/table/work_area.h"

#include <algorithm>
#include <cmath>

namespace gui {

namespace {

// After a move by record number (which may land on a deleted or filtered record), stands on
// the record itself when it is visible, else on the next visible one (the last one at the end).
void settle(table::WorkArea &area)
{
    if (area.eof()) {
        area.goBottom();
        return;
    }
    const std::uint32_t target = area.recordNumber();
    area.skip(1);
    if (area.eof()) {
        area.goBottom();
        return;
    }
    area.skip(-1);
    if (area.bof() || area.recordNumber() == target)
        return;
    area.skip(1);
}

} // namespace

WorkAreaSource::WorkAreaSource(table::WorkArea &area) : m_area(area) {}

void WorkAreaSource::goTop()
{
    m_area.goTop();
}

void WorkAreaSource::goBottom()
{
    m_area.goBottom();
}

std::int64_t WorkAreaSource::skip(std::int64_t n)
{
    if (m_area.eof() && n > 0)
        return 0;
    const int step = n > 0 ? 1 : -1;
    std::int64_t moved = 0;
    for (std::int64_t done = 0; done != n; done += step) {
        const std::uint32_t before = m_area.recordNumber();
        m_area.skip(step);
        if (step > 0 && m_area.eof()) {
            m_area.goTo(before); // stay on the last row
            break;
        }
        if (step < 0 && m_area.bof()) {
            m_area.goTo(before); // stay on the first row
            break;
        }
        moved += step;
    }
    return moved;
}

RecordSource::RecordNumber WorkAreaSource::recordNumber() const
{
    return m_area.eof() ? 0 : m_area.recordNumber();
}

void WorkAreaSource::goTo(RecordNumber record)
{
    m_area.goTo(std::uint32_t(record));
}

bool WorkAreaSource::isEmpty() const
{
    // Cheap when the area stands on a visible record; otherwise look from the top.
    if (!m_area.eof())
        return false;
    const std::uint32_t before = m_area.recordNumber();
    m_area.goTop();
    const bool empty = m_area.eof();
    if (!empty)
        m_area.goTo(before);
    return empty;
}

double WorkAreaSource::position() const
{
    const std::uint32_t count = const_cast<table::WorkArea &>(m_area).recordCount();
    if (count <= 1 || m_area.eof())
        return m_area.eof() ? 1.0 : 0.0;
    return double(m_area.recordNumber() - 1) / double(count - 1);
}

void WorkAreaSource::goToPosition(double place)
{
    const std::uint32_t count = m_area.recordCount();
    if (count == 0)
        return;
    m_area.goTo(1 + std::uint32_t(std::lround(std::clamp(place, 0.0, 1.0) * (count - 1))));
    settle(m_area);
}

void WorkAreaSource::refresh()
{
    // Re-reading the current record brings other workstations' changes; a record that became
    // hidden meanwhile gives way to the next visible one.
    if (!m_area.eof())
        m_area.goTo(m_area.recordNumber());
    settle(m_area);
}

std::optional<std::uint64_t> WorkAreaSource::changeStamp()
{
    const std::optional<std::uint32_t> stamp = m_area.changeStamp();
    if (!stamp)
        return std::nullopt;
    return *stamp;
}

} // namespace gui
