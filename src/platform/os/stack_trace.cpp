#include "platform/os/stack_trace.h"

#include <backtrace.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace os {

namespace {

constexpr int kMaxFrames = 72;

struct Capture
{
    void *pcs[kMaxFrames + 8];
    int count = 0;
};

Capture g_lastThrow; // one thread runs the program

backtrace_state *debugState()
{
    static backtrace_state *state = backtrace_create_state(nullptr, 0, nullptr, nullptr);
    return state;
}

QString demangle(const char *name)
{
    if (!name)
        return {};
    int status = 0;
    char *plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status == 0 && plain) {
        QString text = QString::fromUtf8(plain);
        std::free(plain);
        return text;
    }
    return QString::fromUtf8(name);
}

struct Resolved
{
    std::vector<StackFrame> *frames;
    bool inProgram = false;
    bool found = false;
};

// A header of the system (the standard library's templates, Qt's inline code) is no routine of
// the program even where the compiler put its code into the program.
bool systemFile(const char *file)
{
    return file && std::strncmp(file, "/usr/", 5) == 0;
}

int onPcInfo(void *data, uintptr_t, const char *file, int line, const char *function)
{
    auto *resolved = static_cast<Resolved *>(data);
    if (!function)
        return 0;
    resolved->frames->push_back({QString::fromUtf8(file ? file : ""), demangle(function), line,
                                 resolved->inProgram && file && !systemFile(file)});
    resolved->found = true;
    return 0;
}

void onSymInfo(void *data, uintptr_t, const char *name, uintptr_t, uintptr_t)
{
    auto *resolved = static_cast<Resolved *>(data);
    if (!name)
        return;
    resolved->frames->push_back({QString(), demangle(name), 0, false});
    resolved->found = true;
}

void onError(void *, const char *, int) {}

// Where the program's own code was loaded: this file is part of it.
const void *programBase()
{
    static const void *base = [] {
        Dl_info info{};
        return dladdr(reinterpret_cast<const void *>(&debugState), &info) ? info.dli_fbase
                                                                          : nullptr;
    }();
    return base;
}

std::vector<StackFrame> resolve(void *const *pcs, int count, int skip)
{
    std::vector<StackFrame> frames;
    for (int i = skip; i < count && int(frames.size()) < kMaxFrames; ++i) {
        // A return address points after the call: step back into it.
        const auto pc = reinterpret_cast<uintptr_t>(pcs[i]) - 1;
        Dl_info info{};
        const bool loaded = dladdr(pcs[i], &info) != 0;
        Resolved resolved{&frames, loaded && info.dli_fbase == programBase()};
        // The debug information names file, routine and line, inlined calls too; without it
        // the program's symbol table still names the routine.
        const QString object = QString::fromUtf8(loaded && info.dli_fname ? info.dli_fname : "");
        if (debugState()) {
            backtrace_pcinfo(debugState(), pc, onPcInfo, onError, &resolved);
            if (!resolved.found && resolved.inProgram) {
                backtrace_syminfo(debugState(), pc, onSymInfo, onError, &resolved);
                if (resolved.found)
                    frames.back().file = object; // no source file known: the program's file
            }
        }
        if (resolved.found || !loaded)
            continue;
        frames.push_back(
            {object, info.dli_sname ? demangle(info.dli_sname) : QStringLiteral("?"), 0, false});
    }
    return frames;
}

} // namespace

QString routineName(const QString &function)
{
    // The parameter list is the last parenthesised group, before any qualifiers after it
    // ("open(QString const&, bool) const").
    qsizetype end = function.lastIndexOf(QLatin1Char(')'));
    if (end < 0)
        return function;
    int depth = 0;
    for (qsizetype i = end; i >= 0; --i) {
        if (function.at(i) == QLatin1Char(')'))
            ++depth;
        else if (function.at(i) == QLatin1Char('(') && --depth == 0)
            return i > 0 ? function.left(i) : function;
    }
    return function;
}

std::vector<StackFrame> lastThrowStack()
{
    // The capture begins in the throw hook, or in a sanitizer's wrapper of the capture above it:
    // the stack starts at the hook's caller.
    std::vector<StackFrame> frames = resolve(g_lastThrow.pcs, g_lastThrow.count, 0);
    const auto hook = std::find_if(frames.begin(), frames.end(), [](const StackFrame &frame) {
        return frame.function == QLatin1String("__cxa_throw");
    });
    if (hook != frames.end())
        frames.erase(frames.begin(), hook + 1);
    return frames;
}

std::vector<StackFrame> currentStack()
{
    void *pcs[kMaxFrames + 8];
    const int count = backtrace(pcs, kMaxFrames + 8);
    return resolve(pcs, count, 1);
}

} // namespace os

// Every C++ throw of the process, our own and the standard library's, passes here first: the
// stack is noted, then the runtime's own routine throws. The declaration matches the one the
// compiler knows (type_info as void *).
extern "C" void __cxa_throw(void *object, void *type, void (*destroy)(void *))
{
    os::g_lastThrow.count = backtrace(os::g_lastThrow.pcs, os::kMaxFrames + 8);
    using Throw = void (*)(void *, void *, void (*)(void *));
    static const auto runtimeThrow = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    runtimeThrow(object, type, destroy);
    __builtin_unreachable();
}
