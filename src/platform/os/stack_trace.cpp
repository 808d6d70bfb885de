#include "platform/os/stack_trace.h"

#include <backtrace.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdint>
#include <cstdlib>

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
    bool found = false;
};

int onPcInfo(void *data, uintptr_t, const char *file, int line, const char *function)
{
    auto *resolved = static_cast<Resolved *>(data);
    if (!function)
        return 0;
    resolved->frames->push_back({QString::fromUtf8(file ? file : ""), demangle(function), line});
    resolved->found = true;
    return 0;
}

void onError(void *, const char *, int) {}

std::vector<StackFrame> resolve(void *const *pcs, int count, int skip)
{
    std::vector<StackFrame> frames;
    for (int i = skip; i < count && int(frames.size()) < kMaxFrames; ++i) {
        // A return address points after the call: step back into it.
        const auto pc = reinterpret_cast<uintptr_t>(pcs[i]) - 1;
        Resolved resolved{&frames};
        if (debugState())
            backtrace_pcinfo(debugState(), pc, onPcInfo, onError, &resolved);
        if (resolved.found)
            continue;
        Dl_info info{};
        if (dladdr(pcs[i], &info) && info.dli_sname) {
            frames.push_back({QString::fromUtf8(info.dli_fname ? info.dli_fname : ""),
                              demangle(info.dli_sname), 0});
        } else if (info.dli_fname) {
            frames.push_back({QString::fromUtf8(info.dli_fname), QStringLiteral("?"), 0});
        }
    }
    return frames;
}

} // namespace

std::vector<StackFrame> lastThrowStack()
{
    // Frame 0 is the throw hook itself.
    return resolve(g_lastThrow.pcs, g_lastThrow.count, 1);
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
