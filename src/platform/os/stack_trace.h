#pragma once

#include <QString>

#include <vector>

namespace os {

// One call of a stack, innermost first. file and line come from the debug information and
// are empty / 0 where it is missing (system libraries); function is demangled.
struct StackFrame
{
    QString file;
    QString function;
    int line = 0;
};

// The stack of the most recent C++ throw, captured at the throw itself (the handler that
// catches it runs after the stack has unwound). Empty when nothing was thrown yet.
std::vector<StackFrame> lastThrowStack();

// The stack of the caller of this function.
std::vector<StackFrame> currentStack();

} // namespace os
