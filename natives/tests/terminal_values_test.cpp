// The batched terminal values against a brute-force count over explicit hand
// pairs and runouts with the evaluator: showdowns of many terminals on one
// river board at once (folds ride along as showdowns that pay 1 whatever the
// result), and all-in showdowns before the river through the runout tables.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game.h"
#include "natives/hand_eval.h"
#include "test_spots.h"

namespace natives {
namespace {

Game smallFlopGame() {
    const SolveConfig config = test::smallFlopSpot();
    Game game;
    buildGame(game, config, parseSpot(config), true);
    return game;
}

const Game& game() {
    static const Game g = smallFlopGame();
    return g;
}

// Random reach of the opponent's hands; 0 for hands that touch the board.
std::vector<float> randomReach(int opponent, CardMask board, std::mt19937& rng) {
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    const PlayerHands& hands = game().hands.players[opponent];
    std::vector<float> reach(hands.size());
    for (int o = 0; o < hands.size(); ++o)
        reach[o] = (handMask(hands.hands[o]) & board) ? 0.0f : uniform(rng);
    return reach;
}

// Sum over opponent hands sharing no card with `h` or the runout of reach * payoff, averaged over the
// runouts of `board` that miss both hands.
std::vector<double> bruteForce(int player, CardMask board, const std::vector<float>& reach,
                               const ShowdownPayoff& payoff) {
    const PlayerHands& own = game().hands.players[player];
    const PlayerHands& opp = game().hands.players[1 - player];
    std::vector<double> out(own.size(), 0.0);
    for (int h = 0; h < own.size(); ++h) {
        const CardMask mine = handMask(own.hands[h]);
        if (mine & board) continue;
        for (int o = 0; o < opp.size(); ++o) {
            const CardMask theirs = handMask(opp.hands[o]);
            if ((theirs & mine) || reach[o] == 0.0f) continue;
            double sum = 0;
            int runouts = 0;
            const CardMask used = board | mine | theirs;
            const auto add = [&](CardMask full) {
                const std::uint32_t a = evaluate(full | mine);
                const std::uint32_t b = evaluate(full | theirs);
                sum += a > b ? payoff.win : a < b ? payoff.lose : payoff.tie;
                ++runouts;
            };
            const int missing = 5 - __builtin_popcountll(board);
            for (int c = 0; c < kCardCount; ++c) {
                const CardMask cc = cardBit(static_cast<Card>(c));
                if (used & cc) continue;
                if (missing == 0) break;
                if (missing == 1) {
                    add(board | cc);
                    continue;
                }
                for (int d = c + 1; d < kCardCount; ++d) {
                    const CardMask dd = cardBit(static_cast<Card>(d));
                    if (!(used & dd)) add(board | cc | dd);
                }
            }
            if (missing == 0) add(board);
            out[h] += reach[o] * sum / runouts;
        }
    }
    return out;
}

// `count` terminals of `player` on `board`, each with random opponent reach, the payoff payoff(t) and a
// value vector filled with -1.
struct Batch {
    std::vector<std::vector<float>> reach;
    std::vector<ShowdownPayoff> payoffs;
    std::vector<std::vector<float>> out;
    std::vector<ShowdownJob> jobs;
};

template <class PayoffOf>
Batch makeBatch(int player, CardMask board, int count, std::mt19937& rng, PayoffOf payoffOf) {
    Batch batch;
    for (int t = 0; t < count; ++t) {
        batch.reach.push_back(randomReach(1 - player, board, rng));
        batch.payoffs.push_back(payoffOf(t));
        batch.out.emplace_back(game().handCount(player), -1.0f);
    }
    for (int t = 0; t < count; ++t)
        batch.jobs.push_back({batch.reach[t].data(), batch.payoffs[t], batch.out[t].data()});
    return batch;
}

void expectNear(const std::vector<double>& expected, const float* actual, const char* what) {
    for (std::size_t h = 0; h < expected.size(); ++h) {
        ASSERT_NEAR(actual[h], expected[h], 1e-4 * (1.0 + std::abs(expected[h]))) << what << " hand " << h;
    }
}

TEST(TerminalValues, BatchedRiverShowdownsAndFoldsMatchABruteForceCount) {
    const Game& g = game();
    std::mt19937 rng(11);
    // Batch sizes around the vector widths: a narrow batch, a full wide one, wide plus narrow, and more.
    for (const int count : {1, 3, 4, 5, 8, 11, 16, 17, 25}) {
        const int boardNumber = (count * 97) % static_cast<int>(g.riverBoards.size());
        const CardMask board = g.contexts.riverBoards[boardNumber];
        for (int player = 0; player < 2; ++player) {
            // Every third pays 1 whatever the result: the compatible reach, as folds use it.
            Batch batch = makeBatch(player, board, count, rng, [](int t) {
                return t % 3 == 2 ? ShowdownPayoff{1.0, 1.0, 1.0}
                                  : ShowdownPayoff{10.0 + t, -4.0 - t, 0.5 * t};
            });
            const auto& [reach, payoffs, out, jobs] = batch;
            // Every fourth also writes the compatible reach, as a fold with the same reach needs it.
            std::vector<std::vector<float>> compatible(count, std::vector<float>(g.handCount(player), -1.0f));
            for (int t = 1; t < count; t += 4) batch.jobs[t].compatibleOut = compatible[t].data();
            setShowdownValues(g.riverBoards[boardNumber], player, jobs.data(), count);

            for (int t = 0; t < count; ++t) {
                SCOPED_TRACE(::testing::Message()
                             << "batch of " << count << ", player " << player << ", terminal " << t);
                expectNear(bruteForce(player, board, reach[t], payoffs[t]), out[t].data(), "showdown");
                if (t % 4 == 1) {
                    expectNear(bruteForce(player, board, reach[t], ShowdownPayoff{1.0, 1.0, 1.0}),
                               compatible[t].data(), "compatible reach");
                } else {
                    EXPECT_EQ(compatible[t], std::vector<float>(g.handCount(player), -1.0f))
                        << "written unasked";
                }
            }
        }
    }
}

TEST(TerminalValues, AllinShowdownsBeforeTheRiverMatchABruteForceCount) {
    const Game& g = game();
    std::vector<bool> streets = {true, true};
    const std::vector<RunoutEquity> tables =
        makeRunoutEquities(g.contexts, g.hands, g.riverBoards, streets, std::size_t{1} << 30);
    std::mt19937 rng(5);
    const int flop = 0;
    const int turn = g.contexts.contexts[flop].outcomes[7].context;
    for (const int context : {flop, turn}) {
        const CardMask board = g.contexts.contexts[context].board;
        ASSERT_FALSE(tables[context].empty());
        for (int player = 0; player < 2; ++player) {
            // One showdown alone, and several sharing the pass over the table, with their own payoffs (a tie
            // pays the mean of a win and a loss) and reach, some of it 0 where the others' is not.
            for (const int count : {1, 3}) {
                SCOPED_TRACE(::testing::Message() << "context " << context << ", player " << player << ", "
                                                  << count << " showdowns");
                Batch batch = makeBatch(player, board, count, rng, [](int t) {
                    return ShowdownPayoff{12.0 + t, -7.0 - 2 * t, 2.5 - 0.5 * t};
                });
                for (int t = 0; t < count; ++t) {
                    std::vector<float>& r = batch.reach[t];
                    for (std::size_t o = t; o < r.size(); o += 2) r[o] *= static_cast<float>(t % 2);
                }
                const auto& [reach, payoffs, out, jobs] = batch;
                runoutShowdownValues(tables[context], g.hands, board, player, jobs.data(), count);
                for (int t = 0; t < count; ++t) {
                    expectNear(bruteForce(player, board, reach[t], payoffs[t]), out[t].data(),
                               "all-in showdown");
                }
            }
        }
    }
}

}  // namespace
}  // namespace natives
