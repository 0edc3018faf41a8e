/*
 * Turns two range weight tables into the hand lists the solver works on and provides the suit
 * permutations that act on them. Each list is built on its own first, then the two are linked
 * through their shared hand indices, and finally the total weight of card-disjoint pairs is
 * summed. A range left empty by the board, or ranges with no compatible pair, end in a
 * SolverError.
 */
#include "hands.h"

#include "natives/errors.h"

namespace natives {
namespace {

PlayerHands makePlayerHands(const RangeWeights& range, CardMask board) {
    PlayerHands result;
    result.localOf.fill(-1);
    for (int index = 0; index < kHandCount; ++index) {
        if (range[index] <= 0.0f || (handMask(index) & board) != 0) continue;
        const Hand hand = handAt(index);
        // The size before the push is the position the hand is about to take. Indices are visited
        // in rising order, so the withCard lists are sorted too.
        const int local = result.size();
        result.localOf[index] = local;
        result.hands.push_back(hand);
        result.weights.push_back(range[index]);
        result.withCard[hand.high].push_back(local);
        result.withCard[hand.low].push_back(local);
    }
    return result;
}

}  // namespace

PrivateHands makePrivateHands(const RangeWeights& oop, const RangeWeights& ip, CardMask board) {
    PrivateHands result;
    result.players[0] = makePlayerHands(oop, board);
    result.players[1] = makePlayerHands(ip, board);
    static constexpr const char* kNames[] = {"oop", "ip"};
    for (int p = 0; p < 2; ++p) {
        if (result.players[p].size() == 0) {
            throw SolverError(std::string("empty range after removing board cards: ") + kNames[p]);
        }
    }
    // Runs after both lists exist, because each side looks its hands up in the other's localOf.
    for (int p = 0; p < 2; ++p) {
        PlayerHands& own = result.players[p];
        const PlayerHands& opp = result.players[1 - p];
        own.sameInOpponent.resize(own.size());
        for (int h = 0; h < own.size(); ++h) {
            own.sameInOpponent[h] = opp.localOf[handIndex(own.hands[h].high, own.hands[h].low)];
        }
    }
    // Sum over compatible pairs by inclusion-exclusion over cards.
    const PlayerHands& a = result.players[0];
    const PlayerHands& b = result.players[1];
    double total = 0;
    std::array<double, kCardCount> perCard{};
    for (int o = 0; o < b.size(); ++o) {
        total += b.weights[o];
        perCard[b.hands[o].high] += b.weights[o];
        perCard[b.hands[o].low] += b.weights[o];
    }
    // Subtracting both cards removes an identical opponent hand twice, so it is added back once.
    // For AsKs against AsKs, AsQd and 7c6c, each of weight 1, this gives 3 - 2 - 1 + 1 = 1, the
    // weight of 7c6c. This takes one pass per list instead of a loop over all pairs.
    for (int h = 0; h < a.size(); ++h) {
        double compatible = total - perCard[a.hands[h].high] - perCard[a.hands[h].low];
        if (a.sameInOpponent[h] >= 0) compatible += b.weights[a.sameInOpponent[h]];
        result.pairWeight += a.weights[h] * compatible;
    }
    // Both ranges can be non-empty and still clash, for example when each holds just the same
    // single hand.
    if (result.pairWeight <= 0) throw SolverError("no hand pairs without shared cards in the ranges");
    return result;
}

CardMask permuteMask(CardMask mask, const SuitPermutation& perm) {
    CardMask out = 0;
    for (int c = 0; c < kCardCount; ++c) {
        if (mask & cardBit(static_cast<Card>(c))) out |= cardBit(permuteCard(static_cast<Card>(c), perm));
    }
    return out;
}

SuitPermutation composeSuits(const SuitPermutation& first, const SuitPermutation& then) {
    SuitPermutation out{};
    // Applies `first`, then `then`: swapping suits 0 and 1 and then 1 and 2 sends 0 to 2.
    for (int s = 0; s < 4; ++s) out[s] = then[first[s]];
    return out;
}

SuitPermutation swapSuits(int a, int b) {
    SuitPermutation perm = kIdentitySuits;
    perm[a] = static_cast<std::uint8_t>(b);
    perm[b] = static_cast<std::uint8_t>(a);
    return perm;
}

std::vector<int> permuteHands(const PlayerHands& hands, const SuitPermutation& perm) {
    std::vector<int> out(hands.size(), -1);
    for (int h = 0; h < hands.size(); ++h) {
        const Hand hand = hands.hands[h];
        // Gives -1 when the image is not in the list.
        out[h] = hands.localOf[handIndex(permuteCard(hand.high, perm), permuteCard(hand.low, perm))];
    }
    return out;
}

}  // namespace natives
