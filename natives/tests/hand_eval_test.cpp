/*
 * Checks evaluate() against a slow reference that scores five-card subsets one by one and keeps
 * the best. The two use different number scales, so the tests compare categories and the sign of a
 * comparison between two hands, never the raw values. Random hands come from generators with fixed
 * seeds and pass to evaluate() as card masks. Further tests hold category frequencies against
 * exact counts and check hand-picked hands written as text.
 */
#include "natives/hand_eval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace natives {
namespace {

// Plain reference: score each five-card subset as (category, tie-break ranks)
// and keep the best.
using Score = std::array<int, 6>;

// The result compares lexicographically: category first, then the ranks that break ties in order
// of importance. Ranks run from 0 for a deuce to 12 for an ace. Kings full of deuces gives the
// full house category, then 11, 0, and -1 in the unused slots.
Score scoreFive(const std::array<Card, 5>& cards) {
    std::array<int, 13> count{};
    for (Card c : cards) ++count[rankOf(c)];
    // Ranks ordered by (count, rank), both descending.
    std::array<std::pair<int, int>, 5> groups{};
    int groupCount = 0;
    // Ranks are collected from high to low, and the stable sort by count keeps that order among
    // equal counts. For two pair this puts the higher pair first, then the lower pair, then the
    // kicker.
    for (int r = 12; r >= 0; --r) {
        if (count[r] > 0) groups[groupCount++] = {count[r], r};
    }
    std::stable_sort(groups.begin(), groups.begin() + groupCount,
                     [](auto a, auto b) { return a.first > b.first; });

    bool flush = true;
    for (Card c : cards) flush = flush && suitOf(c) == suitOf(cards[0]);
    int straightTop = -1;
    // A straight needs five different ranks. Once they differ, a span of exactly 4 between highest
    // and lowest means they are consecutive.
    if (groupCount == 5) {
        if (groups[0].second - groups[4].second == 4) straightTop = groups[0].second;
        // With five different ranks, an ace followed by a five leaves only 4, 3 and 2 for the
        // rest. The top is then rank 3, the five, so the wheel loses to a six-high straight, whose
        // top is 4.
        if (groups[0].second == 12 && groups[1].second == 3) straightTop = 3;  // A5432
    }

    // The strongest category is tested first because later tests also hold for stronger hands: a
    // full house passes the test for trips, and a straight flush passes those for flush and
    // straight.
    const auto category = [&]() {
        if (straightTop >= 0 && flush) return HandCategory::StraightFlush;
        if (groups[0].first == 4) return HandCategory::FourOfAKind;
        if (groups[0].first == 3 && groups[1].first == 2) return HandCategory::FullHouse;
        if (flush) return HandCategory::Flush;
        if (straightTop >= 0) return HandCategory::Straight;
        if (groups[0].first == 3) return HandCategory::ThreeOfAKind;
        if (groups[0].first == 2 && groups[1].first == 2) return HandCategory::TwoPair;
        if (groups[0].first == 2) return HandCategory::OnePair;
        return HandCategory::HighCard;
    }();
    Score score{};
    score.fill(-1);
    // Comparing scores by this number relies on HandCategory listing its values from weakest to
    // strongest.
    score[0] = static_cast<int>(category);
    if (straightTop >= 0) {
        // Only the top card is stored for a straight. Listing the ranks would put the ace first in
        // a wheel and rank it above higher straights.
        score[1] = straightTop;
    } else {
        for (int g = 0; g < groupCount; ++g) score[1 + g] = groups[g].second;
    }
    return score;
}

// Tries each choice of five cards: 21 for seven cards, 6 for six and 1 for five. The start value
// of all -1 is below any real score, and it is what comes back for fewer than five cards.
Score referenceScore(const std::vector<Card>& cards) {
    Score best{};
    best.fill(-1);
    const int n = static_cast<int>(cards.size());
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e)
                        best = std::max(best, scoreFive({cards[a], cards[b], cards[c], cards[d], cards[e]}));
    return best;
}

CardMask maskOfCards(const std::vector<Card>& cards) {
    CardMask mask = 0;
    for (Card c : cards) mask |= cardBit(c);
    return mask;
}

// A partial shuffle: step i swaps a random card from the undealt part into place i, so the first n
// cards are distinct. The generator is passed by reference so that successive draws go on along
// one sequence.
std::vector<Card> drawCards(std::mt19937_64& rng, int n) {
    std::array<Card, kCardCount> deck;
    for (int c = 0; c < kCardCount; ++c) deck[c] = static_cast<Card>(c);
    for (int i = 0; i < n; ++i) {
        std::uniform_int_distribution<int> pick(i, kCardCount - 1);
        std::swap(deck[i], deck[pick(rng)]);
    }
    return {deck.begin(), deck.begin() + n};
}

std::uint32_t evaluateText(const char* text) {
    std::vector<Card> cards;
    // Each card takes two characters, rank then suit. The text must have an even length, because
    // only the first character of each step is tested for the end.
    for (const char* p = text; *p; p += 2) cards.push_back(parseCard(std::string_view(p, 2)));
    return evaluate(maskOfCards(cards));
}

// Gives 1, 0 or -1, so evaluator values and reference scores can be compared by order alone.
template <typename T>
int compare(const T& a, const T& b) {
    return static_cast<int>(b < a) - static_cast<int>(a < b);
}

