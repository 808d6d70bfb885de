#pragma once

#include <cstdint>

namespace gui {
class Meter;
class MeterLabel;
} // namespace gui

namespace documents {

// Creators (missing tables made empty; see setup::createArchive) and rebuilders (pack and
// tags; see setup::rebuildArchive) of this subsystem's tables. A rebuilder returns the
// record count of its first table (0 when that table could not be held).
int DDT_DB();
std::uint32_t DDT_IDX(gui::MeterLabel &label, gui::Meter &meter);
int FAT_DB();
std::uint32_t FAT_IDX(gui::MeterLabel &label, gui::Meter &meter);
int NOT_DB();
std::uint32_t NOT_IDX(gui::MeterLabel &label, gui::Meter &meter);
int PRV_DB();
std::uint32_t PRV_IDX(gui::MeterLabel &label, gui::Meter &meter);
int OFR_DB();
std::uint32_t OFR_IDX(gui::MeterLabel &label, gui::Meter &meter);

} // namespace documents
