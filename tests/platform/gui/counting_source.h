#pragma once

#include "platform/gui/record_source.h"

#include <algorithm>
#include <cmath>
#include <functional>

// A table-like record source of records 1..count in record order, with hidden records (a
// filter, or deleted records) skipped the way a work area skips them. It counts every record
// it positions on, so tests can show that a grid reads only the rows it shows.
class CountingSource final : public gui::RecordSource
{
public:
    explicit CountingSource(std::int64_t count, std::function<bool(std::int64_t)> hidden = {})
        : m_count(count), m_hidden(std::move(hidden))
    {
        goTop();
        m_reads = 0;
    }

    std::int64_t reads() const { return m_reads; }
    void resetReads() { m_reads = 0; }
    // A seek: the first visible record at or after key (past the end: eof, record 0).
    void seek(std::int64_t key)
    {
        m_record = key;
        while (m_record <= m_count && isHidden(m_record))
            ++m_record;
        if (m_record > m_count)
            m_record = 0;
        ++m_reads;
    }
    void setCount(std::int64_t count) { m_count = count; }
    std::int64_t count() const { return m_count; }

    void goTop() override
    {
        m_record = 0;
        for (std::int64_t r = 1; r <= m_count; ++r) {
            ++m_reads;
            if (!isHidden(r)) {
                m_record = r;
                return;
            }
        }
    }
    void goBottom() override
    {
        m_record = 0;
        for (std::int64_t r = m_count; r >= 1; --r) {
            ++m_reads;
            if (!isHidden(r)) {
                m_record = r;
                return;
            }
        }
    }
    std::int64_t skip(std::int64_t n) override
    {
        const int step = n > 0 ? 1 : -1;
        std::int64_t moved = 0;
        for (std::int64_t done = 0; done != n; done += step) {
            std::int64_t r = m_record + step;
            while (r >= 1 && r <= m_count && isHidden(r)) {
                ++m_reads;
                r += step;
            }
            if (r < 1 || r > m_count)
                break;
            ++m_reads;
            m_record = r;
            moved += step;
        }
        return moved;
    }
    RecordNumber recordNumber() const override { return m_record; }
    void goTo(RecordNumber record) override
    {
        m_record = record;
        ++m_reads;
    }
    // The tests never hide every record, so only a zero count is empty.
    bool isEmpty() const override { return m_count == 0; }
    double position() const override
    {
        return m_count <= 1 ? 0.0 : double(m_record - 1) / double(m_count - 1);
    }
    void goToPosition(double place) override
    {
        m_record = 1 + std::llround(std::clamp(place, 0.0, 1.0) * double(m_count - 1));
        ++m_reads;
        if (isHidden(m_record) && skip(1) == 0)
            skip(-1);
    }

private:
    bool isHidden(std::int64_t r) const { return m_hidden && m_hidden(r); }

    std::int64_t m_count;
    std::function<bool(std::int64_t)> m_hidden;
    std::int64_t m_record = 0;
    std::int64_t m_reads = 0;
};
