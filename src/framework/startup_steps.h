#pragma once

#include <QString>

#include <functional>

namespace framework {

// Steps of the start-up sequence (PRG_START) that the parts of the program above the shell's
// own code provide: each fills its step at start-up; a step left empty is skipped.
// companyName gives the first company-name line of "CONFIG.MEM".
struct StartupSteps
{
    std::function<void()> GEN_DBF;
    std::function<void()> LOAD_IVA;
    std::function<void()> CFG_PRG_FIRST; // the configuration dialog in its first-start form
    std::function<QString()> companyName;
    std::function<void()> CHK_SCA;
};
StartupSteps &startupSteps();

// The access-password dialog for the parts of the program below the one that owns it (the
// stock check, the deletion of a customer's jobs): true when the password was confirmed. Set
// at start-up; while it is unset every request is refused.
std::function<bool()> &passwordPrompt();
// Asks through passwordPrompt(); false when it is unset.
bool askPassword();

} // namespace framework
