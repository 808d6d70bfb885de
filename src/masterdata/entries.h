#pragma once

namespace masterdata {

// Declares the registers of the master data to the list-window framework and their entries to
// the main menu and bar. Runs at start-up, before the frame is built.
void registerEntries();

} // namespace masterdata
