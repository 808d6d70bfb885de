#pragma once

#include <cstdint>

namespace gui {
class Meter;
class MeterLabel;
} // namespace gui

namespace jobs {

// Creators (missing tables made empty; see setup::createArchive) and rebuilders (pack and
// tags; see setup::rebuildArchive) of this subsystem's tables. A rebuilder returns the
// record count of its first table (0 when that table could not be held).
int MUR_DB();
std::uint32_t MUR_IDX(gui::MeterLabel &label, gui::Meter &meter);
int MMUR_DB();
std::uint32_t MMUR_IDX(gui::MeterLabel &label, gui::Meter &meter);

} // namespace jobs
