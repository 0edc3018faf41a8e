// Linked into every application-side fuzz target: the log still formats every entry, but writes none (no
// console noise, no log file in the folder the fuzzer runs in).
#include <spdlog/sinks/null_sink.h>

#include <memory>

#include "utils/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    getLogger()->sinks() = {std::make_shared<spdlog::sinks::null_sink_mt>()};
    return 0;
}
