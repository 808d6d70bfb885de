#include "accounts/archivi.h"

#include "setup/crea_db.h"
#include "setup/indici.h"

namespace accounts {

int MCLI_DB()
{
    return setup::createArchive("MCLI");
}

std::uint32_t MCLI_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("MCLI", label, meter);
}

int MFOR_DB()
{
    return setup::createArchive("MFOR");
}

std::uint32_t MFOR_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("MFOR", label, meter);
}

int SCAD_DB()
{
    return setup::createArchive("SCAD");
}

std::pair<std::uint32_t, std::uint32_t> SCAD_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    const auto counts = setup::rebuildArchive(setup::archiveWith("SCAD"), label, meter);
    return {counts.at(0).count, counts.at(1).count};
}

} // namespace accounts
