#include "shell/application.h"
#include "shell/entries.h"
#include "shell/errorsys.h"
#include "shell/password_option.h"
#include "shell/zefo.h"

int main(int argc, char **argv)
{
    // The administrator sets the installation's access password without starting the program.
    if (shell::hasSetPasswordOption(argc, argv))
        return shell::runSetPasswordOption();
    // The error handler comes first, so that even the start-up reports its faults.
    shell::ERRORSYS();
    shell::Application app(argc, argv);
    shell::registerEntries();
    return shell::MAIN() ? 0 : 1;
}
