#include "showdown.h"

#include <algorithm>
#include <numeric>

#include "natives/hand_eval.h"
#include "parallel.h"
#include "scratch_arena.h"

namespace natives {

std::vector<RiverBoardHands> rankRiverBoards(const BoardContexts& contexts, const PrivateHands& hands) {
    std::vector<RiverBoardHands> boards(contexts.riverBoards.size());
    parallelFor(std::size_t{0}, boards.size(), [&](std::size_t b) {
        const CardMask board = contexts.riverBoards[b];
        std::array<std::vector<std::uint32_t>, 2> strengths;
        RiverBoardHands& out = boards[b];
        for (int p = 0; p < 2; ++p) {
            const PlayerHands& player = hands.players[p];
            std::vector<std::pair<std::uint32_t, std::uint16_t>> ranked;
            ranked.reserve(player.size());
            for (int h = 0; h < player.size(); ++h) {
                const CardMask mask = handMask(player.hands[h]);
                if (mask & board) {
                    out.blocked[p].push_back(static_cast<std::uint16_t>(h));
                    continue;
                }
                ranked.emplace_back(evaluate(mask | board), static_cast<std::uint16_t>(h));
            }
            std::sort(ranked.begin(), ranked.end());
            for (const auto& [strength, h] : ranked) {
                out.sorted[p].push_back({h, player.hands[h].high, player.hands[h].low});
                strengths[p].push_back(strength);
            }
        }
        for (int p = 0; p < 2; ++p) {
            std::array<std::int16_t, kHandCount> entryOf;
            entryOf.fill(-1);
            for (std::size_t j = 0; j < out.sorted[1 - p].size(); ++j) {
                const ShowdownEntry& e = out.sorted[1 - p][j];
                entryOf[handIndex(e.high, e.low)] = static_cast<std::int16_t>(j);
            }
            for (const ShowdownEntry& e : out.sorted[p]) {
                out.sameEntry[p].push_back(entryOf[handIndex(e.high, e.low)]);
            }
            const std::vector<std::uint32_t>& own = strengths[p];
            const std::vector<std::uint32_t>& opp = strengths[1 - p];
            for (std::uint32_t s : own) {
                out.weakerEnd[p].push_back(
                    static_cast<std::uint16_t>(std::lower_bound(opp.begin(), opp.end(), s) - opp.begin()));
                out.strongerBegin[p].push_back(
                    static_cast<std::uint16_t>(std::upper_bound(opp.begin(), opp.end(), s) - opp.begin()));
            }
        }
    });
    return boards;
}

void foldValues(const PrivateHands& hands, int player, const float* oppReach, double payoff, float* out) {
    const PlayerHands& own = hands.players[player];
    const PlayerHands& opp = hands.players[1 - player];
    double total = 0;
    std::array<double, kCardCount> perCard{};
    for (int o = 0; o < opp.size(); ++o) {
        const double r = oppReach[o];
        total += r;
        perCard[opp.hands[o].high] += r;
        perCard[opp.hands[o].low] += r;
    }
    for (int h = 0; h < own.size(); ++h) {
        const int same = own.sameInOpponent[h];
        double compatible = total - perCard[own.hands[h].high] - perCard[own.hands[h].low];
        if (same >= 0) compatible += oppReach[same];
        out[h] = static_cast<float>(payoff * compatible);
    }
}

void addShowdownValues(const RiverBoardHands& board, const PrivateHands& hands, int player,
                       const float* oppReach, const ShowdownPayoff& payoff, double scale, float* out) {
    const PlayerHands& own = hands.players[player];
    const ShowdownEntry* ownSorted = board.sorted[player].data();
    const ShowdownEntry* oppSorted = board.sorted[1 - player].data();
    const std::uint16_t* weakerEnd = board.weakerEnd[player].data();
    const std::uint16_t* strongerBegin = board.strongerBegin[player].data();
    const int ownCount = static_cast<int>(board.sorted[player].size());
    const int oppCount = static_cast<int>(board.sorted[1 - player].size());

    // value = (win - tie) * weaker + (lose - tie) * stronger + tie * compatible
    const float winPart = static_cast<float>((payoff.win - payoff.tie) * scale);
    const float losePart = static_cast<float>((payoff.lose - payoff.tie) * scale);
    const float tiePart = static_cast<float>(payoff.tie * scale);

    // Weakest first: reach of the strictly weaker opponent hands.
    float total = 0;
    std::array<float, kCardCount> perCard{};
    int j = 0;
    for (int i = 0; i < ownCount; ++i) {
        for (const int end = weakerEnd[i]; j < end; ++j) {
            const ShowdownEntry e = oppSorted[j];
            const float r = oppReach[e.hand];
            total += r;
            perCard[e.high] += r;
            perCard[e.low] += r;
        }
        const ShowdownEntry e = ownSorted[i];
        out[e.hand] += winPart * (total - perCard[e.high] - perCard[e.low]);
    }
    for (; j < oppCount; ++j) {
        const ShowdownEntry e = oppSorted[j];
        const float r = oppReach[e.hand];
        total += r;
        perCard[e.high] += r;
        perCard[e.low] += r;
    }
    const float allTotal = total;
    const std::array<float, kCardCount> allPerCard = perCard;

    // Strongest first: reach of the strictly stronger opponent hands, and the compatible total.
    total = 0;
    perCard.fill(0);
    int k = oppCount;
    for (int i = ownCount - 1; i >= 0; --i) {
        for (const int begin = strongerBegin[i]; k > begin; --k) {
            const ShowdownEntry e = oppSorted[k - 1];
            const float r = oppReach[e.hand];
            total += r;
            perCard[e.high] += r;
            perCard[e.low] += r;
        }
        const ShowdownEntry e = ownSorted[i];
        const int same = own.sameInOpponent[e.hand];
        float compatible = allTotal - allPerCard[e.high] - allPerCard[e.low];
        if (same >= 0) compatible += oppReach[same];
        out[e.hand] += losePart * (total - perCard[e.high] - perCard[e.low]) + tiePart * compatible;
    }
}

namespace {

// W floats processed as one value (GCC/Clang vector extension).
template <int W>
struct Lanes;
template <>
struct Lanes<4> {
    typedef float Vector __attribute__((vector_size(16)));
};
template <>
struct Lanes<8> {
    typedef float Vector __attribute__((vector_size(32)));
};

// rows[j][t] = lanes[t][index(j)]: the vectors of a batch side by side.
template <int W, class Index>
void interleave(const float* const* lanes, int rowCount, Index index, typename Lanes<W>::Vector* rows) {
    for (int j = 0; j < rowCount; ++j) {
        const int i = index(j);
        typename Lanes<W>::Vector row;
        for (int t = 0; t < W; ++t) row[t] = lanes[t][i];
        rows[j] = row;
    }
}

// outs[t][h] = rows[h][t] for the first `count` lanes.
template <int W>
void deinterleave(const typename Lanes<W>::Vector* rows, int rowCount, float* const* outs, int count) {
    const float* values = reinterpret_cast<const float*>(rows);
    for (int t = 0; t < count; ++t) {
        float* out = outs[t];
        for (int h = 0; h < rowCount; ++h) out[h] = values[h * W + t];
    }
}

// Runs fn<W>(first, n) over batches of at most 8 items; a last batch of at
// most 4 takes the narrow vectors.
template <template <int> class Batch, class... Args>
void inBatches(int count, Args&&... args) {
    constexpr int kWide = 8;
    constexpr int kNarrow = 4;
    int first = 0;
    while (count - first > kNarrow) {
        const int n = count - first < kWide ? count - first : kWide;
        Batch<kWide>::run(first, n, args...);
        first += n;
    }
    if (count > first) Batch<kNarrow>::run(first, count - first, args...);
}

// The sweeps of addShowdownValues with W terminals side by side: row j of
// `reach` holds the reach of sorted opponent entry j in every terminal, so
// each step of a running sum is one vector operation, and the per-card sums
// of different terminals never wait for each other.
template <int W>
struct ShowdownBatch {
    static void run(int first, int count, const RiverBoardHands& board, int player, int hands,
                    const ShowdownJob* allJobs) {
        using V = typename Lanes<W>::Vector;
        const ShowdownJob* jobs = allJobs + first;
        const ShowdownEntry* ownSorted = board.sorted[player].data();
        const ShowdownEntry* oppSorted = board.sorted[1 - player].data();
        const std::uint16_t* weakerEnd = board.weakerEnd[player].data();
        const std::uint16_t* strongerBegin = board.strongerBegin[player].data();
        const std::int16_t* sameEntry = board.sameEntry[player].data();
        const int ownCount = static_cast<int>(board.sorted[player].size());
        const int oppCount = static_cast<int>(board.sorted[1 - player].size());

        ScratchScope scope;
        V* reach = reinterpret_cast<V*>(scope.floats(static_cast<std::size_t>(oppCount + 1) * W));
        // Rows in the order of the player's hand list; hands that touch the board get 0.
        V* acc = reinterpret_cast<V*>(scope.floats(static_cast<std::size_t>(hands) * W));
        for (const std::uint16_t h : board.blocked[player]) acc[h] = V{};
        const float* lanes[W];
        float* outs[W];
        V win{}, lose{}, tie{};
        for (int t = 0; t < W; ++t) {
            const ShowdownJob& job = jobs[t < count ? t : 0];  // spare lanes repeat the first terminal
            lanes[t] = job.oppReach;
            outs[t] = job.out;
            win[t] = static_cast<float>(job.payoff.win - job.payoff.tie);
            lose[t] = static_cast<float>(job.payoff.lose - job.payoff.tie);
            tie[t] = static_cast<float>(job.payoff.tie);
        }
        interleave<W>(lanes, oppCount, [&](int j) { return oppSorted[j].hand; }, reach);
        reach[oppCount] = V{};  // the row of "no same hand"

        V total{};
        V perCard[kCardCount];
        for (V& v : perCard) v = V{};
        const auto add = [&](int j) {
            const V r = reach[j];
            total += r;
            perCard[oppSorted[j].high] += r;
            perCard[oppSorted[j].low] += r;
        };

        // Weakest first: reach of the strictly weaker opponent hands.
        int j = 0;
        for (int i = 0; i < ownCount; ++i) {
            for (const int end = weakerEnd[i]; j < end; ++j) add(j);
            const ShowdownEntry e = ownSorted[i];
            acc[e.hand] = win * (total - perCard[e.high] - perCard[e.low]);
        }
        for (; j < oppCount; ++j) add(j);
        const V allTotal = total;
        V allPerCard[kCardCount];
        std::copy(perCard, perCard + kCardCount, allPerCard);

        // Strongest first: reach of the strictly stronger opponent hands, and the compatible total.
        total = V{};
        for (V& v : perCard) v = V{};
        int k = oppCount;
        for (int i = ownCount - 1; i >= 0; --i) {
            for (const int begin = strongerBegin[i]; k > begin; --k) add(k - 1);
            const ShowdownEntry e = ownSorted[i];
            const V same = reach[sameEntry[i] >= 0 ? sameEntry[i] : oppCount];
            const V compatible = allTotal - allPerCard[e.high] - allPerCard[e.low] + same;
            acc[e.hand] += lose * (total - perCard[e.high] - perCard[e.low]) + tie * compatible;
        }
        deinterleave<W>(acc, hands, outs, count);
    }
};

// foldValues with payoff 1 for W reach vectors side by side.
template <int W>
struct CompatibleBatch {
    static void run(int first, int count, const PrivateHands& hands, int player, const float* const* allReach,
                    float* const* allOuts) {
        using V = typename Lanes<W>::Vector;
        const PlayerHands& own = hands.players[player];
        const PlayerHands& opp = hands.players[1 - player];
        const int n = own.size();
        const int m = opp.size();
        ScratchScope scope;
        V* reach = reinterpret_cast<V*>(scope.floats(static_cast<std::size_t>(m) * W));
        V* acc = reinterpret_cast<V*>(scope.floats(static_cast<std::size_t>(n) * W));
        const float* lanes[W];
        for (int t = 0; t < W; ++t) lanes[t] = allReach[first + (t < count ? t : 0)];
        interleave<W>(lanes, m, [](int o) { return o; }, reach);

        V total{};
        V perCard[kCardCount];
        for (V& v : perCard) v = V{};
        for (int o = 0; o < m; ++o) {
            const V r = reach[o];
            total += r;
            perCard[opp.hands[o].high] += r;
            perCard[opp.hands[o].low] += r;
        }
        for (int h = 0; h < n; ++h) {
            const int same = own.sameInOpponent[h];
            V compatible = total - perCard[own.hands[h].high] - perCard[own.hands[h].low];
            if (same >= 0) compatible += reach[same];
            acc[h] = compatible;
        }
        deinterleave<W>(acc, n, allOuts + first, count);
    }
};

}  // namespace

void setShowdownValues(const RiverBoardHands& board, const PrivateHands& hands, int player,
                       const ShowdownJob* jobs, int count) {
    inBatches<ShowdownBatch>(count, board, player, hands.players[player].size(), jobs);
}

void compatibleReach(const PrivateHands& hands, int player, const float* const* oppReach, float* const* out,
                     int count) {
    inBatches<CompatibleBatch>(count, hands, player, oppReach, out);
}

}  // namespace natives
