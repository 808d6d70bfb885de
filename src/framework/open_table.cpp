#include "framework/open_table.h"

#include "platform/table/work_areas.h"

#include <utility>

namespace framework {

OpenTable::~OpenTable()
{
    try {
        close();
    } catch (...) {
        // A destructor cannot report (a fault unwinding a save would end the program); what
        // could not be written is dropped by the table's close, and close() reports it.
    }
}

OpenTable::OpenTable(OpenTable &&other) noexcept
    : m_alias(std::move(other.m_alias)), m_open(std::exchange(other.m_open, false)),
      m_told(other.m_told)
{}

OpenTable &OpenTable::operator=(OpenTable &&other) noexcept
{
    if (this != &other) {
        close();
        m_alias = std::move(other.m_alias);
        m_open = std::exchange(other.m_open, false);
        m_told = other.m_told;
    }
    return *this;
}

table::WorkArea &OpenTable::area() const
{
    Q_ASSERT(m_open);
    table::WorkArea *area = table::workAreas().find(m_alias);
    Q_ASSERT(area);
    return *area;
}

void OpenTable::close()
{
    if (!m_open)
        return;
    m_open = false;
    table::workAreas().close(m_alias);
}

} // namespace framework
