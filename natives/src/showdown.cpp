/*
 * Ranks both players' hands on each river board and computes what each hand earns at showdowns and
 * folds from the opponent's reach. rankRiverBoards does the sorting once and stores index lists,
 * so that later sums over weaker or stronger hands become lookups in running totals. foldValues
 * and addShowdownValues work on one reach vector in the hand list's numbering;
 * setSortedShowdownValues runs many jobs side by side in the board's numbering, and
 * setShowdownValues converts to and from it. All of them remove blocked hands alike: the total,
 * less the sums for the two own cards, plus the identical hand where it was subtracted twice.
 */
#include "showdown.h"

#include <algorithm>
#include <numeric>

#include "lanes.h"
#include "natives/hand_eval.h"
#include "parallel.h"
#include "scratch_arena.h"

namespace natives {

std::vector<RiverBoardHands> rankRiverBoards(const BoardContexts& contexts, const PrivateHands& hands) {
    std::vector<RiverBoardHands> boards(contexts.riverBoards.size());
    // Each task fills only its own entry of `boards`, which is sized beforehand.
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
                // A hand that shares a card with the board cannot be held there, so it never
                // enters the sorted lists that the sums run over.
                if (mask & board) {
                    out.blocked[p].push_back(static_cast<std::uint16_t>(h));
                    continue;
                }
                ranked.emplace_back(evaluate(mask | board), static_cast<std::uint16_t>(h));
            }
            // Equal strengths are ordered by hand number, which makes the order the same on every
            // run.
            std::sort(ranked.begin(), ranked.end());
            for (const auto& [strength, h] : ranked) {
                out.sorted[p].push_back({h, player.hands[h].high, player.hands[h].low});
                strengths[p].push_back(strength);
            }
        }
        // A second loop over the players, because each side's index lists need the other side's
        // sorted list complete.
        for (int p = 0; p < 2; ++p) {
            const std::vector<std::uint32_t>& own = strengths[p];
            const std::vector<std::uint32_t>& opp = strengths[1 - p];
            for (std::uint32_t s : own) {
                // Opponent entries before weakerEnd are strictly weaker, those from strongerBegin
                // on strictly stronger, and those between tie. Against opponent strengths 2, 4, 4,
                // 7 an own strength of 4 gives 1 and 3, and a strength of 8 gives 4 and 4.
                out.weakerEnd[p].push_back(
                    static_cast<std::uint16_t>(std::lower_bound(opp.begin(), opp.end(), s) - opp.begin()));
                out.strongerBegin[p].push_back(
                    static_cast<std::uint16_t>(std::upper_bound(opp.begin(), opp.end(), s) - opp.begin()));
            }
            const std::vector<ShowdownEntry>& ownEntries = out.sorted[p];
            const std::vector<ShowdownEntry>& oppEntries = out.sorted[1 - p];
            // The 0 left for hands off the board's list is never read: an own entry misses the
            // board, so the opponent's hand with the same two cards misses it too and has an
            // entry.
            std::vector<std::uint16_t> oppEntryOf(hands.players[1 - p].size(), 0);
            for (std::size_t k = 0; k < oppEntries.size(); ++k) {
                oppEntryOf[oppEntries[k].hand] = static_cast<std::uint16_t>(k);
            }
            for (const ShowdownEntry& e : ownEntries) {
                const int same = hands.players[p].sameInOpponent[e.hand];
                // Without such a hand the index is one past the last entry, where reachRows keeps
                // a row of zeros; the batch loops can then add the row without a branch.
                out.sameInOpponent[p].push_back(same >= 0 ? oppEntryOf[same]
                                                          : static_cast<std::uint16_t>(oppEntries.size()));
            }
            out.cardSlots[p].resize(ownEntries.size());
            // Slot 2k stands for the high card of opponent entry k and 2k + 1 for its low card.
            // The slot after all of them means that no entry holds the card, and showdownBatch
            // keeps zeros there.
            const auto none = static_cast<std::uint16_t>(2 * oppEntries.size());
            const std::vector<std::uint16_t>* ends[2] = {&out.weakerEnd[p], &out.strongerBegin[p]};
            for (int which = 0; which < 2; ++which) {
                // For each card, the slot of the last opponent entry before the current bound that
                // holds it. If entries 1 and 4 hold a card, the first as its high card and the
                // second as its low card, a bound of 3 gives slot 2 and a bound of 5 gives slot 9.
                std::array<std::uint16_t, kCardCount> last;
                last.fill(none);
                std::size_t k = 0;
                for (std::size_t i = 0; i < ownEntries.size(); ++i) {
                    // The own entries are sorted by strength, so their bounds never decrease and k
                    // only moves forward: one pass over the opponent's entries serves all own
                    // entries.
                    for (; k < (*ends[which])[i]; ++k) {
                        last[oppEntries[k].high] = static_cast<std::uint16_t>(2 * k);
                        last[oppEntries[k].low] = static_cast<std::uint16_t>(2 * k + 1);
                    }
                    // Elements 0 and 1 hold the slots for the weaker bound, 2 and 3 those for the
                    // stronger one, high card before low card.
                    out.cardSlots[p][i][2 * which] = last[ownEntries[i].high];
                    out.cardSlots[p][i][2 * which + 1] = last[ownEntries[i].low];
                }
            }
        }
    });
    return boards;
}

