#include "masterdata/archivi.h"

#include "setup/crea_db.h"
#include "setup/indici.h"

namespace masterdata {

int CIT_DB()
{
    return setup::createArchive("CIT");
}

std::uint32_t CIT_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("CIT", label, meter);
}

int CLI_DB()
{
    return setup::createArchive("CLI");
}

std::uint32_t CLI_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("CLI", label, meter);
}

int FOR_DB()
{
    return setup::createArchive("FOR");
}

std::uint32_t FOR_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("FOR", label, meter);
}

int ART_DB()
{
    return setup::createArchive("ART");
}

std::uint32_t ART_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("ART", label, meter);
}

int IVA_DB()
{
    return setup::createArchive("IVA");
}

std::uint32_t IVA_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("IVA", label, meter);
}

int PAG_DB()
{
    return setup::createArchive("PAG");
}

std::uint32_t PAG_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("PAG", label, meter);
}

int EMI_DB()
{
    return setup::createArchive("EMI");
}

std::uint32_t EMI_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("EMI", label, meter);
}

} // namespace masterdata
