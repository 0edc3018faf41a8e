/*
 * Classifies a three-card flop by pairing, suits, high card, rank families and straight potential.
 * The constructor runs one static parser per property, each working from the cards alone and
 * throwing FlopBoardError unless there are three. The straight parsers work on rank indices from 0
 * for a two to 12 for an ace, so the ace is high and its low use in the wheel needs cases of its
 * own.
 */
#include "model/FlopBoard.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int kTwo = 0;
constexpr int kThree = 1;
constexpr int kFour = 2;
constexpr int kQueen = 10;
constexpr int kKing = 11;
constexpr int kAce = 12;

QString cardsText(const QList<CardItem>& cards) {
    QStringList texts;
    for (const CardItem& card : cards) {
        texts.append(card.toString());
    }
    return texts.join(u',');
}

void requireThreeCards(const QList<CardItem>& cards, const char* message) {
    if (cards.size() != 3) {
        throw FlopBoardError(message + cardsText(cards).toStdString());
    }
}

// The three rank indices, lowest first.
std::array<int, 3> ascendingRanks(const QList<CardItem>& cards) {
    const QList<CardItem> sorted = CardItem::sortByValue(cards, false);
    return {cardValueIndex(sorted[0].value()), cardValueIndex(sorted[1].value()),
            cardValueIndex(sorted[2].value())};
}

FlopFamily familyOf(CardValue value) {
    const int rank = cardValueIndex(value);
    if (rank == kAce) {
        return FlopFamily::A;
    }
    // Ten to king are H, six to nine M, and two to five fall through to L.
    if (rank >= cardValueIndex(CardValue::ten)) {
        return FlopFamily::H;
    }
    if (rank >= cardValueIndex(CardValue::six)) {
        return FlopFamily::M;
    }
    return FlopFamily::L;
}

bool isOneTwoGap(int d1, int d2) {
    return (d1 == 1 && d2 == 2) || (d1 == 2 && d2 == 1);
}

// Whether sorted distinct ranks are exactly five forming a straight (the wheel included).
bool isFiveRankStraight(const std::vector<int>& ranks) {
    if (ranks.size() != 5) {
        return false;
    }
    // Five distinct sorted ranks that span four steps can have no gap, so the ends alone decide.
    if (ranks.back() - ranks.front() == 4) {
        return true;
    }
    return ranks == std::vector<int>{0, 1, 2, 3, kAce};
}

// The first run of four consecutive ranks among sorted distinct ranks, aces never part of it; a run is
// collected from each start position in turn and stops at four ranks, at a gap or before an ace.
std::optional<std::pair<int, int>> firstFourRankRun(const std::vector<int>& ranks) {
    const int count = static_cast<int>(ranks.size());
    for (int start = 0; start < count - 3; ++start) {
        int length = 1;
        for (int next = start + 1; next < count && length < 4; ++next) {
            // The ace has the highest index and so comes last in the sorted ranks; stopping there
            // keeps J-Q-K-A from counting, a run that can be completed only from below.
            if (ranks[next] != ranks[next - 1] + 1 || ranks[next] == kAce) {
                break;
            }
            ++length;
        }
        if (length == 4) {
            return std::pair{ranks[start], ranks[start + 3]};
        }
    }
    return std::nullopt;
}

// The rank pairs that could complete an open-ended draw across one gap between two flop ranks.
void appendGapCandidates(int low, int high, int gap, std::vector<std::pair<int, int>>& pairs) {
    switch (gap) {
        // For 7 and 8 the candidates are 5-6, 6-9 and 9-T, each making a run of four around them.
        case 0:
            pairs.emplace_back(low - 2, low - 1);
            pairs.emplace_back(low - 1, high + 1);
            pairs.emplace_back(high + 1, high + 2);
            break;
        // For 7 and 9 both candidates hold the missing 8, with either the 6 below or the T above.
        case 1:
            pairs.emplace_back(low - 1, low + 1);
            pairs.emplace_back(low + 1, high + 1);
            break;
        case 2:
            pairs.emplace_back(low + 1, low + 2);
            break;
        // A pair gives gap -1 and a gap of three or more is too wide for four ranks in a row;
        // neither adds candidates.
        default:
            break;
    }
}

}  // namespace

