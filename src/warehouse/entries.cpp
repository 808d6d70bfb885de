#include "warehouse/entries.h"

#include "setup/indici.h"
#include "warehouse/ver_mag.h"

namespace warehouse {

void registerEntries()
{
    setup::rebuildFollowUps().VER_MAG = [](gui::MeterLabel &label, gui::Meter &meter) {
        return VER_MAG(label, meter);
    };
}

} // namespace warehouse
