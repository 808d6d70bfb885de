#include "accounts/entries.h"
#include "costs/entries.h"
#include "documents/entries.h"
#include "jobs/entries.h"
#include "masterdata/entries.h"
#include "setup/entries.h"
#include "shell/application.h"
#include "shell/errorsys.h"
#include "shell/password_option.h"
#include "shell/zefo.h"
#include "shell/zefoapp.h"
#include "warehouse/entries.h"

int main(int argc, char **argv)
{
    // The administrator sets the installation's access password without starting the program.
    if (shell::hasSetPasswordOption(argc, argv))
        return shell::runSetPasswordOption();
    // The error handler comes first, so that even the start-up reports its faults.
    shell::ERRORSYS();
    shell::Application app(argc, argv);
    setup::registerEntries();
    shell::registerAboutEntry();
    masterdata::registerEntries();
    warehouse::registerEntries();
    accounts::registerEntries();
    documents::registerEntries();
    jobs::registerEntries();
    costs::registerEntries();
    return shell::MAIN() ? 0 : 1;
}
