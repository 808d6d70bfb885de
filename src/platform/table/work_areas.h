#pragma once

#include "platform/table/work_area.h"

#include <QString>

#include <array>
#include <memory>

namespace table {

// The work areas 1..255 of the process: which table each holds under which alias, the current
// area, and the engine-wide switches (soft seek, the network-error flag).
class WorkAreas final
{
public:
    static constexpr int kCount = 255;

    WorkAreas() = default;
    WorkAreas(const WorkAreas &) = delete;
    WorkAreas &operator=(const WorkAreas &) = delete;

    struct Opening
    {
        QString alias; // formed in every case, as the caller reports it
        int area = 0;  // 0 when every area is taken
        OpenResult result = OpenResult::Missing;
        bool isOpen() const { return result == OpenResult::Opened; }
    };

    // Opens name in the lowest free area under the alias "first three letters of the file name"
    // + "_" + area ("CLI_7") and makes that area current. A refusal by another holder sets the
    // network-error flag (reset by every open); a missing file does not. Damaged files throw.
    Opening open(const QString &name, bool exclusive = false);
    // Appends on the alias's area; a refused append lock sets the network-error flag (reset by
    // every append).
    bool append(const QString &alias);

    // Null when no table is open under the alias (case-insensitive).
    WorkArea *find(const QString &alias) const;
    WorkArea *area(int number) const;       // null when free
    int areaOf(const QString &alias) const; // 0 when none

    void close(const QString &alias);
    void closeAll();

    int current() const { return m_current; }
    bool select(int number);
    bool select(const QString &alias);
    WorkArea *currentArea() const { return area(m_current); }
    bool used() const { return currentArea() != nullptr; } // USED()

    bool networkError() const { return m_networkError; }

    bool softSeek() const { return m_softSeek; }
    void setSoftSeek(bool on);

    // The alias an opening of name in area would get.
    static QString aliasFor(const QString &name, int area);

private:
    std::array<std::unique_ptr<WorkArea>, kCount + 1> m_areas; // [0] unused
    int m_current = 1;
    bool m_networkError = false;
    bool m_softSeek = true;
};

// The work areas of the process: every table the program opens is in them.
WorkAreas &workAreas();

} // namespace table
