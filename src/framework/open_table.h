#pragma once

#include <QString>

namespace table {
class WorkArea;
class WorkAreas;
} // namespace table

namespace framework {

// A table opened by APRI_DB under its alias, closed when this goes. The alias is formed even
// when the open failed; then no table is open under it and the caller ends its operation.
class [[nodiscard]] OpenTable final
{
public:
    OpenTable() = default;
    OpenTable(const QString &alias, bool open) : m_alias(alias), m_open(open) {}
    ~OpenTable();
    OpenTable(const OpenTable &) = delete;
    OpenTable &operator=(const OpenTable &) = delete;
    OpenTable(OpenTable &&other) noexcept;
    OpenTable &operator=(OpenTable &&other) noexcept;

    const QString &alias() const { return m_alias; }
    bool isOpen() const { return m_open; }
    explicit operator bool() const { return m_open; }
    // The table's work area. Requires: isOpen().
    table::WorkArea &area() const;
    // Closes the table now (nothing when it is not open).
    void close();

private:
    QString m_alias;
    bool m_open = false;
};

} // namespace framework
