#pragma once

#include <cstdint>

namespace framework {
struct Archive;
}

namespace gui {
class Meter;
class MeterLabel;
} // namespace gui

namespace warehouse {

// The archives of this subsystem's tables, as the creators and rebuilders below use them.
extern const framework::Archive RIM_ARCHIVE;
extern const framework::Archive CAR_ARCHIVE;
extern const framework::Archive PRO_ARCHIVE;
extern const framework::Archive RET_ARCHIVE;
extern const framework::Archive SCA_ARCHIVE;

// Creators (missing tables made empty; see framework::createArchive) and rebuilders (pack and
// tags; see framework::rebuildArchive) of this subsystem's tables. A rebuilder returns the
// record count of its first table (0 when that table could not be held).
int RIM_DB();
std::uint32_t RIM_IDX(gui::MeterLabel &label, gui::Meter &meter);
int CAR_DB();
std::uint32_t CAR_IDX(gui::MeterLabel &label, gui::Meter &meter);
int PRO_DB();
std::uint32_t PRO_IDX(gui::MeterLabel &label, gui::Meter &meter);
int RET_DB();
std::uint32_t RET_IDX(gui::MeterLabel &label, gui::Meter &meter);
int SCA_DB();
std::uint32_t SCA_IDX(gui::MeterLabel &label, gui::Meter &meter);

} // namespace warehouse
