#pragma once

#include <cstdint>

namespace framework {
struct Archive;
}

namespace gui {
class Meter;
class MeterLabel;
} // namespace gui

namespace documents {

// The archives of this subsystem's tables, as the creators and rebuilders below use them.
extern const framework::Archive DDT_ARCHIVE;
extern const framework::Archive FAT_ARCHIVE;
extern const framework::Archive NOT_ARCHIVE;
extern const framework::Archive PRV_ARCHIVE;
extern const framework::Archive OFR_ARCHIVE;

// Creators (missing tables made empty; see framework::createArchive) and rebuilders (pack and
// tags; see framework::rebuildArchive) of this subsystem's tables. A rebuilder returns the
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
