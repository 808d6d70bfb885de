#pragma once

#include "printing/report.h"

#include <QString>

#include <vector>

// An in-memory table for reports: rows walked by the report's default skip and loop condition.
struct Row
{
    QString code;
    QString name;
    double amount = 0;
    xbase::Date date;
};

class ListSource
{
public:
    explicit ListSource(std::vector<Row> rows) : m_rows(std::move(rows)) {}
    printing::ReportSource source()
    {
        return {[this](int n) {
                    const int before = m_at;
                    m_at = std::clamp(m_at + n, 0, int(m_rows.size()));
                    return m_at - before;
                },
                [this] { return m_at >= int(m_rows.size()); }, [this] { m_at = 0; }};
    }
    // At the end, like a table past its last record, a blank row.
    const Row &current() const
    {
        static const Row blank;
        return m_at < int(m_rows.size()) ? m_rows[m_at] : blank;
    }
    int position() const { return m_at; }
    const std::vector<Row> &rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
    int m_at = 0;
};

inline std::vector<Row> numberedRows(int count)
{
    std::vector<Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("C%1").arg(i, 4, 10, QChar(u'0')),
                        QStringLiteral("Cliente numero %1").arg(i), i * 1.25 + 0.01,
                        xbase::Date::fromYmd(2026, 1 + i % 12, 1 + i % 28)});
    return rows;
}
