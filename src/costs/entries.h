#pragma once

namespace costs {

// Declares the headings', movements' and cards' functions to the framework and registers the
// menu's entries: "Archivio Costi", "Archivio Ricavi", and under "Esercizio" the movements,
// cards and summaries of both sides and the balance. Runs at start-up.
void registerEntries();

} // namespace costs
