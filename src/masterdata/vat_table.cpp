/*
 * Keeps the VAT codes in one process-wide VatTable. LOAD_IVA fills it from CODIVA, and lookups
 * search it by code.
 */
#include "masterdata/vat_table.h"

#include "framework/open_table.h"
#include "framework/zefofw.h"
#include "platform/table/work_area.h"

namespace masterdata {

namespace {

constexpr int kDescriptionOrder = 2;

} // namespace

VatTable &VatTable::instance()
{
    // A function-local static, constructed on the first call and shared by every caller, IVA_PUB
    // included.
    static VatTable table;
    return table;
}

// Linear search: with duplicate codes, the first entry loaded wins.
const VatTable::Entry *VatTable::find(int code) const
{
    for (const Entry &entry : m_entries)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

bool VatTable::contains(int code) const
{
    return find(code) != nullptr;
}

int VatTable::rate(int code) const
{
    const Entry *entry = find(code);
    // An unknown code gives rate 0, the same as a real zero rate; use contains to tell them apart.
    return entry ? entry->rate : 0;
}

QString VatTable::description(int code) const
{
    const Entry *entry = find(code);
    return entry ? entry->description : QString();
}

VatTable &IVA_PUB()
{
    return VatTable::instance();
}

bool LOAD_IVA()
{
    VatTable &table = IVA_PUB();
    // The table is cleared before opening, so when CODIVA cannot be opened it stays empty and the
    // call still returns true.
    table.clear();
    framework::OpenTable opened = framework::APRI_DB(QStringLiteral("CODIVA"));
    if (!opened)
        return true;
    table::WorkArea &area = opened.area();
    area.setOrder(kDescriptionOrder);
    // Entries are appended in the selected order, and the numeric columns are truncated to int.
    for (area.goTop(); !area.eof(); area.skip(1))
        table.append({int(area.value(u"CODIVA").number()), int(area.value(u"ALIQUOTA").number()),
                      area.value(u"DESIVA").text()});
    return true;
}

} // namespace masterdata
