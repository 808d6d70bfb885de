#include "setup/entries.h"
#include "shell/application.h"
#include "shell/errorsys.h"
#include "shell/zefo.h"

int main(int argc, char **argv)
{
    // The error handler comes first, so that even the start-up reports its faults.
    shell::ERRORSYS();
    shell::Application app(argc, argv);
    setup::registerEntries();
    return shell::MAIN() ? 0 : 1;
}
