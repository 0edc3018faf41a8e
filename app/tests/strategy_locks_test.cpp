// The page's strategy locks turned into the library's lock of a line, and the mix an edit sets with sliders.
#include <gtest/gtest.h>

#include "model/StrategyLocks.h"

namespace {

// The text is two characters for each card, as in "AsAh".
CardPair hand(const char* text) {
    const QString cards = QString::fromLatin1(text);
    return CardPair(CardItem::fromStr(cards.mid(0, 2)), CardItem::fromStr(cards.mid(2, 2)));
}

// The text must name at least one class, because first() needs a list that is not empty.
RangeCardPair handClass(const char* text) {
    return RangeCardPair::listfromStr(QString::fromLatin1(text)).first();
}

// The three actions are fixed, so a mix holds three shares in the order Check:0, Bet:2, Bet:5. The
// hands stay empty, which makes the lock cover its whole classes, or the whole range when there
// are no classes either.
StrategyLock lockOf(QList<int> line, QList<RangeCardPair> classes, QList<double> mix) {
    StrategyLock lock;
    lock.line = std::move(line);
    lock.actions = {QStringLiteral("Check:0"), QStringLiteral("Bet:2"), QStringLiteral("Bet:5")};
    lock.classes = std::move(classes);
    lock.mix = std::move(mix);
    return lock;
}

StrategyLock withHands(StrategyLock lock, QList<CardPair> hands) {
    lock.hands = std::move(hands);
    return lock;
}

// The order matters: the hand numbers in the expected locks are positions in this list, from 0 for
// AsAh to 4 for 9c8c.
const QList<CardPair> kWholeHands = {hand("AsAh"), hand("AdAc"), hand("KsQs"), hand("KhQd"), hand("9c8c")};

}  // namespace

// An expected lock gives the line, the locked hand positions and the shares, grouped by action:
// action a of the h-th of n locked hands is at a * n + h. For KQo bet over a checked range, n = 5
// and h = 3, so entry 3 (check) is 0 and entry 8 (first bet) is 1. A lock of the whole range with
// one mix keeps the hand list empty and gives just three shares.
TEST(StrategyLocks, TheLocksOfALineMakeOneLibraryLockWithTheLastLockWinningEachHand) {
    const QList<double> bet = {0, 1, 0};
    const QList<double> check = {1, 0, 0};
    const QList<double> half = {0.5, 0, 0.5};
    const struct {
        const char* why;
        QList<StrategyLock> locks;
        std::optional<NodeLock> expected;
    } cases[] = {
        {"no lock at the line", {lockOf({1}, {}, bet)}, std::nullopt},
        {"one whole-range lock stays one mix", {lockOf({0}, {}, bet)}, NodeLock{{0}, {}, bet}},
        {"a class covers its hands in the whole list", {lockOf({0}, {handClass("AA")}, bet)},
         NodeLock{{0}, {0, 1}, {0, 0, 1, 1, 0, 0}}},
        {"a single hand gives one mix", {lockOf({0}, {handClass("98s")}, half)}, NodeLock{{0}, {4}, half}},
        {"a later class lock overrides the whole range for its hands",
         {lockOf({0}, {}, check), lockOf({0}, {handClass("KQo")}, bet)},
         NodeLock{{0}, {0, 1, 2, 3, 4}, {1, 1, 1, 0, 1, /**/ 0, 0, 0, 1, 0, /**/ 0, 0, 0, 0, 0}}},
        {"locks of other lines are left out",
         {lockOf({0}, {handClass("KQs")}, half), lockOf({0, 1}, {handClass("AA")}, bet)},
         NodeLock{{0}, {2}, half}},
        {"classes without a hand in the list lock nothing", {lockOf({0}, {handClass("72o")}, bet)}, std::nullopt},
        {"single hands of a class lock only those hands", {withHands(lockOf({0}, {handClass("AA")}, bet), {hand("AdAc")})},
         NodeLock{{0}, {1}, bet}},
        {"a single hand matches with its cards in either order",
         {withHands(lockOf({0}, {handClass("KQo")}, half), {hand("QdKh")})}, NodeLock{{0}, {3}, half}},
        {"a later single-hand lock overrides its class's lock for that hand only",
         {lockOf({0}, {handClass("AA")}, check), withHands(lockOf({0}, {handClass("AA")}, bet), {hand("AsAh")})},
         NodeLock{{0}, {0, 1}, {0, 1, /**/ 1, 0, /**/ 0, 0}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.why);
        // The line has to match as a whole: locks at {1} and at the longer {0, 1} do not count for
        // {0}.
        EXPECT_EQ(composeLineLock({0}, test.locks, kWholeHands), test.expected);
    }
}

TEST(StrategyLocks, ASliderTakesAtMostWhatTheOtherActionsLeaveAndTheFirstActionTakesTheRest) {
    LockMix mix(QList<double>{0.25, 0.35, 0.4});
    EXPECT_EQ(mix.shares(), (QList<int>{25, 35, 40}));
    // The third action holds 40, so only 60 of the requested 70 fit; the return value is the share
    // really set, and the first action drops to 100 - 60 - 40 = 0.
    EXPECT_EQ(mix.setShare(1, 70), 60);
    EXPECT_EQ(mix.shares(), (QList<int>{0, 60, 40}));
    EXPECT_EQ(mix.setShare(2, 10), 10);
    EXPECT_EQ(mix.shares(), (QList<int>{30, 60, 10}));
    EXPECT_EQ(mix.setShare(1, -5), 0);
    EXPECT_EQ(mix.shares(), (QList<int>{90, 0, 10}));
    // The first action follows the others: it cannot be set on its own.
    EXPECT_EQ(mix.setShare(0, 50), 90);
    // The refused change above left the shares at 90, 0 and 10. In the rounding case below, 0.555
    // becomes 56, which leaves at most 44 for the last action.
    EXPECT_EQ(mix.frequencies(), (QList<double>{0.9, 0.0, 0.1}));
    // Rounded frequencies never make more than 100 %.
    EXPECT_EQ(LockMix(QList<double>{0.0, 0.555, 0.455}).shares(), (QList<int>{0, 56, 44}));
}

TEST(StrategyLocks, TheLockListNamesSingleHandsAndGivesTheMixOneActionALine) {
    // Keeps only the part before the colon, so both bets read "Bet" in the expected texts.
    const auto label = [](const QString& action) { return action.section(u':', 0, 0); };
    const QStringList actions = {QStringLiteral("Check:0"), QStringLiteral("Bet:2"), QStringLiteral("Bet:5")};
    // The line form drops an action with a share of 0, while the one-line text keeps it.
    EXPECT_EQ(lockMixLines(actions, {0.2, 0.0, 0.8}, label), QStringLiteral("Check 20%\nBet 80%"));
    EXPECT_EQ(lockMixText(actions, {0.2, 0.0, 0.8}, label), QStringLiteral("Check 20% · Bet 0% · Bet 80%"));

    StrategyLock lock = lockOf({0}, {handClass("AA"), handClass("KQo")}, {1, 0, 0});
    EXPECT_EQ(lockHandsText(lock), QStringLiteral("AA, KQo"));
    // Once single hands are set they replace the class names in the text; with a limit of 2, the
    // third hand is only counted as "+1 more".
    lock.hands = {hand("AsAh"), hand("AdAc"), hand("KhQd")};
    EXPECT_EQ(lockHandsText(lock), QStringLiteral("AsAh, AdAc, KhQd"));
    EXPECT_EQ(lockHandsText(lock, 2), QStringLiteral("AsAh, AdAc +1 more"));
}
