/*
 * Sorts one flop into a named group for each dimension of a flop report. flopGroups builds its
 * list by position, taking names and sort orders mostly from properties the board has already
 * worked out, and fills in the dimension names afterwards. Only the straight test behind
 * connectedness goes back to the cards. The sort orders rest on the numeric values of the
 * FlopBoard enums, so reordering those enums changes the groups here.
 */
#include "model/FlopStudyGroups.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kAceIndex = 12;

// Whether three different ranks lie inside one five-rank straight; the ace also counts as the lowest rank.
bool makesStraight(const QList<CardItem>& cards) {
    std::set<int> ranks;
    for (const CardItem& card : cards) {
        ranks.insert(cardValueIndex(card.value()));
    }
    // The set drops equal ranks, so a paired flop or trips ends here.
    if (ranks.size() != 3) {
        return false;
    }
    const auto fits = [](const std::set<int>& r) { return *r.rbegin() - *r.begin() <= 4; };
    if (fits(ranks)) {
        return true;
    }
    if (!ranks.contains(kAceIndex)) {
        return false;
    }
    // Moves the ace to just below the deuce: A-2-3 spans 12 with the ace high, but 1 - (-1) = 2
    // with it low, which fits.
    std::set<int> aceLow(ranks);
    aceLow.erase(kAceIndex);
    aceLow.insert(-1);
    return fits(aceLow);
}

FlopGroup highCardGroup(const FlopBoard& board) {
    static const QStringList kHighCards = {"A", "K", "Q", "J", "T"};
    // The first five FlopRank values line up with kHighCards, so a king-high flop gives 1 and "K";
    // nine-high and lower flops share order 5.
    const int order = static_cast<int>(board.rank());  // Axx first
    if (order < kHighCards.size()) {
        return {QString(), kHighCards[order], order};
    }
    return {QString(), QStringLiteral("9 and lower"), static_cast<int>(kHighCards.size())};
}

// The group at a place of the dimension's list of group names.
FlopGroup namedGroup(int order, const QStringList& names) {
    return {QString(), names[order], order};
}

FlopGroup familyGroup(const FlopBoard& board) {
    int order = 0;
    for (FlopFamily family : board.family().values()) {
        // Reads the families as base-4 digits, highest card first, so AHL becomes (0 * 4 + 1) * 4
        // + 3 = 7.
        order = order * 4 + static_cast<int>(family);
    }
    return {QString(), board.family().toString(), order};
}

}  // namespace

Connectedness flopConnectedness(const FlopBoard& board) {
    if (makesStraight(board.flopCards())) {
        return Connectedness::StraightPossible;
    }
    return board.openEndStraightCount() > 0 ? Connectedness::OpenEnded : Connectedness::Disconnected;
}

const QStringList& flopGroupDimensions() {
    static const QStringList dimensions = {"All",    "High card",     "Pairing",
                                           "Suits",  "Connectedness", "Rank",
                                           "Family", "Straight",      "Open-ended draws"};
    return dimensions;
}

QList<FlopGroup> flopGroups(const FlopBoard& board) {
    QList<FlopGroup> groups = {
        {QString(), QStringLiteral("All flops"), 0},
        highCardGroup(board),
        // FlopStructure and FlopTexture list their values the other way round: Trip and Monotone first.
        namedGroup(2 - static_cast<int>(board.structure()), {"Unpaired", "Paired", "Trips"}),
        namedGroup(2 - static_cast<int>(board.texture()), {"Rainbow", "Two-tone", "Monotone"}),
        namedGroup(static_cast<int>(flopConnectedness(board)),
                   {"Straight possible", "Open-ended", "Disconnected"}),
        {QString(), name(board.rank()), static_cast<int>(board.rank())},
        familyGroup(board),
        {QString(), name(board.straight()), static_cast<int>(board.straight())},
        {QString(), QString::number(board.openEndStraightCount()), board.openEndStraightCount()},
    };
    // Names are matched by index, so the list above and flopGroupDimensions must keep the same
    // length and sequence.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        groups[i].dimension = flopGroupDimensions()[i];
    }
    return groups;
}
