/*
 * Builds a symmetric table of equities and disjoint pair counts for all hand classes, then
 * averages it over a weighted range. Each unordered pair of classes is one job: its card-disjoint
 * hands are listed, random boards are dealt to them, and the result is stored for both directions.
 * Threads draw jobs from a shared counter, and the table is complete only once they have all been
 * joined.
 */
#include "equity_table.h"

#include <atomic>
#include <thread>
#include <utility>

#include "deterministic_random.h"
#include "natives/hand_eval.h"

namespace range_generator {
namespace {

struct HandPair {
    natives::CardMask a;
    natives::CardMask b;
};

// Two hands can meet only if their masks share no bit. AA against itself gives 6 of 36
// combinations, since each pair of aces leaves just one other.
std::vector<HandPair> disjointHandPairs(int a, int b) {
    const auto& classes = allHandClasses();
    std::vector<HandPair> pairs;
    for (const natives::Hand& handA : classes[static_cast<std::size_t>(a)].combos()) {
        for (const natives::Hand& handB : classes[static_cast<std::size_t>(b)].combos()) {
            const natives::CardMask maskA = natives::handMask(handA);
            const natives::CardMask maskB = natives::handMask(handB);
            if ((maskA & maskB) == 0) {
                pairs.push_back({maskA, maskB});
            }
        }
    }
    return pairs;
}

// Equity of class a against class b over `samples` random boards. The hand pairs are taken in turn, so
// every pair gets the same number of boards.
double sampleEquity(const std::vector<HandPair>& pairs, int samples, DeterministicRandom& random) {
    double won = 0.0;
    for (int sample = 0; sample < samples; ++sample) {
        // The modulo needs a non-empty list.
        const HandPair& pair = pairs[static_cast<std::size_t>(sample) % pairs.size()];
        natives::CardMask used = pair.a | pair.b;
        natives::CardMask board = 0;
        // The count grows only when the card is new, so a repeat is drawn again and the cards
        // still in the deck stay equally likely.
        for (int dealt = 0; dealt < 5;) {
            const natives::CardMask card = natives::cardBit(static_cast<natives::Card>(random.below(52)));
            if ((used & card) == 0) {
                used |= card;
                board |= card;
                ++dealt;
            }
        }
        const std::uint32_t strengthA = natives::evaluate(pair.a | board);
        const std::uint32_t strengthB = natives::evaluate(pair.b | board);
        won += strengthA > strengthB ? 1.0 : (strengthA == strengthB ? 0.5 : 0.0);
    }
    return won / samples;
}

}  // namespace

EquityTable EquityTable::compute(int samplesPerPair, int threads, std::uint64_t seed) {
    EquityTable table;
    // Both tables get their full size before any thread starts, so workers never resize them. The
    // 0.5 stays in place for a class against itself.
    table.equity_.assign(static_cast<std::size_t>(kClassCount * kClassCount), 0.5);
    table.pairs_.assign(static_cast<std::size_t>(kClassCount * kClassCount), 0.0);

    std::vector<std::pair<int, int>> jobs;
    for (int a = 0; a < kClassCount; ++a) {
        for (int b = a; b < kClassCount; ++b) {
            jobs.emplace_back(a, b);
        }
    }

    std::atomic<std::size_t> nextJob{0};
    auto work = [&] {
        // The atomic increment hands out each job index once, and different jobs write different
        // cells, so no lock is needed.
        for (std::size_t job = nextJob++; job < jobs.size(); job = nextJob++) {
            const auto [a, b] = jobs[job];
            const std::vector<HandPair> pairs = disjointHandPairs(a, b);
            table.pairs_[index(a, b)] = table.pairs_[index(b, a)] = static_cast<double>(pairs.size());
            if (a == b) {
                continue;  // a class against itself splits evenly
            }
            // Each pair of classes has its own seed, so the result is the same whatever thread takes it.
            DeterministicRandom random(seed ^ (static_cast<std::uint64_t>(job) * 0xD1B54A32D192ED03ULL));
            const double equity = sampleEquity(pairs, samplesPerPair, random);
            table.equity_[index(a, b)] = equity;
            table.equity_[index(b, a)] = 1.0 - equity;
        }
    };
    std::vector<std::thread> workers;
    // The count starts at 1 because the calling thread works too; with one thread none is created.
    for (int t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread& worker : workers) {
        worker.join();
    }
    return table;
}

double EquityTable::equityVs(int a, const ClassValues& weights) const {
    double weightSum = 0.0;
    double equitySum = 0.0;
    for (int b = 0; b < kClassCount; ++b) {
        // Against AA, a range of all KK and half of AKs weighs 1*36 and 0.5*12, so KK counts for
        // 36 of 42.
        const double w = weights[static_cast<std::size_t>(b)] * disjointPairs(a, b);
        weightSum += w;
        equitySum += w * equity(a, b);
    }
    return weightSum > 0.0 ? equitySum / weightSum : 0.5;
}

}  // namespace range_generator
