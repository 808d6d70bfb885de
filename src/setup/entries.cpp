/*
 * Connects this subsystem to the shell by assigning forwarding lambdas to the shared start-up
 * slots, the temporary-article hook, both password hooks and two named menu entries. Only
 * companyName's and GEN_TEMP's results are passed back; the others are discarded.
 */
#include "setup/entries.h"

#include "framework/archives.h"
#include "framework/entry_registry.h"
#include "framework/startup_steps.h"
#include "setup/config.h"
#include "setup/crea_db.h"
#include "setup/indici.h"
#include "setup/password_dialog.h"

namespace setup {

void registerEntries()
{
    framework::StartupSteps &steps = framework::startupSteps();
    steps.GEN_DBF = [] { GEN_DBF(); };
    steps.CFG_PRG_FIRST = [] { CFG_PRG(QStringLiteral("noPAS")); };
    steps.companyName = [] { return companyName(); };
    framework::temporaryArticleCopy() = [] { return GEN_TEMP(); };
    // Without this assignment, CFG_PRG opened from the menu always refuses.
    accessPasswordPrompt() = [] { return setup::PASSWORD(); };
    framework::passwordPrompt() = [] { return setup::PASSWORD(); };
    framework::registerEntry(QStringLiteral("IND_DBF"), [] { IND_DBF(); });
    framework::registerEntry(QStringLiteral("CFG_PRG"), [] { CFG_PRG(); });
}

} // namespace setup
