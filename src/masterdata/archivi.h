#pragma once

#include <cstdint>

namespace framework {
struct Archive;
}

namespace gui {
class Meter;
class MeterLabel;
} // namespace gui

namespace masterdata {

// The archives of this subsystem's tables, as the creators and rebuilders below use them.
extern const framework::Archive CIT_ARCHIVE;
extern const framework::Archive CLI_ARCHIVE;
extern const framework::Archive FOR_ARCHIVE;
extern const framework::Archive ART_ARCHIVE;
extern const framework::Archive IVA_ARCHIVE;
extern const framework::Archive PAG_ARCHIVE;
extern const framework::Archive EMI_ARCHIVE;

// Creators (missing tables made empty; see framework::createArchive) and rebuilders (pack and
// tags; see framework::rebuildArchive) of this subsystem's tables. A rebuilder returns the
// record count of its first table (0 when that table could not be held).
int CIT_DB();
std::uint32_t CIT_IDX(gui::MeterLabel &label, gui::Meter &meter);
int CLI_DB();
std::uint32_t CLI_IDX(gui::MeterLabel &label, gui::Meter &meter);
int FOR_DB();
std::uint32_t FOR_IDX(gui::MeterLabel &label, gui::Meter &meter);
int ART_DB();
std::uint32_t ART_IDX(gui::MeterLabel &label, gui::Meter &meter);
int IVA_DB();
std::uint32_t IVA_IDX(gui::MeterLabel &label, gui::Meter &meter);
int PAG_DB();
std::uint32_t PAG_IDX(gui::MeterLabel &label, gui::Meter &meter);
int EMI_DB();
std::uint32_t EMI_IDX(gui::MeterLabel &label, gui::Meter &meter);

} // namespace masterdata
