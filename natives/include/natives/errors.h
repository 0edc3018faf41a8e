#pragma once

#include <stdexcept>
#include <string>

namespace natives {

// Every failure the engine reports to its callers: bad input, a corrupt
// solution file, a tree move that is not possible. The message names the
// problem ("invalid range text: AKx").
class SolverError : public std::runtime_error {
public:
    explicit SolverError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace natives