// Overwrites `out` for the player's whole hand list and takes reach in the opponent's list
// numbering. It knows no board, so the caller's reach has to be zero for opponent hands that the
// board rules out.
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
        // The opponent's hand with the same two cards is in both card sums and so is subtracted
        // twice; adding it once corrects that. With a total of 10, card sums of 3 and 2 and a
        // reach of 1 for the same hand, 10 - 3 - 2 + 1 = 6.
        double compatible = total - perCard[own.hands[h].high] - perCard[own.hands[h].low];
        if (same >= 0) compatible += oppReach[same];
        out[h] = static_cast<float>(payoff * compatible);
    }
}

// Adds to `out` instead of setting it, so the caller starts it at a known value and can add up
// several boards. Hands that touch the board are not visited and keep what they had. Reach and
// values are in the hand lists' numbering, and the sorted entries translate through their `hand`
// field.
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
        // No correction for the identical hand here: it has the same strength, so it is never
        // among the strictly weaker ones. The same holds for the strictly stronger sum below.
        out[e.hand] += winPart * (total - perCard[e.high] - perCard[e.low]);
    }
    // The first sweep stops at the strongest own hand's bound; the entries that tie or beat it are
    // still missing from the full totals.
    for (; j < oppCount; ++j) {
        const ShowdownEntry e = oppSorted[j];
        const float r = oppReach[e.hand];
        total += r;
        perCard[e.high] += r;
        perCard[e.low] += r;
    }
    // Kept apart because the second sweep starts the running sums again from zero.
    const float allTotal = total;
    const std::array<float, kCardCount> allPerCard = perCard;

    // Strongest first: reach of the strictly stronger opponent hands, and the compatible total.
    total = 0;
    perCard.fill(0);
    // The running sums now cover opponent entries from k to the end. Going from the strongest own
    // hand down, strongerBegin never increases, so each entry is added at most once.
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

// Up to eight jobs over the lanes; spare lanes repeat the first terminal and write nothing.
struct LaneJobs {
    const float* reach[kLanes];
    float* outs[kLanes];
    LaneRow win{}, lose{}, tie{};  // the payoffs as value = win * weaker + lose * stronger + tie * compatible
};

