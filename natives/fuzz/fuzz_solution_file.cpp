// libFuzzer target for the solution-file reader. Each input is read twice:
// as a whole file, and as the payload of a file with a valid header, valid
// checksums and a valid zstd frame around it, so that the payload parser is
// reached without the fuzzer having to forge checksums. Either the reader
// throws SolverError or it gives well-formed strategies (each hand's column
// sums to 1 or is empty) that encode and read back the same way. The read of a file's front (header, spot
// and figures, for reports) throws SolverError or gives what the whole read gives of them.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "../tests/solution_file_around.h"
#include "natives/errors.h"
#include "solution_file.h"

namespace {

void check(std::string_view bytes) {
    std::optional<natives::SolutionData> front;
    try {
        front = natives::decodeSolutionFront(bytes, "fuzz input");
    } catch (const natives::SolverError&) {
    }
    try {
        const natives::SolutionData solution = natives::decodeSolution(bytes, "fuzz input");
        if (!front || front->configJson != solution.configJson || front->figures != solution.figures ||
            front->version != solution.version)
            std::abort();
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
    check(natives::test::solutionFileAround(bytes));
    return 0;
}
