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

Game loadGame(const char* spot) {
    std::ifstream in(std::string(NATIVES_BENCH_SPOTS "/") + spot);
    std::stringstream text;
    text << in.rdbuf();
    const SolveConfig config = configFromJson(text.str());
    Game g;
    planGame(g, config, parseSpot(config), true);
    return g;
}

const Game& headlineGame() {
    static const Game game = [] {
        Game g = loadGame("headline_flop.json");
        fillGame(g);
        return g;
    }();
    return game;
}

// The button's spot: both ranges wide. Only the river boards are used, so the storage is not filled.
const Game& wideGame() {
    static const Game game = loadGame("default_bu_bb_Th9h8d.json");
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
        setShowdownValues(board, kPlayer, jobs.data(), terminals);
        benchmark::DoNotOptimize(out[0].data());
    }
    state.SetItemsProcessed(state.iterations() * terminals);
}

// The batched sweep alone, in the board's own numbering as the river traversals call it, on a board of the
// button's spot, whose ranges are twice as wide as the headline spot's.
void wideRiverShowdownsSorted(benchmark::State& state) {
    const Game& game = wideGame();
    const int terminals = static_cast<int>(state.range(0));
    const RiverBoardHands& board = game.riverBoards[100];
    const int oppCount = static_cast<int>(board.sorted[1 - kPlayer].size());
    const int ownCount = static_cast<int>(board.sorted[kPlayer].size());
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    std::vector<std::vector<float>> reach(terminals, std::vector<float>(oppCount));
    for (auto& r : reach) {
        for (float& x : r) x = uniform(rng);
    }
    std::vector<std::vector<float>> out(terminals, std::vector<float>(ownCount));
    std::vector<ShowdownJob> jobs;
    for (int t = 0; t < terminals; ++t) jobs.push_back({reach[t].data(), {10, -5, 2.5}, out[t].data()});
    for (auto _ : state) {
        setSortedShowdownValues(board, kPlayer, jobs.data(), terminals);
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
BENCHMARK(wideRiverShowdownsSorted)->Arg(8)->Arg(16);
BENCHMARK(turnAllinShowdown);

}  // namespace
}  // namespace natives

BENCHMARK_MAIN();
