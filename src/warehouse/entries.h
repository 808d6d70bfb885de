#pragma once

namespace warehouse {

// Hands the warehouse's steps to the rest of the program: the stock recount `VER_MAG` becomes
// the rebuild's follow-up step. Runs at start-up, before the frame is built.
void registerEntries();

} // namespace warehouse
