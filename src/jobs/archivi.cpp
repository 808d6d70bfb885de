#include "jobs/archivi.h"

#include "setup/crea_db.h"
#include "setup/indici.h"

namespace jobs {

int MUR_DB()
{
    return setup::createArchive("MUR");
}

std::uint32_t MUR_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("MUR", label, meter);
}

int MMUR_DB()
{
    return setup::createArchive("MMUR");
}

std::uint32_t MMUR_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return setup::rebuildArchive("MMUR", label, meter);
}

} // namespace jobs
