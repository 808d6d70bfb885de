#pragma once

namespace setup {

// Hands the shell this subsystem's steps: `GEN_DBF` and the first-start configuration in the
// start-up sequence, the company name for the frame's title, `GEN_TEMP` for the inventory to a
// date, and the menu entries "IND_DBF" ("Verifica Archivi") and "CFG_PRG" ("Configurazione").
// Call before the frame is built.
void registerEntries();

} // namespace setup