TEST(HandEval, AgreesWithBruteForceOnRandomShowdowns) {
    // Two hands on one river board: the category of each and who wins must
    // match the reference.
    std::mt19937_64 rng(20240611);
    for (int deal = 0; deal < 100000; ++deal) {
        const std::vector<Card> cards = drawCards(rng, 9);
        // Cards 2 to 6 of the nine are the shared board. Cards 0 and 1 complete the first hand, 7
        // and 8 the second.
        const std::vector<Card> first(cards.begin(), cards.begin() + 7);
        const std::vector<Card> second(cards.begin() + 2, cards.begin() + 9);
        const Score firstScore = referenceScore(first);
        const Score secondScore = referenceScore(second);
        const std::uint32_t firstValue = evaluate(maskOfCards(first));
        const std::uint32_t secondValue = evaluate(maskOfCards(second));
        ASSERT_EQ(static_cast<int>(categoryOf(firstValue)), firstScore[0]) << deal;
        ASSERT_EQ(static_cast<int>(categoryOf(secondValue)), secondScore[0]) << deal;
        ASSERT_EQ(compare(firstValue, secondValue), compare(firstScore, secondScore)) << deal;
    }
}

TEST(HandEval, AgreesWithBruteForceOnFiveAndSixCards) {
    std::mt19937_64 rng(7);
    for (int n : {5, 6}) {
        for (int deal = 0; deal < 50000; ++deal) {
            // Each hand comes from its own full deck, so the two may share cards. That does no
            // harm, as each is evaluated alone.
            const std::vector<Card> a = drawCards(rng, n);
            const std::vector<Card> b = drawCards(rng, n);
            const Score sa = referenceScore(a);
            const Score sb = referenceScore(b);
            const std::uint32_t va = evaluate(maskOfCards(a));
            const std::uint32_t vb = evaluate(maskOfCards(b));
            ASSERT_EQ(static_cast<int>(categoryOf(va)), sa[0]);
            ASSERT_EQ(compare(va, vb), compare(sa, sb)) << n << " cards, deal " << deal;
        }
    }
}

TEST(HandEval, CategoryFrequenciesOfRandomHandsMatchTheCensus) {
    // Exact counts among all 133,784,560 seven-card hands.
    const std::array<double, kHandCategoryCount> census = {23294460, 58627800, 31433400, 6461620, 6180020,
                                                           4047644,  3473184,  224848,   41584};
    constexpr double kAllHands = 133784560.0;
    constexpr int kDeals = 400000;
    std::array<int, kHandCategoryCount> counts{};
    std::mt19937_64 rng(99);
    for (int deal = 0; deal < kDeals; ++deal) {
        ++counts[static_cast<int>(categoryOf(evaluate(maskOfCards(drawCards(rng, 7)))))];
    }
    for (int c = 0; c < kHandCategoryCount; ++c) {
        const double p = census[c] / kAllHands;
        // Standard deviation of a binomial count. For straight flushes the expected count is about
        // 124 and sigma about 11, so the allowed distance is about 58. The added 2 gives slack for
        // rare categories.
        const double sigma = std::sqrt(kDeals * p * (1 - p));
        EXPECT_NEAR(counts[c], kDeals * p, 5 * sigma + 2) << categoryName(static_cast<HandCategory>(c));
    }
}

TEST(HandEval, OrdersHandsThatAreEasyToGetWrong) {
    // Each hand beats the next one.
    const char* descending[] = {
        "AsKsQsJsTs2c3d",  // royal flush
        "5h4h3h2hAh9c9d",  // steel wheel beats quads
        "9c9d9h9s2c3d4h",  // quads
        "KcKdKh2s2cAdQh",  // full house, kings full
        "QcQdQh7s7c7dAh",  // two trips: queens full of sevens
        "Ah9h7h4h2hKdKc",  // ace-high flush beats a pair with it
        "Kh9h7h4h3hAdAc",  // king-high flush
        "6c5d4h3s2cAdAh",  // six-high straight beats the wheel
        "5c4d3h2sAcKdQh",  // wheel
        "8c8d8h2s3cKdQh",  // trips
        "AcAdKhKs2c2dQh",  // two pair, aces and kings, queen kicker from a third pair
        "AcAdKhKs3c3d2h",  // same two pair, three kicker
        "AcAdQhQsKc3d2h",  // aces and queens, king kicker
        "AcAdKhQs9c4d3h",  // one pair of aces
        "AcAdKhQs8c4d3h",  // same pair, worse third kicker
        "AcKdQhJs9c7d6h",  // high card
        "AcKdQhJs8c7d6h",
    };
    // Comparing neighbours is enough, since a strict order between each pair puts the whole list
    // in order.
    for (std::size_t i = 0; i + 1 < std::size(descending); ++i) {
        EXPECT_GT(evaluateText(descending[i]), evaluateText(descending[i + 1]))
            << descending[i] << " vs " << descending[i + 1];
    }
    // Equal best five cards tie whatever the unused cards are.
    EXPECT_EQ(evaluateText("AsKsQsJsTs2c3d"), evaluateText("AsKsQsJsTs9c8d"));
    // Suits and the two lowest cards change, but both hands play A A K Q J.
    EXPECT_EQ(evaluateText("AcAdKhQsJc3d2h"), evaluateText("AhAsKcQdJd4c2c"));
    EXPECT_EQ(evaluateText("AcAdKhQsJc9d7h"), evaluateText("AcAdKhQsJc8d7h"));
    EXPECT_EQ(categoryOf(evaluateText("QcQdQh7s7c7dAh")), HandCategory::FullHouse);
}

}  // namespace
}  // namespace natives
