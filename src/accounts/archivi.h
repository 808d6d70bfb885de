#pragma once

#include <cstdint>
#include <utility>

namespace framework {
struct Archive;
}

namespace gui {
class Meter;
class MeterLabel;
} // namespace gui

namespace accounts {

// The archives of this subsystem's tables, as the creators and rebuilders below use them.
extern const framework::Archive MCLI_ARCHIVE;
extern const framework::Archive MFOR_ARCHIVE;
extern const framework::Archive SCAD_ARCHIVE;

// Creators (missing tables made empty; see framework::createArchive) and rebuilders (pack and
// tags; see framework::rebuildArchive) of this subsystem's tables. A rebuilder returns the
// record count of its first table (0 when that table could not be held).
int MCLI_DB();
std::uint32_t MCLI_IDX(gui::MeterLabel &label, gui::Meter &meter);
int MFOR_DB();
std::uint32_t MFOR_IDX(gui::MeterLabel &label, gui::Meter &meter);
int SCAD_DB();
// Suppliers' count, then customers'.
std::pair<std::uint32_t, std::uint32_t> SCAD_IDX(gui::MeterLabel &label, gui::Meter &meter);

} // namespace accounts
