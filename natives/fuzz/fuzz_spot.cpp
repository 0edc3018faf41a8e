// libFuzzer target for spot files (the JSON of quintor-solve's spot files and
// of a solution file's header): the reader either throws SolverError or gives
// a configuration that writes back to JSON it reads the same way, and whose
// board, ranges, numbers and size texts are then checked the way a solve
// checks them (SolverError for anything it rejects).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config_json.h"
#include "game.h"
#include "natives/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    natives::SolveConfig config;
    try {
        config = natives::configFromJson(text);
    } catch (const natives::SolverError&) {
        return 0;
    }
    const std::string written = natives::configToJson(config);
    try {
        if (natives::configToJson(natives::configFromJson(written)) != written) std::abort();
    } catch (const natives::SolverError&) {
        std::abort();  // a configuration the reader accepted must read back from what it writes
    }
    try {
        natives::parseSpot(config);
    } catch (const natives::SolverError&) {
    }
    return 0;
}
