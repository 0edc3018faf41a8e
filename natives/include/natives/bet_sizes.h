// Bet and raise size lists as users write them: comma-separated pot
// percentages ("33%", "66.5%") and the token "a" for all-in, e.g. "33%,75%,a".
#pragma once

#include <string_view>
#include <vector>

namespace natives {

struct BetSize {
    bool allIn = false;
    double potFraction = 0;  // 0.33 for "33%"; unused when allIn
};

// An empty or blank text is an empty list. Throws SolverError("invalid size
// text: <item>") for an item that is neither a positive percentage nor "a".
std::vector<BetSize> parseBetSizes(std::string_view text);

}  // namespace natives
