// libFuzzer target: the solution-file reader on arbitrary bytes must either
// give well-formed strategies (each column sums to 1 or is empty) or throw
// SolverError; re-encoding what it read must read back the same way.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "natives/errors.h"
#include "solution_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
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
    return 0;
}
