// The solver's exploitability against a plain, separate best-response
// computation: a recursive walk of the solved game through the public API,
// summing over explicit hand pairs and every dealt card with the evaluator.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "natives/cards.h"
#include "natives/hand_eval.h"
#include "natives/solver.h"
#include "test_spots.h"

namespace natives {
namespace {

// The text is the key for strategy lookups. The mask holds both cards as bits, so one AND shows
// whether two hands, or a hand and the board, share a card.
struct PlainHand {
    std::string text;
    CardMask mask;
};

// Holds the solver by reference and moves its current position while walking, so the solver must
// already be solved, must outlive this object, and is left at some other node after a call to
// value.
class PlainEvaluator {
  public:
    // Reads the ranges at the root, since weights at a deeper node would already include earlier
    // actions. hands_ and weights_ share one index per player, and the walk relies on that order.
    PlainEvaluator(Solver& solver, int pot) : solver_(solver), pot_(pot) {
        solver_.moveToRoot();
        const NodeResult root = solver_.result();
        for (int p = 0; p < 2; ++p) {
            for (const std::string& text : solver_.privateHands(p)) {
                hands_[p].push_back(
                    {text, cardBit(parseCard(text.substr(0, 2))) | cardBit(parseCard(text.substr(2)))});
            }
            weights_[p] = root.weights[p];
        }
        board_ = maskOf(parseBoard(solver_.config().board));
    }

    // Expected payoff of `player` per compatible hand pair, best responding or on the average strategy.
    double value(int player, bool bestResponse) {
        // Only the opponent's weights travel down the tree. The player's own weights are applied
        // once, after the walk, so a best response can be chosen for each hand separately.
        std::vector<double> reach = weights_[1 - player];
        const std::vector<double> values = walk({}, board_, player, reach, bestResponse, -1);
        double total = 0;
        double pairs = 0;
        for (std::size_t h = 0; h < hands_[player].size(); ++h) {
            total += weights_[player][h] * values[h];
            for (std::size_t o = 0; o < hands_[1 - player].size(); ++o) {
                // Pairs that share a card cannot be dealt, so they are left out of the divisor
                // just as the terminal payoffs leave them out of the total.
                if (!(hands_[player][h].mask & hands_[1 - player][o].mask)) {
                    pairs += weights_[player][h] * weights_[1 - player][o];
                }
            }
        }
        return total / pairs;
    }

  private:
    // Per hand of `player`: sum over opponent hands of reach * payoff below the node reached by `path`.
    std::vector<double> walk(const std::vector<int>& path, CardMask board, int player,
                             const std::vector<double>& oppReach, bool bestResponse, int lastActor) {
        // Child calls move the solver, so the actions, the actor and the strategy of this node
        // must be read before the first recursive call.
        solver_.applyHistory(path);
        const std::vector<std::string> actions = solver_.currentActions();
        const auto& own = hands_[player];
        const auto& opp = hands_[1 - player];
        std::vector<double> out(own.size(), 0.0);
        if (actions == std::vector<std::string>{"terminal"}) {
            const std::array<int, 2> committed = solver_.totalBetAmount();
            // Unequal totals mean the last bet was never matched, so the player who acted last
            // folded. Equal totals mean a showdown.
            const bool fold = committed[0] != committed[1];
            terminal(board, player, oppReach, fold ? lastActor : -1, committed, out);
            return out;
        }
        if (actions == std::vector<std::string>{"chance"}) {
            const int boardSize = __builtin_popcountll(board);
            for (int c = 0; c < kCardCount; ++c) {
                const CardMask card = cardBit(static_cast<Card>(c));
                if (board & card) continue;
                std::vector<double> reach = oppReach;
                for (std::size_t o = 0; o < opp.size(); ++o) {
                    if (opp[o].mask & card) reach[o] = 0;
                }
                std::vector<int> next = path;
                // At a chance node the history step is the card number, while at a player's node
                // it is the action index.
                next.push_back(c);
                const std::vector<double> child = walk(next, board | card, player, reach, bestResponse, -1);
                for (std::size_t h = 0; h < own.size(); ++h) {
                    // Two known hands and the board leave 52 - 4 - 4 = 44 possible rivers on a
                    // four-card board. Dividing by 52 - 4 = 48 would undervalue each pair, because
                    // four of those cards are blocked by the two hands.
                    if (!(own[h].mask & card)) out[h] += child[h] / (kCardCount - boardSize - 4);
                }
            }
            return out;
        }
        const int actor = solver_.currentPlayer() == "oop" ? 0 : 1;
        const NodeResult result = solver_.result();
        // strategy by hand text
        std::map<std::string, std::vector<double>> strategy;
        const std::vector<std::string> actorHands = solver_.privateHands(actor);
        for (std::size_t i = 0; i < actorHands.size(); ++i) {
            for (std::size_t a = 0; a < actions.size(); ++a) {
                // The strategy is stored action by action: with 3 hands, action 1 of hand 2 sits
                // at 1 * 3 + 2 = 5. Keying by text avoids relying on this list having the same
                // order as hands_.
                strategy[actorHands[i]].push_back(result.strategy[a * actorHands.size() + i]);
            }
        }
        for (std::size_t a = 0; a < actions.size(); ++a) {
            std::vector<int> next = path;
            next.push_back(static_cast<int>(a));
            std::vector<double> reach = oppReach;
            // The opponent's choice enters through the reach, so the child values are later simply
            // added. The player's own choice must not be multiplied in here.
            if (actor != player) {
                for (std::size_t o = 0; o < opp.size(); ++o) {
                    auto it = strategy.find(opp[o].text);
                    reach[o] *= it == strategy.end() ? 0.0 : it->second[a];
                }
            }
            const std::vector<double> child = walk(next, board, player, reach, bestResponse, actor);
            for (std::size_t h = 0; h < own.size(); ++h) {
                if (actor != player) {
                    out[h] += child[h];
                } else if (bestResponse) {
                    // The first action is assigned rather than compared with the initial 0.
                    // Otherwise a hand whose actions are worth -5 and -3 would get 0 instead of
                    // -3.
                    out[h] = a == 0 ? child[h] : std::max(out[h], child[h]);
                } else {
                    auto it = strategy.find(own[h].text);
                    out[h] += (it == strategy.end() ? 0.0 : it->second[a]) * child[h];
                }
            }
        }
        return out;
    }

