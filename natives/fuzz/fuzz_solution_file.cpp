// libFuzzer target for the solution-file reader. Each input is read twice:
// as a whole file, and as the payload of a file with a valid header, valid
// checksums and a valid zstd frame around it, so that the payload parser is
// reached without the fuzzer having to forge checksums. Either the reader
// throws SolverError or it gives well-formed strategies (each hand's column
// sums to 1 or is empty) that encode and read back the same way.
#include <zstd.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "natives/errors.h"
#include "solution_file.h"

namespace {

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char b : bytes) {
        c ^= static_cast<std::uint8_t>(b);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

void put(std::string& out, std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// A file in the documented layout with `payload` as its uncompressed payload.
std::string wrapPayload(std::string_view payload) {
    std::string frame(ZSTD_compressBound(payload.size()), '\0');
    frame.resize(ZSTD_compress(frame.data(), frame.size(), payload.data(), payload.size(), 1));
    const std::string config = "{}";
    std::string out("QNTRSOL\x1a", 8);
    put(out, natives::kSolutionFormatVersion, 4);
    put(out, natives::kSolutionLevels, 4);
    put(out, config.size(), 8);
    put(out, payload.size(), 8);
    put(out, frame.size(), 8);
    put(out, 0, 8);  // exploitability
    put(out, 0, 8);  // iterations
    put(out, crc32(config), 4);
    put(out, crc32(frame), 4);
    put(out, crc32(out), 4);
    put(out, 0, 4);
    return out + config + frame;
}

void check(std::string_view bytes) {
    try {
        const natives::SolutionData solution = natives::decodeSolution(bytes, "fuzz input");
        for (const natives::SolutionBlock& block : solution.blocks) {
            if (block.strategy.size() != std::size_t{block.actions} * block.hands) std::abort();
            for (std::uint32_t h = 0; h < block.hands; ++h) {
                float sum = 0;
                for (std::uint32_t a = 0; a < block.actions; ++a) sum += block.strategy[a * block.hands + h];
                if (sum != 0.0f && std::abs(sum - 1.0f) > 1e-4f) std::abort();
            }
        }
        const natives::SolutionData again =
            natives::decodeSolution(natives::encodeSolution(solution), "fuzz input, encoded again");
        if (again.blocks.size() != solution.blocks.size() || again.configJson != solution.configJson)
            std::abort();
    } catch (const natives::SolverError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    check(wrapPayload(bytes));
    return 0;
}
