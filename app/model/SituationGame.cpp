/*
 * Works out the ranges, pot and remaining stack of a presolved preflop situation and derives a tag
 * from them. situationGame reads both ranges from the library, reporting the big blind's as
 * missing first, then builds the betting line and takes the chips from it. applySituationGame
 * hands that game to a SolverBuilder, and situationTag runs the two in turn before hashing the
 * resulting setup through SolvedSpotCache::keyOf.
 */
#include "model/SituationGame.h"

#include "model/HeroPreflopStrategy.h"
#include "model/PreflopPot.h"
#include "model/Setting.h"
#include "model/SolvedSpotCache.h"
#include "model/preflop_ranges.h"
#include "solver/SolverBuilder.h"

namespace {

// Folds an empty range into an absent one, so that callers have a single missing case to test.
std::optional<QList<RangeCardFrequency>> nonEmptyRange(std::optional<QList<RangeCardFrequency>> range) {
    if (!range || range->isEmpty()) {
        return std::nullopt;
    }
    return range;
}

}  // namespace

QCoro::Task<SituationGameResult> situationGame(int maxPlayer, MatchType matchType, int maxBB, TablePosition ipPos,
                                               bool is3bet) {
    const HeroPreflopStrategy library(false, matchType, maxBB, maxPlayer, TablePosition::BB);
    std::optional<QList<RangeCardFrequency>> bbRange =
        nonEmptyRange(library.getRanges(PreflopStage::FaceRFI, TablePosition::BB, ipPos));
    if (!bbRange) {
        co_return SituationGameResult{std::nullopt, SituationRangeMissing::BigBlind};
    }
    std::optional<QList<RangeCardFrequency>> ipRange =
        nonEmptyRange(is3bet ? library.getRanges(PreflopStage::Face3Bet, ipPos, TablePosition::BB)
                             : library.getRanges(PreflopStage::RFI, ipPos, std::nullopt));
    if (!ipRange) {
        co_return SituationGameResult{std::nullopt, SituationRangeMissing::InPosition};
    }
    QCoro::Task<bool> readFilter = Setting::instance().isRemoveFullRaiseCardOnCallingPosition();
    // The filter applies to whoever calls last before the flop: the opener in a 3-bet pot, the big
    // blind in a single-raised one.
    if (co_await readFilter) {
        removeNeverCalledClasses(is3bet ? *ipRange : *bbRange);
    }

    QList<PreflopStep> line = {{ipPos, PreflopActionType::Raise, library.getRaiseSize(ipPos, PreflopStage::RFI, std::nullopt)}};
    if (is3bet) {
        line.append({TablePosition::BB, PreflopActionType::Raise,
                     library.getRaiseSize(TablePosition::BB, PreflopStage::FaceRFI, ipPos)});
        line.append({ipPos, PreflopActionType::Call, 0});
    } else {
        line.append({TablePosition::BB, PreflopActionType::Call, 0});
    }
    const PreflopChips chips = chipsOfLine(line, maxBB);
    co_return SituationGameResult{
        SituationGame{std::move(*bbRange), std::move(*ipRange), chips.pot, chips.behind(maxBB, ipPos, TablePosition::BB)},
        SituationRangeMissing::None};
}

void applySituationGame(SolverBuilder& builder, const SituationGame& game, TablePosition ipPos, int maxBB,
                        MatchType matchType) {
    builder.setRange(TablePosition::BB, game.bbRange);
    builder.setRange(ipPos, game.ipRange);
    // effectStack takes the full starting depth, while lineBehind takes what is left of it once
    // the preflop line is paid.
    builder.effectStack = maxBB;
    builder.linePot = game.pot;
    builder.lineBehind = game.behind;
    // Tournament games carry no rake; for other match types the builder's rake stays as it was.
    if (matchType == MatchType::MTT) {
        builder.setRake(0.0, 0.0);
    }
}

QCoro::Task<std::optional<QString>> situationTag(int maxPlayer, MatchType matchType, int maxBB, TablePosition ipPos,
                                                 bool is3bet) {
    QCoro::Task<SituationGameResult> reading = situationGame(maxPlayer, matchType, maxBB, ipPos, is3bet);
    const SituationGameResult result = co_await reading;
    if (!result.game) {
        co_return std::nullopt;
    }
    SolverBuilder builder;
    applySituationGame(builder, *result.game, ipPos, maxBB, matchType);
    QCoro::Task<SolverSetup> planning = builder.setup();
    SolverSetup setup = co_await planning;
    // keyOf hashes the board too, so it is emptied here: otherwise each flop of one situation
    // would get a different tag.
    setup.board.clear();
    co_return QStringLiteral("g") + SolvedSpotCache::keyOf(setup).left(8);
}
