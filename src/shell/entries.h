#pragma once

namespace shell {

// Registers the entry points of every part of the program (and the about box), before the menu
// and the bar are built: an item whose entry is registered is enabled.
void registerEntries();

} // namespace shell