    void terminal(CardMask board, int player, const std::vector<double>& oppReach, int folder,
                  std::array<int, 2> committed, std::vector<double>& out) {
        const auto& own = hands_[player];
        const auto& opp = hands_[1 - player];
        // Payoffs count the starting pot but subtract the player's own bets. With a pot of 10 and
        // 5 from each side, the winner gets 20 - 5 = 15, the loser -5, and a tie gives 5 each.
        const double pot = pot_ + committed[0] + committed[1];
        const double paid = committed[player];
        // Recurses one card at a time until the board has five, with the same blocking and divisor
        // as a chance node. A fold skips this, as its payoff does not depend on the board.
        if (folder < 0 && __builtin_popcountll(board) < 5) {  // all-in: deal the rest
            const int boardSize = __builtin_popcountll(board);
            for (int c = 0; c < kCardCount; ++c) {
                const CardMask card = cardBit(static_cast<Card>(c));
                if (board & card) continue;
                std::vector<double> reach = oppReach;
                for (std::size_t o = 0; o < opp.size(); ++o) {
                    if (opp[o].mask & card) reach[o] = 0;
                }
                // A separate buffer is needed because this card's sums must be divided, and
                // dropped for hands holding the card, before they join the result.
                std::vector<double> part(own.size(), 0.0);
                terminal(board | card, player, reach, folder, committed, part);
                for (std::size_t h = 0; h < own.size(); ++h) {
                    if (!(own[h].mask & card)) out[h] += part[h] / (kCardCount - boardSize - 4);
                }
            }
            return;
        }
        for (std::size_t h = 0; h < own.size(); ++h) {
            if (own[h].mask & board) continue;
            for (std::size_t o = 0; o < opp.size(); ++o) {
                if ((opp[o].mask & (board | own[h].mask)) || oppReach[o] == 0) continue;
                double payoff;
                if (folder >= 0) {
                    // The folder loses what they paid in, and the other player collects the pot
                    // less their own share.
                    payoff = (folder == player ? 0.0 : pot) - paid;
                } else {
                    const auto mine = evaluate(own[h].mask | board);
                    const auto theirs = evaluate(opp[o].mask | board);
                    payoff = (mine > theirs ? pot : mine == theirs ? pot / 2 : 0.0) - paid;
                }
                out[h] += oppReach[o] * payoff;
            }
        }
    }

    Solver& solver_;
    int pot_;
    CardMask board_ = 0;
    std::array<std::vector<PlainHand>, 2> hands_;
    std::array<std::vector<double>, 2> weights_;
};

TEST(BestResponse, ExploitabilityAtTargetAgreesWithAPlainBestResponse) {
    Solver solver(test::smallTurnSpot());
    solver.build();
    const RunResult run = solver.run();
    ASSERT_EQ(run.reason, StopReason::Target);
    EXPECT_LE(run.exploitability, 0.01);

    // The starting pot of 10 is used again below as the divisor that turns the gain into a
    // fraction of the pot.
    PlainEvaluator plain(solver, 10);
    double nashConv = 0;
    // Each term is what one player would gain by switching from the average strategy to a best
    // response while the opponent stays put.
    for (int p = 0; p < 2; ++p) nashConv += plain.value(p, true) - plain.value(p, false);
    // Averages both gains and scales by the pot: gains of 0.1 and 0.06 give 0.16 / 2 / 10 = 0.008.
    const double plainExploitability = nashConv / 2 / 10;
    EXPECT_NEAR(plainExploitability, run.exploitability, 1e-4);
    EXPECT_NEAR(plainExploitability, solver.exploitability(), 1e-4);
    // Also catches a walk that ignores the best-response flag, since both values would then cancel
    // to exactly zero.
    EXPECT_GT(plainExploitability, 0.0);
}

}  // namespace
}  // namespace natives
