#include "accounts/entries.h"

#include "accounts/movcli.h"
#include "setup/indici.h"

namespace accounts {

void registerEntries()
{
    setup::rebuildFollowUps().VER_CONT = &VER_CONT;
}

} // namespace accounts
