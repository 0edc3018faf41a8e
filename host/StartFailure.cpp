/*
 * Turns a cause into a single prefixed line on standard error.
 */
#include "StartFailure.h"

#include <algorithm>
#include <cstdio>

void printStartFailure(const std::string& cause) {
    std::string line = cause;
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    std::fprintf(stderr, "brivane: %s\n", line.c_str());
    // holdMessage leaves through std::_Exit, which need not flush streams.
    std::fflush(stderr);
}
