#include "costs/archivi.h"

#include "setup/crea_db.h"
#include "setup/indici.h"

namespace costs {

int COS_DB()
{
    return setup::createArchive("COS");
}

std::uint32_t COS_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("COS", label, meter);
}

int RIC_DB()
{
    return setup::createArchive("RIC");
}

std::uint32_t RIC_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("RIC", label, meter);
}

int MCOS_DB()
{
    return setup::createArchive("MCOS");
}

std::uint32_t MCOS_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("MCOS", label, meter);
}

int MRIC_DB()
{
    return setup::createArchive("MRIC");
}

std::uint32_t MRIC_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("MRIC", label, meter);
}

} // namespace costs
