// Google Benchmark of the terminal values on the headline spot: the showdown
// terminals of one river board one at a time against the batched sweep, and
// an all-in showdown before the river.
//
//   terminal_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "config_json.h"
#include "game.h"

namespace natives {
namespace {

const Game& headlineGame() {
    static const Game game = [] {
        std::ifstream in(NATIVES_BENCH_SPOTS "/headline_flop.json");
        std::stringstream text;
        text << in.rdbuf();
        const SolveConfig config = configFromJson(text.str());
        Game g;
        buildGame(g, config, parseSpot(config), true);
        return g;
    }();
    return game;
}

// Random opponent reach vectors, one per terminal, zero for hands touching the board.
std::vector<std::vector<float>> randomReach(const Game& game, int player, int count, CardMask board) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    const PlayerHands& opp = game.hands.players[1 - player];
    std::vector<std::vector<float>> reach(count, std::vector<float>(opp.size()));
    for (auto& r : reach) {
        for (int o = 0; o < opp.size(); ++o) r[o] = (handMask(opp.hands[o]) & board) ? 0.0f : uniform(rng);
    }
    return reach;
}

constexpr int kPlayer = 0;

void riverShowdownsOneByOne(benchmark::State& state) {
    const Game& game = headlineGame();
    const int terminals = static_cast<int>(state.range(0));
    const RiverBoardHands& board = game.riverBoards[100];
    const auto reach = randomReach(game, kPlayer, terminals, game.contexts.riverBoards[100]);
    std::vector<std::vector<float>> out(terminals, std::vector<float>(game.handCount(kPlayer)));
    const ShowdownPayoff payoff{10, -5, 2.5};
    for (auto _ : state) {
        for (int t = 0; t < terminals; ++t) {
            addShowdownValues(board, game.hands, kPlayer, reach[t].data(), payoff, 1.0, out[t].data());
        }
        benchmark::DoNotOptimize(out[0].data());
    }
    state.SetItemsProcessed(state.iterations() * terminals);
}

void riverShowdownsBatched(benchmark::State& state) {
    const Game& game = headlineGame();
    const int terminals = static_cast<int>(state.range(0));
    const RiverBoardHands& board = game.riverBoards[100];
    const auto reach = randomReach(game, kPlayer, terminals, game.contexts.riverBoards[100]);
    std::vector<std::vector<float>> out(terminals, std::vector<float>(game.handCount(kPlayer)));
    std::vector<ShowdownJob> jobs;
    for (int t = 0; t < terminals; ++t) jobs.push_back({reach[t].data(), {10, -5, 2.5}, out[t].data()});
    for (auto _ : state) {
        setShowdownValues(board, game.hands, kPlayer, jobs.data(), terminals);
        benchmark::DoNotOptimize(out[0].data());
    }
    state.SetItemsProcessed(state.iterations() * terminals);
}

// An all-in called on the turn: the showdown averaged over every river card.
void turnAllinShowdown(benchmark::State& state) {
    const Game& game = headlineGame();
    const int context = game.contexts.contexts[0].outcomes[5].context;
    const auto reach = randomReach(game, kPlayer, 1, game.contexts.contexts[context].board);
    std::vector<float> out(game.handCount(kPlayer));
    TreeNode node;
    node.kind = NodeKind::Showdown;
    node.committed = {95, 95};
    for (auto _ : state) {
        showdownValues(game, node, context, kPlayer, reach[0].data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(riverShowdownsOneByOne)->Arg(3)->Arg(8)->Arg(15);
BENCHMARK(riverShowdownsBatched)->Arg(3)->Arg(8)->Arg(15);
BENCHMARK(turnAllinShowdown);

}  // namespace
}  // namespace natives

BENCHMARK_MAIN();
