// Solves a benchmark spot and prints how long it takes to reach 1 %, 0.5 %
// and 0.3 % exploitability (tree building included), the iterations, the
// engine's memory figures and the peak resident memory. With --dest it also
// writes the solution file, reports its size against the float32 size of the
// average strategies, reloads it and compares the root EVs, and every hand's figures at every node of
// the first street. With --lock the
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
#include <string>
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

constexpr double kEqrEquity = 0.05;

// The largest differences of the figures the views read (per hand with a weight in the solved game)
// between two games at the same position.
struct FigureDeviation {
    double ev = 0;         // in fractions of the starting pot
    double actionEv = 0;   // the same, of the actions the hand plays in both games
    double equity = 0;     // absolute
    double eqr = 0;        // absolute, of hands with at least kEqrEquity
    double strategy = 0;   // absolute, of the player to act
    std::vector<int> evAt;  // the line of the largest EV difference
    long unreached = 0;     // hands with a weight in the solve that the file's strategies never bring there

    void add(const NodeResult& solved, const NodeResult& loaded, double pot, const std::vector<int>& line) {
        for (int p = 0; p < 2; ++p) {
            for (std::size_t h = 0; h < solved.ev[p].size(); ++h) {
                if (solved.weights[p][h] <= 0 || solved.normalizer[p][h] <= 0) continue;
                // The file's rounding can take away every opponent hand (or the hand's own way) on a line
                // the solve plays rarely: counted, not compared.
                if (loaded.weights[p][h] <= 0 || loaded.normalizer[p][h] <= 0) {
                    ++unreached;
                    continue;
                }
                takeEv(std::abs(loaded.ev[p][h] - solved.ev[p][h]) / pot, line);
                equity = std::max(equity, std::abs(loaded.equity[p][h] - solved.equity[p][h]));
                // EQR divides by the equity: near 0 any difference of the EV blows up.
                if (solved.equity[p][h] >= kEqrEquity)
                    eqr = std::max(eqr, std::abs(loaded.eqr[p][h] - solved.eqr[p][h]));
            }
        }
        if (solved.player != "oop" && solved.player != "ip") return;
        const int actor = solved.player == "oop" ? 0 : 1;
        const std::size_t hands = static_cast<std::size_t>(solved.handsOfPlayerToAct);
        for (std::size_t i = 0; i < solved.strategy.size(); ++i) {
            if (solved.weights[actor][i % hands] <= 0 || loaded.weights[actor][i % hands] <= 0) continue;
            strategy = std::max(strategy, std::abs(loaded.strategy[i] - solved.strategy[i]));
            // An action a hand never takes can lead where the opponent's rounded strategies bring no hand.
            if (loaded.strategy[i] > 0 && solved.strategy[i] > 0)
                actionEv = std::max(actionEv, std::abs(loaded.actionEv[i] - solved.actionEv[i]) / pot);
        }
    }

  private:
    void takeEv(double difference, const std::vector<int>& line) {
        if (difference <= ev) return;
        ev = difference;
        evAt = line;
    }
};

// Every decision node of the first street, depth first from `line`, in both games.
void compareFirstStreet(Solver& solved, Solver& loaded, double pot, std::vector<int>& line,
                        FigureDeviation& deviation, int& nodes) {
    solved.applyHistory(line);
    loaded.applyHistory(line);
    const NodeResult a = solved.result();
    const NodeResult b = loaded.result();
    deviation.add(a, b, pot, line);
    ++nodes;
    if (a.player != "oop" && a.player != "ip") return;
    for (int action = 0; action < a.actionCount; ++action) {
        line.push_back(action);
        compareFirstStreet(solved, loaded, pot, line, deviation, nodes);
        line.pop_back();
    }
}

// Largest per-hand and range-averaged EV difference at the root between the
// solved game and the reloaded solution file, in fractions of the pot; then the
// largest difference of each figure over every node of the first street.
void compareReloadedEvs(const SolveConfig& config, Solver& solver) {
    solver.moveToRoot();
    const NodeResult solved = solver.result();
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
    FigureDeviation deviation;
    std::vector<int> line;
    int nodes = 0;
    compareFirstStreet(solver, loaded, pot, line, deviation, nodes);
    std::string at;
    for (const int step : deviation.evAt) at += (at.empty() ? "" : ",") + std::to_string(step);
    std::printf(
        "after reload, every hand at the %d nodes of the first street: EV within %.4f%% of the pot (largest at "
        "line [%s]), EV of the actions played within %.4f%%, equity within %.4f, EQR within %.4f (equity from %.0f%%), strategy within %.4f; %ld hands with a weight in the solve do not reach their node in the file\n",
        nodes, 100.0 * deviation.ev, at.c_str(), 100.0 * deviation.actionEv, deviation.equity, deviation.eqr,
        100.0 * kEqrEquity, deviation.strategy, deviation.unreached);
}

void reportSolutionFile(const std::string& path) {
    const SolutionData data = readSolutionFile(path);
    std::size_t floatBytes = 0;
    std::vector<BlockDims> dims;
    for (const SolutionBlock& block : data.blocks) {
        floatBytes += 4 * std::size_t{block.actions} * block.hands;
        dims.push_back({block.actions, block.hands});
    }
    std::printf("the encoder's working memory for this payload: %.1f MB (of %.1f MB uncompressed)\n",
                megabytes(SolutionEncoder::workingBytes(SolutionEncoder::rawSizeOf(dims))),
                megabytes(SolutionEncoder::rawSizeOf(dims)));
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
        reportSolutionFile(dest);
        compareReloadedEvs(config, solver);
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
