#pragma once

namespace documents {

// Declares the documents' list windows to the framework and their entries to the main menu
// and bar. Runs at start-up, before the frame is built.
void registerEntries();

} // namespace documents
