#include "warehouse/entries.h"

#include "framework/archives.h"
#include "warehouse/ver_mag.h"

namespace warehouse {

void registerEntries()
{
    framework::rebuildFollowUps().VER_MAG = [](gui::MeterLabel &label, gui::Meter &meter) {
        return VER_MAG(label, meter);
    };
}

} // namespace warehouse
