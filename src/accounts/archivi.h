#pragma once

#include <cstdint>
#include <utility>

namespace gui {
class Meter;
class MeterLabel;
} // namespace gui

namespace accounts {

// Creators (missing tables made empty; see setup::createArchive) and rebuilders (pack and
// tags; see setup::rebuildArchive) of this subsystem's tables. A rebuilder returns the
// record count of its first table (0 when that table could not be held).
int MCLI_DB();
std::uint32_t MCLI_IDX(gui::MeterLabel &label, gui::Meter &meter);
int MFOR_DB();
std::uint32_t MFOR_IDX(gui::MeterLabel &label, gui::Meter &meter);
int SCAD_DB();
// Suppliers' count, then customers'.
std::pair<std::uint32_t, std::uint32_t> SCAD_IDX(gui::MeterLabel &label, gui::Meter &meter);

} // namespace accounts
