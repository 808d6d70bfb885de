#pragma once

#include <cstdint>

namespace framework {
struct Archive;
}

namespace gui {
class Meter;
class MeterLabel;
} // namespace gui

namespace jobs {

// The archives of this subsystem's tables, as the creators and rebuilders below use them.
extern const framework::Archive MUR_ARCHIVE;
extern const framework::Archive MMUR_ARCHIVE;

// Creators (missing tables made empty; see framework::createArchive) and rebuilders (pack and
// tags; see framework::rebuildArchive) of this subsystem's tables. A rebuilder returns the
// record count of its first table (0 when that table could not be held).
int MUR_DB();
std::uint32_t MUR_IDX(gui::MeterLabel &label, gui::Meter &meter);
int MMUR_DB();
std::uint32_t MMUR_IDX(gui::MeterLabel &label, gui::Meter &meter);

} // namespace jobs
