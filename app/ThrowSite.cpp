#include "ThrowSite.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <boost/stacktrace.hpp>
#include <sstream>
#include <typeinfo>

namespace {

struct LastThrow {
    const void* object = nullptr;
    boost::stacktrace::stacktrace trace{0, 0};
};

thread_local LastThrow lastThrow;
thread_local bool recording = false;

std::string toText(const boost::stacktrace::stacktrace& trace) {
    std::ostringstream text;
    text << trace;
    return text.str();
}

using CxaThrow = void (*)(void*, std::type_info*, void (*)(void*));

}  // namespace

// Every throw compiled into the program calls this before the C++ runtime's own: it notes the stack and
// hands over. The runtime's function is found as the next definition after this one.
namespace __cxxabiv1 {
extern "C" void __cxa_throw(void* thrownObject, std::type_info* type, void (*destructor)(void*)) {
    static const auto runtimeThrow = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (!recording) {
        recording = true;
        try {
            lastThrow.object = thrownObject;
            lastThrow.trace = boost::stacktrace::stacktrace(1, 64);
        } catch (...) {
            lastThrow.object = nullptr;
        }
        recording = false;
    }
    runtimeThrow(thrownObject, type, destructor);
    __builtin_unreachable();
}
}  // namespace __cxxabiv1

std::optional<std::string> throwSiteOf(const void* thrownObject) {
    if (thrownObject == nullptr || lastThrow.object != thrownObject || lastThrow.trace.empty()) {
        return std::nullopt;
    }
    return toText(lastThrow.trace);
}

std::string currentStackTrace() {
    return toText(boost::stacktrace::stacktrace(1, 64));
}
