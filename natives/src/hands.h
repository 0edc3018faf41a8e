// The private hands of both players: each player's list of two-card hands
// with a range weight, after dropping the hands that share a card with the
// board, plus the index tables the solver needs for card removal.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "natives/cards.h"
#include "natives/range.h"

namespace natives {

struct PlayerHands {
    std::vector<Hand> hands;                            // sorted by hand index
    std::vector<float> weights;                         // range weight of each hand
    std::array<int, kHandCount> localOf{};              // hand index -> position in `hands`, -1 when absent
    std::array<std::vector<int>, kCardCount> withCard;  // positions of the hands holding a card
    std::vector<int> sameInOpponent;  // position of the same hand in the opponent's list or -1

    int size() const { return static_cast<int>(hands.size()); }
};

struct PrivateHands {
    std::array<PlayerHands, 2> players;
    double pairWeight = 0;  // sum over card-disjoint hand pairs of the product of their weights
};

// Throws SolverError("empty range after removing board cards: oop") (or ip).
PrivateHands makePrivateHands(const RangeWeights& oop, const RangeWeights& ip, CardMask board);

// A permutation of the four suits, perm[suit] = image.
using SuitPermutation = std::array<std::uint8_t, 4>;
inline constexpr SuitPermutation kIdentitySuits = {0, 1, 2, 3};
inline Card permuteCard(Card c, const SuitPermutation& perm) {
    return makeCard(rankOf(c), perm[suitOf(c)]);
}
CardMask permuteMask(CardMask mask, const SuitPermutation& perm);
SuitPermutation composeSuits(const SuitPermutation& first, const SuitPermutation& then);
SuitPermutation swapSuits(int a, int b);

// For each position of `hands`, the position of the hand with suits permuted;
// requires that the list is closed under the permutation.
std::vector<int> permuteHands(const PlayerHands& hands, const SuitPermutation& perm);

}  // namespace natives
