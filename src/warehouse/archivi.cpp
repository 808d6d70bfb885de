#include "warehouse/archivi.h"

#include "setup/crea_db.h"
#include "setup/indici.h"

namespace warehouse {

int RIM_DB()
{
    return setup::createArchive("RIM");
}

std::uint32_t RIM_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("RIM", label, meter);
}

int CAR_DB()
{
    return setup::createArchive("CAR");
}

std::uint32_t CAR_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("CAR", label, meter);
}

int PRO_DB()
{
    return setup::createArchive("PRO");
}

std::uint32_t PRO_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("PRO", label, meter);
}

int RET_DB()
{
    return setup::createArchive("RET");
}

std::uint32_t RET_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("RET", label, meter);
}

int SCA_DB()
{
    return setup::createArchive("SCA");
}

std::uint32_t SCA_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("SCA", label, meter);
}

} // namespace warehouse
