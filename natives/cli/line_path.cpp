/*
 * Splits the text at commas and reads each trimmed piece as a non-negative number first, handing
 * whatever is not one to Solver::cardIndex.
 */
#include "line_path.h"

#include <charconv>
#include <string>

#include "natives/solver.h"

namespace natives {

std::vector<int> parseLinePath(std::string_view text) {
    std::vector<int> steps;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        std::string_view step = rest.substr(0, comma);
        while (!step.empty() && step.front() == ' ') step.remove_prefix(1);
        while (!step.empty() && step.back() == ' ') step.remove_suffix(1);
        int index = 0;
        const auto [end, error] = std::from_chars(step.data(), step.data() + step.size(), index);
        // The end check makes the whole step count: for "2c" from_chars reads 2 and stops at the
        // c, so the step goes to the card lookup instead of becoming action 2.
        if (!step.empty() && error == std::errc() && end == step.data() + step.size() && index >= 0) {
            steps.push_back(index);
        } else {
            try {
                steps.push_back(Solver::cardIndex(step));
            } catch (const SolverError&) {
                throw SolverError("invalid line step: \"" + std::string(step) + "\"");
            }
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return steps;
}

}  // namespace natives
