#pragma once

namespace accounts {

// Hands this subsystem's steps to the rest of the program: the ledger's generated rows are
// written again at the end of every index rebuild. Runs at start-up.
void registerEntries();

} // namespace accounts
