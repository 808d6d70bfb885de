/*
 * Holds the process's one Program, created on first use; resetProgram replaces it with a new
 * default-built one.
 */
#include "shell/program.h"

#include <memory>

namespace shell {

static std::unique_ptr<Program> &instance()
{
    static std::unique_ptr<Program> state = std::make_unique<Program>();
    return state;
}

Program &program()
{
    return *instance();
}

void resetProgram()
{
    // The old Program is destroyed here, so references from earlier program() calls dangle.
    instance() = std::make_unique<Program>();
}

} // namespace shell
