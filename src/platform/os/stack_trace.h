#pragma once

#include <QString>

#include <vector>

namespace os {

// One call of a stack, innermost first. file and line come from the debug information and
// are empty / 0 where it is missing (system libraries); function is demangled, with its
// parameter list, and "?" when no name is known.
struct StackFrame
{
    QString file;
    QString function;
    int line = 0;
    // One of the program's own routines: its debug information places it in a source file of
    // the program, neither in a shared library nor in a system header (the standard library's
    // templates) nor in code built without debug information (the runtime's start-up).
    bool own = false;
};

// The routine's name without its parameter list: "table::WorkArea::open".
QString routineName(const QString &function);

// The stack of the most recent C++ throw, captured at the throw itself (the handler that
// catches it runs after the stack has unwound). Empty when nothing was thrown yet.
std::vector<StackFrame> lastThrowStack();

// The stack of the caller of this function.
std::vector<StackFrame> currentStack();

} // namespace os
