// Solves a benchmark spot and prints how long it takes to reach 1 %, 0.5 %
// and 0.3 % exploitability (tree building included), the iterations, the
// engine's memory figures and the peak resident memory. With --dest it also
// writes the solution file, reports its size against the float32 size of the
// average strategies, reloads it and compares the root EVs. With --lock the
// spot is solved with one more node lock (a lock of the spot file's format);
// with --continue as well, it is first solved without it, then the lock is
// set and the solve continues, and the second run's figures are reported.
//
//   bench_solver natives/bench/spots/headline_flop.json --threads 2 [--compressed] [--dest /tmp/h.qsol]
//   bench_solver natives/bench/spots/default_bu_bb_Th9h8d.json --lock '{"line": [0], ...}' [--continue]
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "config_json.h"
#include "natives/solver.h"
#include "peak_memory.h"
#include "solution_file.h"

namespace {

using namespace natives;
using Clock = std::chrono::steady_clock;

constexpr double kMilestones[] = {0.01, 0.005, 0.003};

double megabytes(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SolverError("cannot read spot file: " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Largest per-hand and range-averaged EV difference at the root between the
// solved game and the reloaded solution file, in fractions of the pot.
void compareReloadedEvs(const SolveConfig& config, const NodeResult& solved) {
    SolveConfig reload = config;
    Solver loaded(reload);
    loaded.build();
    loaded.run();
    const NodeResult result = loaded.result();
    const double pot = config.tree.startingPot;
    for (int p = 0; p < 2; ++p) {
        double largest = 0;
        double solvedMean = 0;
        double loadedMean = 0;
        double total = 0;
        for (std::size_t h = 0; h < solved.ev[p].size(); ++h) {
            if (solved.normalizer[p][h] <= 0) continue;
            largest = std::max(largest, std::abs(result.ev[p][h] - solved.ev[p][h]));
            solvedMean += solved.normalizer[p][h] * solved.ev[p][h];
            loadedMean += solved.normalizer[p][h] * result.ev[p][h];
            total += solved.normalizer[p][h];
        }
        const double meanDifference = total > 0 ? std::abs(loadedMean - solvedMean) / total : 0.0;
        std::printf(
            "root EV after reload, %s: range EV differs by %.4f%% of the pot, largest hand by %.4f%%\n",
            p == 0 ? "OOP" : "IP", 100.0 * meanDifference / pot, 100.0 * largest / pot);
    }
}

void reportSolutionFile(const std::string& path) {
    const SolutionData data = readSolutionFile(path);
    std::size_t floatBytes = 0;
    for (const SolutionBlock& block : data.blocks) floatBytes += 4 * std::size_t{block.actions} * block.hands;
    const auto fileBytes = std::filesystem::file_size(path);
    std::printf("solution file: %.2f MB, float32 average strategies %.2f MB (%zu nodes): 1/%.1f\n",
                megabytes(fileBytes), megabytes(floatBytes), data.blocks.size(),
                static_cast<double>(floatBytes) / static_cast<double>(fileBytes));
}

// One lock written as in a spot file's "locks".
NodeLock lockFromJson(const std::string& json) {
    SolveConfig withLock;
    applyConfigJson("{\"locks\": [" + json + "]}", withLock);
    return withLock.locks.front();
}

// Runs the solve, printing every check and the milestones it reaches.
// `before`: the iterations of earlier runs, which a continued run counts on from.
RunResult runAndReport(Solver& solver, double buildSeconds, int before = 0) {
    double reached[std::size(kMilestones)];
    int reachedAt[std::size(kMilestones)];
    std::fill(std::begin(reached), std::end(reached), -1.0);
    const RunResult result = solver.run([&](const ProgressPoint& point) {
        std::printf("  iteration %5d  exploitability %7.4f%%  %8.2f s\n", point.iteration,
                    100.0 * point.exploitability, buildSeconds + point.seconds);
        std::fflush(stdout);
        for (std::size_t m = 0; m < std::size(kMilestones); ++m) {
            if (reached[m] < 0 && point.exploitability <= kMilestones[m]) {
                reached[m] = buildSeconds + point.seconds;
                reachedAt[m] = point.iteration;
            }
        }
    });

    std::printf("stopped after %d iterations at %.4f%% (%.2f s solving, %.2f s per iteration)\n",
                result.iterations, 100.0 * result.exploitability, result.seconds,
                result.iterations > before ? result.seconds / (result.iterations - before) : 0.0);
    for (std::size_t m = 0; m < std::size(kMilestones); ++m) {
        if (reached[m] >= 0) {
            std::printf("time to %.1f%%: %8.2f s (iteration %d, build included)\n", 100.0 * kMilestones[m],
                        reached[m], reachedAt[m]);
        } else {
            std::printf("time to %.1f%%: not reached\n", 100.0 * kMilestones[m]);
        }
    }
    return result;
}

int run(const std::string& spotFile, int threads, StorageMode storage, int maxIterations,
        double targetPercent, const std::string& dest, const std::string& lockJson, bool continued) {
    SolveConfig config = configFromJson(readTextFile(spotFile));
    const std::optional<NodeLock> lock =
        lockJson.empty() ? std::nullopt : std::optional<NodeLock>(lockFromJson(lockJson));
    if (lock && !continued) config.locks.push_back(*lock);
    config.threads = threads;
    config.storage = storage;
    config.targetExploitability = targetPercent / 100.0;
    if (maxIterations > 0) config.maxIterations = maxIterations;
    config.destPath = dest;
    if (!dest.empty()) std::filesystem::remove(dest);

    const auto start = Clock::now();
    Solver solver(config);
    solver.build();
    std::printf("spot %s: board %s, pot %d, stack %d, %d threads, %s storage\n", spotFile.c_str(),
                config.board.c_str(), config.tree.startingPot, config.tree.effectiveStack, threads,
                storageName(solver.config().storage));
    const double buildSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const MemoryStats memory = solver.memory();
    std::printf("build %.2f s: %zu decision nodes, storage %.1f MB, tree %.1f MB\n", buildSeconds,
                memory.decisionNodes, megabytes(memory.storageBytes), megabytes(memory.treeBytes));

    RunResult result = runAndReport(solver, buildSeconds);
    if (lock && continued) {
        const int before = result.iterations;
        solver.setLock(*lock);
        std::printf("lock set after %d iterations; the solve continues\n", before);
        result = runAndReport(solver, 0.0, before);
        std::printf("continued solve: %d iterations, %.2f s\n", result.iterations - before, result.seconds);
    }
    const auto peak = peakResidentBytes();
    std::printf("peak resident memory: %.1f MB (VmHWM)\n", peak ? megabytes(*peak) : 0.0);

    if (!dest.empty() && result.reason != StopReason::Cancelled) {
        solver.moveToRoot();
        const NodeResult solved = solver.result();
        reportSolutionFile(dest);
        compareReloadedEvs(config, solved);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"bench_solver: time to exploitability and peak memory of one spot"};
    std::string spotFile;
    int threads = 2;
    bool compressed = false;
    bool float32 = false;
    bool compact = false;
    int maxIterations = 0;
    double targetPercent = 0.3;
    std::string dest;
    std::string lockJson;
    bool continued = false;
    app.add_option("spot", spotFile, "Spot file (JSON)")->required();
    app.add_option("--threads", threads, "Worker threads (default 2)");
    app.add_flag("--compressed", compressed, "16-bit storage");
    app.add_flag("--float32", float32, "float32 storage (default: the engine's choice by the game's size)")
        ->excludes("--compressed");
    app.add_flag("--compact", compact, "12-bit regrets, 16-bit cumulative strategies")
        ->excludes("--compressed")
        ->excludes("--float32");
    app.add_option("--max-iterations", maxIterations, "Iteration limit (default: the spot's)");
    app.add_option("--target", targetPercent, "Stop at this exploitability, % of the pot (default 0.3)");
    app.add_option("--dest", dest, "Write the solution file here, then check its size and reloaded EVs");
    app.add_option("--lock", lockJson, "One more node lock, as a lock of the spot file's \"locks\" (JSON)");
    app.add_flag("--continue", continued, "With --lock: solve without it first, then set it and continue")
        ->needs("--lock");
    CLI11_PARSE(app, argc, argv);
    try {
        const StorageMode storage = compressed ? StorageMode::Compressed
                                    : compact  ? StorageMode::Compact
                                    : float32  ? StorageMode::Float32
                                               : StorageMode::Automatic;
        return run(spotFile, threads, storage, maxIterations, targetPercent, dest, lockJson, continued);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
