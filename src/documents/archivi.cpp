#include "documents/archivi.h"

#include "setup/crea_db.h"
#include "setup/indici.h"

namespace documents {

int DDT_DB()
{
    return setup::createArchive("DDT");
}

std::uint32_t DDT_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("DDT", label, meter);
}

int FAT_DB()
{
    return setup::createArchive("FAT");
}

std::uint32_t FAT_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("FAT", label, meter);
}

int NOT_DB()
{
    return setup::createArchive("NOT");
}

std::uint32_t NOT_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("NOT", label, meter);
}

int PRV_DB()
{
    return setup::createArchive("PRV");
}

std::uint32_t PRV_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("PRV", label, meter);
}

int OFR_DB()
{
    return setup::createArchive("OFR");
}

std::uint32_t OFR_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("OFR", label, meter);
}

} // namespace documents
