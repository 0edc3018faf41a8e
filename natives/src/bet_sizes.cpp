#include "natives/bet_sizes.h"

#include <charconv>
#include <cmath>
#include <string>

#include "natives/errors.h"

namespace natives {
namespace {

std::string_view trim(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

BetSize parseItem(std::string_view item, std::string_view wholeText) {
    const auto fail = [&]() -> SolverError {
        return SolverError("invalid size text: " + std::string(item.empty() ? wholeText : item));
    };
    if (item == "a" || item == "A") return BetSize{true, 0};
    if (item.size() < 2 || item.back() != '%') throw fail();
    const std::string_view number = trim(item.substr(0, item.size() - 1));
    double percent = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), percent);
    if (number.empty() || error != std::errc() || end != number.data() + number.size()) throw fail();
    if (!std::isfinite(percent) || percent <= 0) throw fail();
    return BetSize{false, percent / 100.0};
}

}  // namespace

std::vector<BetSize> parseBetSizes(std::string_view text) {
    std::vector<BetSize> sizes;
    if (trim(text).empty()) return sizes;
    std::string_view rest = text;
    while (true) {
        const auto comma = rest.find(',');
        sizes.push_back(parseItem(trim(rest.substr(0, comma)), text));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return sizes;
}

}  // namespace natives
