/*
 * Holds the process-wide start-up steps and password prompt as statics built on first call;
 * askPassword refuses while the prompt is unset.
 */
#include "framework/startup_steps.h"

namespace framework {

StartupSteps &startupSteps()
{
    static StartupSteps steps;
    return steps;
}

std::function<bool()> &passwordPrompt()
{
    static std::function<bool()> prompt;
    return prompt;
}

bool askPassword()
{
    const std::function<bool()> &prompt = passwordPrompt();
    return prompt && prompt();
}

} // namespace framework
