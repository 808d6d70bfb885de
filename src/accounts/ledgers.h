#pragma once

namespace accounts {

// The entry functions of the ledger windows, as the main menu calls them. Their register
// functions (MCLI_GET, MCLI_REPL, MCLI_STA, MCLI_SRC and the same under MFOR_, SCLI_, SFOR_)
// live in the framework's registry, declared by declareLedgers().
bool MCLI_BRW();
bool MFOR_BRW();
bool SCLI_BRW();
bool SFOR_BRW();
bool RCLI_PA();
bool RFOR_PA();

struct LedgerBook;

// Declares the movements and card windows' functions to the framework.
void declareLedgers();
// The same for one ledger's description (job accounting's).
void declareLedger(const LedgerBook &book);

} // namespace accounts
