/*
 * Parses a comma-separated range such as "AKs, QQ:0.5, AsKh" into one weight per hand index, 1
 * where an item gives none. Each item passes through handsOf and weightOf, which return nothing on
 * bad input so that parseRange can quote the whole item in its error. Items apply in order, so a
 * later one replaces the weight of a hand named before. dropBoardConflicts can empty a range that
 * parsed, which anyWeight then detects.
 */
#include "natives/range.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "natives/errors.h"
#include "text_items.h"

namespace natives {
namespace {

int rankFromLetter(char c) {
    // The place in this string is the rank, from 0 for a deuce to 12 for an ace.
    constexpr std::string_view kLetters = "23456789TJQKA";
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const auto pos = kLetters.find(upper);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

// The hand indices an item names (without its weight), or nothing when the
// item is not a class or a single hand.
std::optional<std::vector<int>> handsOf(std::string_view token) {
    std::vector<int> hands;
    if (token.size() == 4) {
        Card a = 0;
        Card b = 0;
        // A card that does not parse is turned into an empty result, so the error the user sees
        // names the item.
        try {
            a = parseCard(token.substr(0, 2));
            b = parseCard(token.substr(2, 2));
        } catch (const SolverError&) {
            return std::nullopt;
        }
        if (a == b) return std::nullopt;
        hands.push_back(handIndex(a, b));
        return hands;
    }
    if (token.size() != 2 && token.size() != 3) return std::nullopt;
    const int r1 = rankFromLetter(token[0]);
    const int r2 = rankFromLetter(token[1]);
    if (r1 < 0 || r2 < 0) return std::nullopt;
    // Two letters alone mean both kinds: "AK" gives 16 hands, "AKs" 4 and "AKo" 12.
    bool suited = true;
    bool offsuit = true;
    if (token.size() == 3) {
        const char kind = token[2];
        if (r1 == r2) return std::nullopt;  // "AAs" is not a class
        if (kind == 's' || kind == 'S') {
            offsuit = false;
        } else if (kind == 'o' || kind == 'O') {
            suited = false;
        } else {
            return std::nullopt;
        }
    }
    for (int s1 = 0; s1 < kSuitCount; ++s1) {
        for (int s2 = 0; s2 < kSuitCount; ++s2) {
            const Card a = makeCard(r1, s1);
            const Card b = makeCard(r2, s2);
            // For a pair the loops meet every two suits in both orders and also a card with
            // itself; keeping only a > b leaves 6 hands.
            if (a <= b && r1 == r2) continue;  // each pair once
            if (s1 == s2 ? !suited : !offsuit) continue;
            hands.push_back(handIndex(a, b));
        }
    }
    return hands;
}

std::optional<float> weightOf(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the number to end where the text ends refuses trailing characters, as in "0.5x".
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(value >= 0.0 && value <= 1.0)) return std::nullopt;
    return static_cast<float>(value);
}

}  // namespace

RangeWeights parseRange(std::string_view text) {
    RangeWeights range{};
    forEachCommaItem(text, [&](std::string_view item) {
        if (item.empty()) return;
        const auto colon = item.find(':');
        const std::string_view token = trimBlanks(item.substr(0, colon));
        const auto hands = handsOf(token);
        const auto weight = colon == std::string_view::npos ? std::optional<float>(1.0f)
                                                            : weightOf(trimBlanks(item.substr(colon + 1)));
        if (!hands || !weight) throw SolverError("invalid range text: " + std::string(item));
        for (int h : *hands) range[h] = *weight;
    });
    // Reached by text without items and by a range whose weights are all zero, such as "AA:0".
    if (!anyWeight(range)) throw SolverError("invalid range text: no hands in \"" + std::string(text) + "\"");
    return range;
}

void dropBoardConflicts(RangeWeights& range, CardMask board) {
    for (int h = 0; h < kHandCount; ++h) {
        if (handMask(h) & board) range[h] = 0.0f;
    }
}

bool anyWeight(const RangeWeights& range) {
    return std::any_of(range.begin(), range.end(), [](float w) { return w > 0.0f; });
}

}  // namespace natives
