/*
 * Builds the tree of boards depth-first from the starting board, merging next cards that differ
 * only by a suit swap. The constructor first collects the swaps that leave the board and both
 * ranges unchanged; build() then adds the root context and recurses card by card until five cards
 * lie. Each context is appended before its children, so parents come before children and the root
 * gets index 0. River boards are numbered once across the whole tree and shared by the contexts
 * that can reach them.
 */
#include "board_contexts.h"

#include <unordered_map>

namespace natives {
namespace {

// Compares weights exactly, so the slightest difference between a hand and its swapped image rules
// the swap out.
bool rangeSymmetric(const RangeWeights& range, const SuitPermutation& perm) {
    for (int index = 0; index < kHandCount; ++index) {
        const Hand h = handAt(index);
        if (range[index] != range[handIndex(permuteCard(h.high, perm), permuteCard(h.low, perm))])
            return false;
    }
    return true;
}

class ContextBuilder {
  public:
    ContextBuilder(const std::vector<Card>& board, const RangeWeights& oop, const RangeWeights& ip,
                   const PrivateHands& hands, bool useIsomorphism)
        : board_(board) {
        const CardMask boardMask = maskOf(board);
        swapOf_.fill({});
        // -1 marks a suit pair that may not be swapped. With isomorphism off it stays everywhere,
        // and every next card gets its own context.
        for (auto& row : swapOf_) row.fill(-1);
        if (!useIsomorphism) return;
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) {
                const SuitPermutation perm = swapSuits(a, b);
                // On Ah Kh 7h the suits c, d and s can be exchanged with each other, but no swap
                // with h keeps the mask.
                if (permuteMask(boardMask, perm) != boardMask) continue;
                if (!rangeSymmetric(oop, perm) || !rangeSymmetric(ip, perm)) continue;
                SuitSwap swap;
                swap.perm = perm;
                for (int p = 0; p < 2; ++p) swap.handPerm[p] = permuteHands(hands.players[p], perm);
                // The index is taken before the push, and stored both ways round because a swap is
                // its own inverse.
                swapOf_[a][b] = swapOf_[b][a] = static_cast<int>(out_.swaps.size());
                out_.swaps.push_back(std::move(swap));
            }
        }
    }

    BoardContexts build() {
        out_.firstStreet = static_cast<int>(board_.size()) - 3;
        addContext(board_, -1);
        return std::move(out_);
    }

  private:
    // The number is the board's position in riverBoards. Keyed by mask, the same five cards dealt
    // in another order get the same number.
    int riverBoardNumber(CardMask board) {
        auto [it, inserted] = riverNumbers_.try_emplace(board, static_cast<int>(out_.riverBoards.size()));
        if (inserted) out_.riverBoards.push_back(board);
        return it->second;
    }

    // Returns the index of the new context. The entry is pushed before any recursion, which fixes
    // its index while descendants are appended behind it.
    int addContext(const std::vector<Card>& cards, int parent) {
        const int index = static_cast<int>(out_.contexts.size());
        BoardContext context;
        context.cards = cards;
        context.board = maskOf(cards);
        context.street = static_cast<int>(cards.size()) - 3;
        context.indexInStreet = out_.countPerStreet[context.street]++;
        context.parent = parent;
        context.outcomeOfCard.fill(-1);
        context.imageOfCard.fill(-1);
        out_.contexts.push_back(context);
        addRunouts(index);
        if (context.street == 2) return index;

        // Suits that may be swapped here: the swap keeps the spot's board and ranges and no dealt card
        // has either suit.
        std::array<bool, 4> dealtSuit{};
        // Starts after the spot's own cards, whose suits the swap check has already covered.
        for (std::size_t i = board_.size(); i < cards.size(); ++i) dealtSuit[suitOf(cards[i])] = true;
        std::vector<Card> next = cards;
        next.push_back(0);
        for (int c = 0; c < kCardCount; ++c) {
            const Card card = static_cast<Card>(c);
            if (context.board & cardBit(card)) continue;
            // The lowest swappable suit wins. If c, d and s are interchangeable, turn 2s is solved
            // through 2c; once 2c is dealt only d and s remain, so river 5s goes through 5d.
            int canonicalSuit = suitOf(card);
            for (int s = 0; s < suitOf(card); ++s) {
                if (swapOf_[s][suitOf(card)] >= 0 && !dealtSuit[s] && !dealtSuit[suitOf(card)]) {
                    canonicalSuit = s;
                    break;
                }
            }
            BoardContext& self = out_.contexts[index];
            if (canonicalSuit == suitOf(card)) {
                next.back() = card;
                const int child = addContext(next, index);
                // The recursive call may have reallocated contexts, leaving self dangling, so the
                // entry is looked up again.
                BoardContext& again = out_.contexts[index];
                again.outcomeOfCard[c] = static_cast<int>(again.outcomes.size());
                again.outcomes.push_back({card, child});
            } else {
                const Card canonical = makeCard(rankOf(card), canonicalSuit);
                self.imageOfCard[c] = static_cast<int>(self.images.size());
                // Needs outcomeOfCard of the canonical card to be set already, so a lower suit of
                // the same rank must come earlier in card order.
                self.images.push_back(
                    {card, self.outcomeOfCard[canonical], swapOf_[canonicalSuit][suitOf(card)]});
            }
        }
        return index;
    }

    void addRunouts(int index) {
        const CardMask board = out_.contexts[index].board;
        std::vector<int> runouts;
        const int missing = 5 - static_cast<int>(out_.contexts[index].cards.size());
        if (missing == 0) {
            runouts.push_back(riverBoardNumber(board));
        } else if (missing == 1) {
            for (int c = 0; c < kCardCount; ++c) {
                if (!(board & cardBit(static_cast<Card>(c)))) {
                    runouts.push_back(riverBoardNumber(board | cardBit(static_cast<Card>(c))));
                }
            }
        } else {
            for (int c = 0; c < kCardCount; ++c) {
                // Starting d above c counts each pair once: a three-card board has 49 * 48 / 2 =
                // 1176 runouts.
                for (int d = c + 1; d < kCardCount; ++d) {
                    const CardMask extra = cardBit(static_cast<Card>(c)) | cardBit(static_cast<Card>(d));
                    if (!(board & extra)) runouts.push_back(riverBoardNumber(board | extra));
                }
            }
        }
        out_.contexts[index].runoutBoards = std::move(runouts);
    }

    std::vector<Card> board_;
    // Index into out_.swaps for each pair of suits, or -1.
    std::array<std::array<int, 4>, 4> swapOf_{};
    std::unordered_map<CardMask, int> riverNumbers_;
    BoardContexts out_;
};

}  // namespace

BoardContexts makeBoardContexts(const std::vector<Card>& board, const RangeWeights& oop,
                                const RangeWeights& ip, const PrivateHands& hands, bool useIsomorphism) {
    return ContextBuilder(board, oop, ip, hands, useIsomorphism).build();
}

}  // namespace natives
