/*
 * Keeps the process's open tables in slots 1..255, each owned by a unique_ptr, with slot 0 left
 * unused so that an area number is also its index. open takes the lowest free slot, forms the
 * alias from the name and the area number, and stores the table and makes it current only when the
 * opening succeeds. find, close and select reach a slot through areaOf's case-insensitive alias
 * search. The soft-seek switch is kept here and passed to every stored area and to each area
 * opened later. workAreas hands out a single function-local static instance.
 */
#include "platform/table/work_areas.h"

#include "platform/table/table_files.h"

namespace table {

QString WorkAreas::aliasFor(const QString &name, int area)
{
    // The alias is the first three letters of the base name from tableBaseName, upper-cased, then
    // "_" and the area: a base name "clienti" in area 7 gives "CLI_7". A base name shorter than
    // three letters is used whole.
    return tableBaseName(name).left(3).toUpper() + QLatin1Char('_') + QString::number(area);
}

WorkAreas::Opening WorkAreas::open(const QString &name, bool exclusive)
{
    Opening opening;
    m_networkError = false;
    // The scan stops at the first free slot, so area stays 0 only when all 255 slots are taken.
    for (int n = 1; n <= kCount; ++n) {
        if (!m_areas[size_t(n)]) {
            opening.area = n;
            break;
        }
    }
    if (opening.area == 0) {
        opening.result = OpenResult::Refused;
        return opening;
    }
    opening.alias = aliasFor(name, opening.area);
    auto area = std::make_unique<WorkArea>();
    // The new area gets the switch here because setSoftSeek only reaches areas already stored in
    // m_areas.
    area->setSoftSeek(m_softSeek);
    opening.result = area->open(name, exclusive, opening.alias);
    // Only a refusal raises the flag; any other failure leaves it false from the reset above.
    if (opening.result == OpenResult::Refused)
        m_networkError = true;
    // On failure the local unique_ptr destroys the WorkArea and the slot stays free, while the
    // alias is still handed back for the caller to report.
    if (opening.isOpen()) {
        m_areas[size_t(opening.area)] = std::move(area);
        m_current = opening.area;
    }
    return opening;
}

bool WorkAreas::append(const QString &alias)
{
    m_networkError = false;
    WorkArea *area = find(alias);
    if (!area)
        return false;
    const bool appended = area->append();
    m_networkError = !appended;
    return appended;
}

WorkArea *WorkAreas::find(const QString &alias) const
{
    const int n = areaOf(alias);
    return n ? m_areas[size_t(n)].get() : nullptr;
}

WorkArea *WorkAreas::area(int number) const
{
    return number >= 1 && number <= kCount ? m_areas[size_t(number)].get() : nullptr;
}

int WorkAreas::areaOf(const QString &alias) const
{
    for (int n = 1; n <= kCount; ++n) {
        const auto &area = m_areas[size_t(n)];
        if (area && area->alias().compare(alias, Qt::CaseInsensitive) == 0)
            return n;
    }
    return 0;
}

void WorkAreas::close(const QString &alias)
{
    const int n = areaOf(alias);
    if (!n)
        return;
    // Moving the pointer out empties the slot before closing, and the area is destroyed when the
    // local ends. m_current is not changed, so currentArea() can be null afterwards.
    auto area = std::move(m_areas[size_t(n)]);
    area->close();
}

void WorkAreas::closeAll()
{
    for (int n = 1; n <= kCount; ++n) {
        if (auto area = std::move(m_areas[size_t(n)]))
            area->close();
    }
}

bool WorkAreas::select(int number)
{
    if (number < 1 || number > kCount)
        return false;
    // A free area can be selected too; used() then reports false.
    m_current = number;
    return true;
}

bool WorkAreas::select(const QString &alias)
{
    const int n = areaOf(alias);
    if (!n)
        return false;
    m_current = n;
    return true;
}

void WorkAreas::setSoftSeek(bool on)
{
    m_softSeek = on;
    for (auto &area : m_areas) {
        if (area)
            area->setSoftSeek(on);
    }
}

WorkAreas &workAreas()
{
    static WorkAreas areas;
    return areas;
}

} // namespace table
