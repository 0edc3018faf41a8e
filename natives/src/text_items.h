#pragma once

#include <string_view>

namespace natives {

// The text without leading and trailing blanks (space, tab, line breaks).
inline std::string_view trimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Calls fn with every comma-separated item of the text, trimmed; empty items included.
template <class Fn>
void forEachCommaItem(std::string_view text, Fn&& fn) {
    while (true) {
        const auto comma = text.find(',');
        fn(trimBlanks(text.substr(0, comma)));
        if (comma == std::string_view::npos) return;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace natives
