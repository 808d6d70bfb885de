#include "framework/startup_steps.h"

namespace framework {

StartupSteps &startupSteps()
{
    static StartupSteps steps;
    return steps;
}

} // namespace framework
