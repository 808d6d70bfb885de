/*
 * Calls each program part's registration in turn: setup first, then the shell's own about entry,
 * then the remaining parts.
 */
#include "shell/entries.h"

#include "accounts/entries.h"
#include "costs/entries.h"
#include "documents/entries.h"
#include "jobs/entries.h"
#include "masterdata/entries.h"
#include "setup/entries.h"
#include "shell/zefoapp.h"
#include "warehouse/entries.h"

namespace shell {

void registerEntries()
{
    setup::registerEntries();
    registerAboutEntry();
    masterdata::registerEntries();
    warehouse::registerEntries();
    accounts::registerEntries();
    documents::registerEntries();
    jobs::registerEntries();
    costs::registerEntries();
}

} // namespace shell