QString FlopFamilies::toString() const {
    QString text;
    for (FlopFamily value : values_) {
        text += name(value);
    }
    return text;
}

FlopBoard::FlopBoard(const QList<CardItem>& cards)
    : flopCards_(cards),
      structure_(parseFlopStructure(cards)),
      texture_(parseTexture(cards)),
      rank_(parseRank(cards)),
      family_(parseFamily(cards)),
      straight_(parseStraight(cards)),
      openEndStraightCount_(parseOpenEndStraight(cards)) {}

QString FlopBoard::toString() const {
    return QStringLiteral("FlopBoard{flopCards: ") + cardsText(flopCards_) + QStringLiteral(", structure: ") +
           ::toString(structure_) + QStringLiteral(", texture: ") + ::toString(texture_) +
           QStringLiteral(", rank: ") + ::toString(rank_) + QStringLiteral(", family: ") +
           family_.toString() + QStringLiteral(", straight: ") + ::toString(straight_) +
           QStringLiteral(", openEndStraightCount: ") + QString::number(openEndStraightCount_) + u'}';
}

FlopStructure FlopBoard::parseFlopStructure(const QList<CardItem>& cards) {
    requireThreeCards(cards, "only support 3 cards now,");
    const CardValue a = cards[0].value();
    const CardValue b = cards[1].value();
    const CardValue c = cards[2].value();
    if (a == b && b == c) {
        return FlopStructure::Trip;
    }
    if (a != b && b != c && a != c) {
        return FlopStructure::Unpaired;
    }
    return FlopStructure::Paired;
}

FlopTexture FlopBoard::parseTexture(const QList<CardItem>& cards) {
    requireThreeCards(cards, "only support 3 cards now,");
    const CardSuit a = cards[0].suit();
    const CardSuit b = cards[1].suit();
    const CardSuit c = cards[2].suit();
    if (a == b && b == c) {
        return FlopTexture::Monotone;
    }
    if (a != b && b != c && a != c) {
        return FlopTexture::Rainbow;
    }
    return FlopTexture::TwoTone;
}

FlopRank FlopBoard::parseRank(const QList<CardItem>& cards) {
    requireThreeCards(cards, "only support 3 cards now,");
    const int highest = ascendingRanks(cards)[2];
    // Counts down from the ace, so an ace-high flop is 0 and a king-high one 12 - 11 = 1. The
    // order of FlopRank's values must match.
    return static_cast<FlopRank>(kAce - highest);
}

FlopFamilies FlopBoard::parseFamily(const QList<CardItem>& cards) {
    requireThreeCards(cards, "only support 3 cards now,");
    // Sorted from the highest card down, so the families do not depend on the order of the dealt
    // cards: 7, A, K gives A, H, M.
    const QList<CardItem> sorted = CardItem::sortByValue(cards, true);
    return FlopFamilies(familyOf(sorted[0].value()), familyOf(sorted[1].value()),
                        familyOf(sorted[2].value()));
}

