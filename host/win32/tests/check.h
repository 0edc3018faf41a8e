#pragma once

// The Win32 layer's tests are plain programs (they run under Wine, where no test framework is installed):
// CHECK records a failed condition with its place and goes on; checkResult() prints the count and is the
// program's exit code.

#include <cstdio>

namespace check {

inline int& failures() {
    static int count = 0;
    return count;
}

inline bool record(bool passed, const char* condition, const char* file, int line, const char* context) {
    if (!passed) {
        ++failures();
        std::fprintf(stderr, "%s:%d: CHECK failed: %s%s%s\n", file, line, condition, context[0] ? " -- " : "",
                     context);
    }
    return passed;
}

inline int result(const char* program) {
    std::fprintf(failures() == 0 ? stdout : stderr, "%s: %s (%d failed)\n", program,
                 failures() == 0 ? "passed" : "FAILED", failures());
    return failures() == 0 ? 0 : 1;
}

}  // namespace check

#define CHECK(condition) ::check::record(static_cast<bool>(condition), #condition, __FILE__, __LINE__, "")
// CHECK with a case name or value printed on failure.
#define CHECK_CASE(condition, context) \
    ::check::record(static_cast<bool>(condition), #condition, __FILE__, __LINE__, (context))