LaneJobs spreadJobs(const ShowdownJob* jobs, int count) {
    LaneJobs lanes;
    for (int t = 0; t < kLanes; ++t) {
        // Needs at least one job. A spare lane gets the first job's pointers so that its reach can
        // be read like the others; the copied outputs stay untouched because the batches hand
        // fromRows the real count.
        const ShowdownJob& job = jobs[t < count ? t : 0];
        lanes.reach[t] = job.oppReach;
        lanes.outs[t] = job.out;
        lanes.win[t] = static_cast<float>(job.payoff.win - job.payoff.tie);
        lanes.lose[t] = static_cast<float>(job.payoff.lose - job.payoff.tie);
        lanes.tie[t] = static_cast<float>(job.payoff.tie);
    }
    return lanes;
}

// Scratch floats viewed as rows of kLanes; the arena's 64-byte alignment suits the vector type.
// The memory is not cleared, so every row has to be written before it is read, and it lives only
// as long as the caller's scope.
LaneRow* laneRows(ScratchScope& scope, int count) {
    return reinterpret_cast<LaneRow*>(scope.floats(static_cast<std::size_t>(count) * kLanes));
}

// The opponent's reach of every lane as rows, one per opponent entry, and a last row of zeros that stands
// for "no such hand".
LaneRow* reachRows(ScratchScope& scope, const LaneJobs& lanes, int oppCount) {
    LaneRow* rows = laneRows(scope, oppCount + 1);
    toRows(lanes.reach, oppCount, rows);
    rows[oppCount] = LaneRow{};
    return rows;
}

// The showdown values of up to eight terminals side by side (lanes.h), in the
// board's numbering. The opponent's reach goes into rows, one per entry; one
// pass over the opponent entries, weakest first, records the running total
// (`total[k]`, the first k entries) and, after each entry, the running sums
// of its two cards (`cards[2j]`, `cards[2j + 1]`). Every sum over the weaker
// or the stronger entries holding a card is then one lookup
// (RiverBoardHands::cardSlots), so the own entries need no pass of their own
// over the opponent's.
void showdownBatch(const RiverBoardHands& board, int player, const ShowdownJob* jobs, int count) {
    const ShowdownEntry* ownSorted = board.sorted[player].data();
    const ShowdownEntry* oppSorted = board.sorted[1 - player].data();
    const std::uint16_t* weakerEnd = board.weakerEnd[player].data();
    const std::uint16_t* strongerBegin = board.strongerBegin[player].data();
    const std::uint16_t* sameInOpponent = board.sameInOpponent[player].data();
    const std::array<std::uint16_t, 4>* cardSlots = board.cardSlots[player].data();
    const int ownCount = static_cast<int>(board.sorted[player].size());
    const int oppCount = static_cast<int>(board.sorted[1 - player].size());

    ScratchScope scope;
    const LaneJobs lanes = spreadJobs(jobs, count);
    const LaneRow win = lanes.win, lose = lanes.lose, tie = lanes.tie;
    float* compatibleOuts[kLanes];
    // One lane that wants its compatible reach is enough to keep the rows for all of them; without
    // such a lane the extra buffer and the second write-out are skipped.
    bool anyCompatible = false;
    for (int t = 0; t < kLanes; ++t) {
        compatibleOuts[t] = t < count ? jobs[t].compatibleOut : nullptr;
        anyCompatible |= compatibleOuts[t] != nullptr;
    }
    const LaneRow* reach = reachRows(scope, lanes, oppCount);
    LaneRow* total = laneRows(scope, oppCount + 1);
    // Two rows per opponent entry plus the zero row to which cardSlots sends cards that no entry
    // before the bound holds.
    LaneRow* cards = laneRows(scope, 2 * oppCount + 1);
    LaneRow* values = laneRows(scope, ownCount);
    LaneRow* compatibleRows = anyCompatible ? laneRows(scope, ownCount) : nullptr;

    LaneRow running{};
    LaneRow perCard[kCardCount];
    for (LaneRow& v : perCard) v = LaneRow{};
    total[0] = LaneRow{};
    for (int j = 0; j < oppCount; ++j) {
        const ShowdownEntry e = oppSorted[j];
        const LaneRow r = reach[j];
        running += r;
        total[j + 1] = running;
        // Stores the card's sum with entry j already included, so the slot of the last holder
        // before a bound is the card's whole sum up to that bound. If entries 1 and 4 hold a card
        // with reach 0.5 and 0.25, a bound of 3 finds 0.5 and a bound of 5 finds 0.75.
        cards[2 * j] = perCard[e.high] += r;
        cards[2 * j + 1] = perCard[e.low] += r;
    }
    cards[2 * oppCount] = LaneRow{};  // the slot of "no entry"

    for (int i = 0; i < ownCount; ++i) {
        const ShowdownEntry e = ownSorted[i];
        const std::array<std::uint16_t, 4> slot = cardSlots[i];
        // After the pass above perCard holds the sums over all opponent entries.
        const LaneRow allHigh = perCard[e.high];
        const LaneRow allLow = perCard[e.low];
        const LaneRow weaker = total[weakerEnd[i]] - cards[slot[0]] - cards[slot[1]];
        // Sums from strongerBegin to the end, each taken as the full sum less the part before the
        // bound: first for the reach as a whole, then for each of the two cards.
        const LaneRow stronger =
            (running - total[strongerBegin[i]]) - (allHigh - cards[slot[2]]) - (allLow - cards[slot[3]]);
        // The identical hand ties, so it is missing only from this sum; the row added is zeros
        // when the opponent has no such hand.
        const LaneRow compatible = running - allHigh - allLow + reach[sameInOpponent[i]];
        values[i] = win * weaker + lose * stronger + tie * compatible;
        if (anyCompatible) compatibleRows[i] = compatible;
    }
    fromRows(values, ownCount, lanes.outs, count);
    if (anyCompatible) fromRows(compatibleRows, ownCount, compatibleOuts, count);
}

