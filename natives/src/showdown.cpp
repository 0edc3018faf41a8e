#include "showdown.h"

#include <algorithm>
#include <numeric>

#include "natives/hand_eval.h"
#include "parallel.h"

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
                if (mask & board) continue;
                ranked.emplace_back(evaluate(mask | board), static_cast<std::uint16_t>(h));
            }
            std::sort(ranked.begin(), ranked.end());
            for (const auto& [strength, h] : ranked) {
                out.sorted[p].push_back({h, player.hands[h].high, player.hands[h].low});
                strengths[p].push_back(strength);
            }
        }
        for (int p = 0; p < 2; ++p) {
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

}  // namespace natives
