// The exploitability curve of the trainer on a spot, with its discount exponents
// as the engine sets them or as given: checks at fixed iterations (every
// --every iterations from --from on), the iterations at which 1 %, 0.5 % and
// 0.3 % were first seen, and the CPU time (getrusage, both threads) of the
// iterations alone, without the checks. Iteration counts do not depend on the
// machine's load, so parameter choices compare on a shared machine. Each check
// also reports the share of the regrets whose player reaches them with no hand.
//
//   curve_bench natives/bench/spots/river.json --every 3 --from 30
//   curve_bench natives/bench/spots/turn.json --alpha 1.5 --beta 0.5 --max 300
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "best_response.h"
#include "config_json.h"
#include "dcfr.h"
#include "game.h"
#include "node_locks.h"
#include "parallel.h"
#include "solution_io.h"

namespace {

using namespace natives;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SolverError("cannot read spot file: " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The share of the regrets whose node instance the last iteration left out of its cumulative update: the
// acting player reaches it with no hand, so the other player's traversal skipped it, while the acting
// player's own traversal still updates its regrets.
double unreachedShare(Game& game, int t) {
    double all = 0;
    double unreached = 0;
    forEachNodeInstance(game, [&](int node, int context) {
        const TreeNode& n = game.tree.nodes[node];
        const NodeSlot slot = game.slot(node, context);
        const double size = static_cast<double>(n.childCount) * game.storedHands(n.player, context);
        all += size;
        if (game.storage.cumulativeStamp(slot) != t) unreached += size;
    });
    return all > 0 ? unreached / all : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string spotPath;
    std::string storage = "float32";
    int threads = 2;
    int every = 5;
    int from = 10;
    int maxIterations = 400;
    double targetPercent = 0.3;
    double alpha = 0;
    double beta = -1;
    CLI::App app{"Exploitability curve of the trainer"};
    app.add_option("spot", spotPath, "Spot file (JSON)")->required();
    app.add_option("--storage", storage, "float32, compressed, compact or automatic");
    app.add_option("--threads", threads, "Worker threads (default 2)")->check(CLI::PositiveNumber);
    app.add_option("--every", every, "Iterations between checks")->check(CLI::PositiveNumber);
    app.add_option("--from", from, "First checked iteration")->check(CLI::PositiveNumber);
    app.add_option("--max", maxIterations, "Last iteration")->check(CLI::PositiveNumber);
    app.add_option("--target", targetPercent, "Stop at this exploitability, % of the pot (default 0.3)");
    app.add_option("--alpha", alpha, "Override the positive-regret discount exponent");
    app.add_option("--beta", beta, "Override the negative-regret discount exponent (every street)");
    CLI11_PARSE(app, argc, argv);

    try {
        SolveConfig config = configFromJson(readTextFile(spotPath));
        if (storage == "float32") config.storage = StorageMode::Float32;
        else if (storage == "compressed") config.storage = StorageMode::Compressed;
        else if (storage == "compact") config.storage = StorageMode::Compact;
        else if (storage == "automatic") config.storage = StorageMode::Automatic;
        else throw SolverError("unknown storage: " + storage);
        config.threads = threads;

        ThreadLimit arena(threads);
        Game game;
        arena.execute([&] { buildGame(game, config, parseSpot(config), true, GameUse::Solve); });
        game.locks = compileLocks(game, config.locks);
        imposeLockedRegrets(game);
        DcfrParams params = DcfrParams::forStorage(game.storage.compressed());
        if (alpha > 0) params.alpha = alpha;
        if (beta >= 0) params.beta = params.betaFlopGameBeforeRiver = beta;
        std::printf("%s, %s storage, alpha %g, beta %g (before the river of a flop game %g)\n",
                    spotPath.c_str(), storageName(game.config.storage), params.alpha, params.beta,
                    params.betaFlopGameBeforeRiver);

        const std::atomic<bool> cancel{false};
        DcfrTrainer trainer(game, cancel, params);
        const double milestones[] = {0.01, 0.005, 0.003};
        int reached[3] = {0, 0, 0};
        double trainingCpu = 0;
        for (int t = 1; t <= maxIterations; ++t) {
            const double c0 = cpuSeconds();
            arena.execute([&] { trainer.iterate(t); });
            trainingCpu += cpuSeconds() - c0;
            if (t < from || (t - from) % every != 0) continue;
            double exploitability = 0;
            arena.execute([&] { exploitability = measureExploitability(game).exploitability; });
            std::printf("iteration %d: %.4f %% (%.1f %% of the regrets unreached by their player)\n", t,
                        exploitability * 100, 100 * unreachedShare(game, t));
            std::fflush(stdout);
            for (int m = 0; m < 3; ++m)
                if (!reached[m] && exploitability <= milestones[m]) reached[m] = t;
            if (exploitability * 100 <= targetPercent) {
                maxIterations = t;
                break;
            }
        }
        std::printf("first seen at 1 %% / 0.5 %% / 0.3 %%: %d / %d / %d; CPU %.2f ms per iteration\n",
                    reached[0], reached[1], reached[2], 1000 * trainingCpu / maxIterations);
    } catch (const SolverError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