// Terminals whose payoff does not depend on who wins (folds) need only the compatible reach: the
// opponent's running total and per-card sums over all its entries, without the rows the result-dependent
// sums look up, and three lookups per own entry instead of nine.
void compatibleBatch(const RiverBoardHands& board, int player, const ShowdownJob* jobs, int count) {
    const ShowdownEntry* ownSorted = board.sorted[player].data();
    const ShowdownEntry* oppSorted = board.sorted[1 - player].data();
    const std::uint16_t* sameInOpponent = board.sameInOpponent[player].data();
    const int ownCount = static_cast<int>(board.sorted[player].size());
    const int oppCount = static_cast<int>(board.sorted[1 - player].size());

    ScratchScope scope;
    const LaneJobs lanes = spreadJobs(jobs, count);
    const LaneRow* reach = reachRows(scope, lanes, oppCount);
    LaneRow* values = laneRows(scope, ownCount);

    LaneRow running{};
    LaneRow perCard[kCardCount];
    for (LaneRow& v : perCard) v = LaneRow{};
    for (int j = 0; j < oppCount; ++j) {
        const ShowdownEntry e = oppSorted[j];
        const LaneRow r = reach[j];
        running += r;
        perCard[e.high] += r;
        perCard[e.low] += r;
    }
    for (int i = 0; i < ownCount; ++i) {
        const ShowdownEntry e = ownSorted[i];
        // When win, lose and tie pay the same, the two result-dependent terms vanish and only the
        // tie payoff times the compatible reach is left.
        values[i] = lanes.tie * (running - perCard[e.high] - perCard[e.low] + reach[sameInOpponent[i]]);
    }
    fromRows(values, ownCount, lanes.outs, count);
}

// The comparison is exact, so payoffs that differ even by rounding take the full sweep. A job that
// also wants its compatible reach counts as dependent, because compatibleBatch writes only the
// values.
bool resultIndependent(const ShowdownJob& job) {
    return job.payoff.win == job.payoff.tie && job.payoff.lose == job.payoff.tie &&
           job.compatibleOut == nullptr;
}

}  // namespace

