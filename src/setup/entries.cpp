#include "setup/entries.h"

#include "setup/config.h"
#include "setup/crea_db.h"
#include "setup/indici.h"
#include "shell/mainmenu.h"
#include "shell/password_dialog.h"
#include "shell/zefo.h"

namespace setup {

void registerEntries()
{
    shell::StartupSteps &steps = shell::startupSteps();
    steps.GEN_DBF = [] { GEN_DBF(); };
    steps.CFG_PRG_FIRST = [] { CFG_PRG(QStringLiteral("noPAS")); };
    steps.companyName = [] { return companyName(); };
    accessPasswordPrompt() = [] { return shell::PASSWORD(); };
    shell::registerEntry(QStringLiteral("IND_DBF"), [] { IND_DBF(); });
    shell::registerEntry(QStringLiteral("CFG_PRG"), [] { CFG_PRG(); });
}

} // namespace setup
