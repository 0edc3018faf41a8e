/*
 * Turns comma-separated size text into BetSize entries, kept in text order. One bad item throws
 * SolverError for the whole text, so no partial list comes back.
 */
#include "natives/bet_sizes.h"

#include <charconv>
#include <cmath>
#include <string>

#include "natives/errors.h"
#include "text_items.h"

namespace natives {
namespace {

BetSize parseItem(std::string_view item, std::string_view wholeText) {
    const auto fail = [&]() -> SolverError {
        return SolverError("invalid size text: " + std::string(item.empty() ? wholeText : item));
    };
    if (item == "a" || item == "A") return BetSize{true, 0};
    if (item.size() < 2 || item.back() != '%') throw fail();
    const std::string_view number = trimBlanks(item.substr(0, item.size() - 1));
    double percent = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), percent);
    // from_chars stops at the first character it cannot use, so the end check refuses leftovers
    // such as "50x%".
    if (number.empty() || error != std::errc() || end != number.data() + number.size()) throw fail();
    // from_chars also accepts "inf" and "nan"; nan would slip past the <= 0 test alone.
    if (!std::isfinite(percent) || percent <= 0) throw fail();
    return BetSize{false, percent / 100.0};
}

}  // namespace

std::vector<BetSize> parseBetSizes(std::string_view text) {
    std::vector<BetSize> sizes;
    // Blank text means no sizes, not an error.
    if (trimBlanks(text).empty()) return sizes;
    forEachCommaItem(text, [&](std::string_view item) { sizes.push_back(parseItem(item, text)); });
    return sizes;
}

}  // namespace natives
