// The exploitability curve of one regret-update variant on a spot: checks at
// fixed iterations (every --every iterations from --from on), the iterations
// at which 1 %, 0.5 % and 0.3 % were first seen, and the CPU time (getrusage,
// both threads) of the iterations alone, without the checks. Iteration counts
// do not depend on the machine's load, so variants compare on a shared machine.
//
//   curve_bench natives/bench/spots/river.json --variant dcfr --every 3 --from 30
//   curve_bench natives/bench/spots/turn.json --variant pdcfr+ --max 300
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

// The engine's parameters for the storage, changed as the variant says.
DcfrParams variantParams(const std::string& variant, bool compressed) {
    DcfrParams params = DcfrParams::forStorage(compressed);
    if (variant == "dcfr") return params;
    if (variant == "predictive-dcfr") {  // the engine's discounts, predictive regret matching
        params.predictive = true;
        return params;
    }
    if (variant == "pdcfr+") {  // Xu et al. 2024: alpha 2.3, regrets floored, predictive
        params.predictive = true;
        params.floorRegrets = true;
        params.alpha = 2.3;
        return params;
    }
    if (variant == "pcfr+") {  // Farina et al. 2021: no discount, regrets floored, predictive
        params.predictive = true;
        params.floorRegrets = true;
        params.alpha = 30;  // t^alpha / (t^alpha + 1) = 1 in float from t = 3 on
        return params;
    }
    throw SolverError("unknown variant: " + variant);
}

}  // namespace

int main(int argc, char** argv) {
    std::string spotPath;
    std::string variant = "dcfr";
    std::string storage = "float32";
    int threads = 2;
    int every = 5;
    int from = 10;
    int maxIterations = 400;
    double targetPercent = 0.3;
    double alpha = 0;
    double beta = -1;
    CLI::App app{"Exploitability curve of a regret-update variant"};
    app.add_option("spot", spotPath, "Spot file (JSON)")->required();
    app.add_option("--variant", variant, "dcfr, predictive-dcfr, pdcfr+ or pcfr+");
    app.add_option("--storage", storage, "float32, compressed, compact or automatic");
    app.add_option("--threads", threads, "Worker threads (default 2)");
    app.add_option("--every", every, "Iterations between checks");
    app.add_option("--from", from, "First checked iteration");
    app.add_option("--max", maxIterations, "Last iteration");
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
        DcfrParams params = variantParams(variant, game.storage.compressed());
        if (alpha > 0) params.alpha = alpha;
        if (beta >= 0) params.beta = params.betaFlopGameBeforeRiver = beta;
        std::printf("%s, %s storage, %s\n", spotPath.c_str(), storageName(game.config.storage),
                    variant.c_str());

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
            std::printf("iteration %d: %.4f %%\n", t, exploitability * 100);
            std::fflush(stdout);
            for (int m = 0; m < 3; ++m)
                if (!reached[m] && exploitability <= milestones[m]) reached[m] = t;
            if (exploitability * 100 <= targetPercent) {
                maxIterations = t;
                break;
            }
        }
        std::printf("first seen at 1 %% / 0.5 %% / 0.3 %%: %d / %d / %d; CPU %.4f s per iteration\n",
                    reached[0], reached[1], reached[2], trainingCpu / maxIterations);
    } catch (const SolverError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
