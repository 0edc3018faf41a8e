/*
 * Lays out the 169 starting hand classes as a 13 by 13 grid and expands a class into its concrete
 * hands. The position in the grid is the class index, so other code must keep to this order. Ranks
 * run from 0 for a two to 12 for an ace.
 */
#include "hand_class.h"

namespace range_generator {
namespace {

constexpr const char* kRankLetters = "23456789TJQKA";

std::array<HandClass, kClassCount> buildGrid() {
    std::array<HandClass, kClassCount> classes{};
    for (int row = 0; row < 13; ++row) {
        for (int column = 0; column < 13; ++column) {
            const int rowRank = 12 - row;
            const int columnRank = 12 - column;
            HandClass& c = classes[static_cast<std::size_t>(row * 13 + column)];
            // Suited hands lie above the diagonal and offsuit ones below: row 0, column 1 is AKs
            // at index 1, and row 1, column 0 is AKo at index 13.
            if (row == column) {
                c = HandClass{rowRank, rowRank, false};
            } else if (column > row) {
                c = HandClass{rowRank, columnRank, true};
            } else {
                c = HandClass{columnRank, rowRank, false};
            }
        }
    }
    return classes;
}

}  // namespace

std::string HandClass::text() const {
    std::string result{kRankLetters[high], kRankLetters[low]};
    if (!isPair()) {
        result += suited ? 's' : 'o';
    }
    return result;
}

std::vector<natives::Hand> HandClass::combos() const {
    std::vector<natives::Hand> result;
    for (int suitA = 0; suitA < 4; ++suitA) {
        for (int suitB = 0; suitB < 4; ++suitB) {
            const bool sameSuit = suitA == suitB;
            // A pair keeps only suitB < suitA, so no hand comes twice. This leaves 6 hands for a
            // pair, 4 suited and 12 offsuit.
            if (isPair() ? suitB >= suitA : sameSuit != suited) {
                continue;
            }
            const natives::Card a = natives::makeCard(high, suitA);
            const natives::Card b = natives::makeCard(low, suitB);
            // The larger card always goes first.
            result.push_back(a > b ? natives::Hand{a, b} : natives::Hand{b, a});
        }
    }
    return result;
}

const std::array<HandClass, kClassCount>& allHandClasses() {
    // Built on first use; C++ makes this initialisation thread-safe, which matters as the equity
    // workers call it.
    static const std::array<HandClass, kClassCount> classes = buildGrid();
    return classes;
}

ClassValues filledClassValues(double value) {
    ClassValues values;
    values.fill(value);
    return values;
}

const char* rankRecordName(int rank) {
    static constexpr std::array<const char*, 13> names = {
        "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "jack", "queen", "king", "A"};
    // A rank outside 0 to 12 raises std::out_of_range.
    return names.at(static_cast<std::size_t>(rank));
}

}  // namespace range_generator
