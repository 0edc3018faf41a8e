// Micro-benchmark of the seven-card evaluator on a fixed set of random hands.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "natives/hand_eval.h"

namespace {

// The fixed seed gives the same hands in every run, so timings compare between runs.
std::vector<natives::CardMask> randomHands(int count) {
    std::mt19937_64 rng(42);
    std::vector<natives::CardMask> hands;
    hands.reserve(count);
    while (static_cast<int>(hands.size()) < count) {
        // A card drawn twice leaves the mask unchanged, so drawing goes on until seven different
        // bits are set.
        natives::CardMask mask = 0;
        while (__builtin_popcountll(mask) < 7) mask |= natives::CardMask{1} << (rng() % natives::kCardCount);
        hands.push_back(mask);
    }
    return hands;
}

void BM_EvaluateSeven(benchmark::State& state) {
    const std::vector<natives::CardMask> hands = randomHands(1 << 16);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(natives::evaluate(hands[i]));
        // Wraps without a division: 65535 + 1 = 65536, and 65536 & 65535 = 0. This needs a power
        // of two as the size.
        i = (i + 1) & (hands.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateSeven);

}  // namespace

BENCHMARK_MAIN();