void prefetchRiverBoard(const RiverBoardHands& board, int player) {
    const auto fetch = [](const auto& items) {
        const char* first = reinterpret_cast<const char*>(items.data());
        const std::size_t bytes = items.size() * sizeof(items[0]);
        // One prefetch per 64-byte cache line. It is only a hint, and nothing here depends on the
        // data having arrived.
        for (std::size_t b = 0; b < bytes; b += 64) __builtin_prefetch(first + b);
    };
    fetch(board.sorted[0]);
    fetch(board.sorted[1]);
    // Both sorted lists are needed, but a batch reads the index lists of the player whose values
    // it computes and not the opponent's.
    fetch(board.weakerEnd[player]);
    fetch(board.strongerBegin[player]);
    fetch(board.sameInOpponent[player]);
    fetch(board.cardSlots[player]);
}

void setSortedShowdownValues(const RiverBoardHands& board, int player, const ShowdownJob* jobs, int count) {
    // The result-dependent terminals first; the result-independent ones fill the spare lanes of their last
    // batch, and the rest take the cheaper sweep.
    thread_local std::vector<ShowdownJob> ordered;
    ordered.clear();
    for (int k = 0; k < count; ++k) {
        if (!resultIndependent(jobs[k])) ordered.push_back(jobs[k]);
    }
    const int dependent = static_cast<int>(ordered.size());
    for (int k = 0; k < count; ++k) {
        if (resultIndependent(jobs[k])) ordered.push_back(jobs[k]);
    }
    // Rounds the dependent jobs up to whole batches, but not past the jobs there are. With 8
    // lanes, 11 dependent jobs out of 20 give 16, so 5 independent ones ride along and 4 are left
    // for compatibleBatch; out of 14 jobs all go through showdownBatch. Riding along is exact,
    // since win - tie and lose - tie are 0 for them.
    const int full = dependent == 0 ? 0 : std::min(count, (dependent + kLanes - 1) / kLanes * kLanes);
    for (int first = 0; first < full; first += kLanes) {
        showdownBatch(board, player, ordered.data() + first, std::min(kLanes, full - first));
    }
    for (int first = full; first < count; first += kLanes) {
        compatibleBatch(board, player, ordered.data() + first, std::min(kLanes, count - first));
    }
}

void setShowdownValues(const RiverBoardHands& board, int player, const ShowdownJob* jobs, int count) {
    const std::vector<ShowdownEntry>& own = board.sorted[player];
    const std::vector<ShowdownEntry>& opp = board.sorted[1 - player];
    ScratchScope scope;
    // A copy, so that its pointers can be redirected to scratch buffers in the board's numbering
    // while the caller's jobs keep their own.
    std::vector<ShowdownJob> sorted(jobs, jobs + count);
    for (ShowdownJob& job : sorted) {
        float* reach = scope.floats(opp.size());
        toBoardOrder(opp, job.oppReach, reach);
        job.oppReach = reach;
        job.out = scope.floats(own.size());
        // Stays null when the caller did not ask for it, so the job is still sorted into the right
        // kind of batch.
        if (job.compatibleOut) job.compatibleOut = scope.floats(own.size());
    }
    setSortedShowdownValues(board, player, sorted.data(), count);
    for (int k = 0; k < count; ++k) {
        // setSortedShowdownValues reorders only its own list, so sorted[k] still belongs to
        // jobs[k].
        float* outs[2] = {jobs[k].out, jobs[k].compatibleOut};
        const float* values[2] = {sorted[k].out, sorted[k].compatibleOut};
        for (int which = 0; which < 2; ++which) {
            if (!outs[which]) continue;
            // Hands that touch the board have no entry in the sorted values and get the 0 passed
            // here.
            toListOrder(board, player, values[which], 0.0f, outs[which]);
        }
    }
}

}  // namespace natives
