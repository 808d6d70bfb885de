#pragma once

#include "platform/gui/record_source.h"

#include <functional>

namespace gui {

// A cursor over an in-memory array (line grids, lists). Rows are numbered from 1; top, bottom
// and skip are clamped to the array, whose size may change between calls (rows appended,
// removed).
class ArraySource final : public RecordSource
{
public:
    explicit ArraySource(std::function<int()> rowCount);

    // Current row, 0-based; -1 when the array is empty.
    int row() const;
    int rowCount() const { return m_count(); }

    void goTop() override;
    void goBottom() override;
    std::int64_t skip(std::int64_t n) override;
    RecordNumber recordNumber() const override;
    void goTo(RecordNumber record) override;
    bool isEmpty() const override { return m_count() <= 0; }
    double position() const override;
    void goToPosition(double place) override;

private:
    std::function<int()> m_count;
    int m_row = 0;
};

} // namespace gui
