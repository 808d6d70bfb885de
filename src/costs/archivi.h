#pragma once

#include <cstdint>

namespace framework {
struct Archive;
}

namespace gui {
class Meter;
class MeterLabel;
} // namespace gui

namespace costs {

// The archives of this subsystem's tables, as the creators and rebuilders below use them.
extern const framework::Archive COS_ARCHIVE;
extern const framework::Archive RIC_ARCHIVE;
extern const framework::Archive MCOS_ARCHIVE;
extern const framework::Archive MRIC_ARCHIVE;

// Creators (missing tables made empty; see framework::createArchive) and rebuilders (pack and
// tags; see framework::rebuildArchive) of this subsystem's tables. A rebuilder returns the
// record count of its first table (0 when that table could not be held).
int COS_DB();
std::uint32_t COS_IDX(gui::MeterLabel &label, gui::Meter &meter);
int RIC_DB();
std::uint32_t RIC_IDX(gui::MeterLabel &label, gui::Meter &meter);
int MCOS_DB();
std::uint32_t MCOS_IDX(gui::MeterLabel &label, gui::Meter &meter);
int MRIC_DB();
std::uint32_t MRIC_IDX(gui::MeterLabel &label, gui::Meter &meter);

} // namespace costs
