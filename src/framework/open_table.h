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
    // Not open, and the user has been told why: the caller ends its operation without words
    // of its own.
    static OpenTable refusedAndTold(const QString &alias)
    {
        OpenTable table(alias, false);
        table.m_told = true;
        return table;
    }
    ~OpenTable();
    OpenTable(const OpenTable &) = delete;
    OpenTable &operator=(const OpenTable &) = delete;
    OpenTable(OpenTable &&other) noexcept;
    OpenTable &operator=(OpenTable &&other) noexcept;

    const QString &alias() const { return m_alias; }
    bool isOpen() const { return m_open; }
    explicit operator bool() const { return m_open; }
    // Not open, and the user already knows why (no "occupato" of the caller's own to follow).
    bool told() const { return m_told; }
    // The table's work area. Requires: isOpen().
    table::WorkArea &area() const;
    // Closes the table now (nothing when it is not open).
    void close();

private:
    QString m_alias;
    bool m_open = false;
    bool m_told = false;
};

} // namespace framework
