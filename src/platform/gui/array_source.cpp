/*
 * Keeps the current row unclamped in m_row and clamps it against the row count read afresh from
 * the callback on every call, so rows added or removed between calls never leave the cursor
 * outside the array.
 */
#include "platform/gui/array_source.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace gui {

ArraySource::ArraySource(std::function<int()> rowCount) : m_count(std::move(rowCount))
{
    assert(m_count);
}

int ArraySource::row() const
{
    const int count = m_count();
    return count <= 0 ? -1 : std::clamp(m_row, 0, count - 1);
}

void ArraySource::goTop()
{
    m_row = 0;
}

void ArraySource::goBottom()
{
    m_row = std::max(0, m_count() - 1);
}

std::int64_t ArraySource::skip(std::int64_t n)
{
    const int count = m_count();
    if (count <= 0)
        return 0;
    // Counts from the clamped row, so a stale m_row past the end moves from the last row: with 5
    // rows at row 3, skip(4) lands on row 4 and returns 1.
    const int from = row();
    const std::int64_t to = std::clamp<std::int64_t>(from + n, 0, count - 1);
    m_row = int(to);
    return to - from;
}

RecordSource::RecordNumber ArraySource::recordNumber() const
{
    return row() + 1;
}

void ArraySource::goTo(RecordNumber record)
{
    m_row = int(std::max<RecordNumber>(0, record - 1));
}

double ArraySource::position() const
{
    const int count = m_count();
    return count <= 1 ? 0.0 : double(row()) / (count - 1);
}

void ArraySource::goToPosition(double place)
{
    const int count = m_count();
    m_row = count <= 1 ? 0 : int(std::lround(std::clamp(place, 0.0, 1.0) * (count - 1)));
}

} // namespace gui