FlopStraight FlopBoard::parseStraight(const QList<CardItem>& cards) {
    requireThreeCards(cards, "only support 3 cards now,");
    const auto [lo, mid, hi] = ascendingRanks(cards);
    const int d1 = mid - lo;
    const int d2 = hi - mid;
    const bool connected = d1 == 1 && d2 == 1;
    // Three neighbours fit into three straights if there is room for two ranks on both sides:
    // 7-8-9 fits 5 to 9, 6 to T and 7 to J.
    if (connected && lo != kTwo && hi <= kQueen) {
        return FlopStraight::ThreeStraight;
    }
    // Near an edge one of the three is lost: 2-3-4 keeps the wheel and 2 to 6, J-Q-K keeps 9 to K
    // and T to A.
    if (connected && (lo == kTwo || hi == kKing)) {
        return FlopStraight::TwoStraight;
    }
    if (connected) {
        return FlopStraight::OneStraight;
    }
    // Has to come before the general case below: J-Q-A fits only T to A, while 7-8-T fits both 6
    // to T and 7 to J.
    if (isOneTwoGap(d1, d2) && hi == kAce) {
        return FlopStraight::OneStraight;
    }
    if (isOneTwoGap(d1, d2)) {
        return FlopStraight::TwoStraight;
    }
    if (d1 + d2 == 4) {
        return FlopStraight::OneStraight;
    }
    if (hi != kAce) {
        return FlopStraight::ZeroStraight;
    }
    // Ace-high flops that only the wheel can hold.
    if (lo == kTwo && d1 >= 1 && d1 <= 3) {
        return FlopStraight::OneStraight;
    }
    if (lo == kThree && (d1 == 1 || d1 == 2)) {
        return FlopStraight::OneStraight;
    }
    if (lo == kFour && d1 == 1) {
        return FlopStraight::OneStraight;
    }
    return FlopStraight::ZeroStraight;
}

int FlopBoard::parseOpenEndStraight(const QList<CardItem>& cards) {
    requireThreeCards(cards, "only support 3items ");
    const auto [lo, mid, hi] = ascendingRanks(cards);
    // Counts the ranks strictly between two neighbours, so a pair gives -1 and touching ranks give
    // 0.
    const int g1 = mid - lo - 1;
    const int g2 = hi - mid - 1;

    if (g1 >= 3 && g2 >= 3) {
        return 0;
    }
    if (g1 == 0 && g2 == 0) {
        // The edges limit connected flops: 2-3-4 has only 2-3-4-5 and J-Q-K only T-J-Q-K, while
        // Q-K-A has no run without the ace.
        if (lo == kTwo || hi == kKing) {
            return 1;
        }
        return hi == kAce ? 0 : 2;
    }
    if ((g1 < 0 && g2 < 0) || (g1 < 0 && g2 >= 3) || (g1 >= 3 && g2 < 0)) {
        return 0;
    }

    // For 7-8-T the two gaps propose 5-6, 6-9, 9-T, 7-9 and 9-J. Of these, 6-9 and 9-J already
    // make straights, and 7-9 repeats the run 7-8-9-T found with 9-T, so the result is 2.
    std::vector<std::pair<int, int>> pairs;
    appendGapCandidates(lo, mid, g1, pairs);
    appendGapCandidates(mid, hi, g2, pairs);

    // Starts from the number of candidates and drops one for each that fails a test below.
    int count = static_cast<int>(pairs.size());
    std::set<std::pair<int, int>> countedRuns;
    for (const auto& [x, y] : pairs) {
        // In each pair x is the lower rank, so testing x against the bottom and y against the ace
        // covers both ranks.
        if (x < 0 || y >= kAce) {
            --count;
            continue;
        }
        std::vector<int> ranks = {x, y, lo, mid, hi};
        std::sort(ranks.begin(), ranks.end());
        // A candidate may repeat a flop rank; the run search needs each rank once.
        ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
        if (isFiveRankStraight(ranks)) {
            --count;
            continue;
        }
        const std::optional<std::pair<int, int>> run = firstFourRankRun(ranks);
        // Different candidates can form the same run, and the set lets only the first of them
        // count.
        if (!run || !countedRuns.insert(*run).second) {
            --count;
        }
    }
    return count;
}

size_t qHash(const FlopFamilies& families, size_t seed) noexcept {
    size_t hash = 0;
    for (FlopFamily value : families.values()) {
        // XOR ignores order and equal values cancel out in pairs, so different families can share
        // a hash and equality has to tell them apart.
        hash ^= std::hash<FlopFamily>{}(value);
    }
    return hash ^ seed;
}

size_t qHash(const FlopBoard& board, size_t seed) noexcept {
    // The hash depends on the order of the cards as given, not on a sorted copy.
    return qHashRange(board.flopCards().begin(), board.flopCards().end(), seed);
}
