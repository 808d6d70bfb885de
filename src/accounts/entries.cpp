#include "accounts/entries.h"

#include "accounts/movcli.h"
#include "framework/archives.h"

namespace accounts {

void registerEntries()
{
    framework::rebuildFollowUps().VER_CONT = &VER_CONT;
}

} // namespace accounts
