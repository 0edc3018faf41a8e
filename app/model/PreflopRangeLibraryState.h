#pragma once

// The process-wide state behind HeroPreflopStrategy's static part; included only by its sources.

#include <memory>
#include <optional>
#include <unordered_map>

#include "model/HeroPreflopStrategy.h"

struct HeroPreflopStrategy::LibraryState {
    // Table setting -> its ranges. Objects created without a private copy share these maps.
    std::unordered_map<MatchTypeAndMaxBBAndMaxPlayer, std::shared_ptr<StageRangeMap>> allstage2actions;
    // Table setting -> raise sizes, from "betsize.yaml" files and updateBetSize.
    std::unordered_map<MatchTypeAndMaxBBAndMaxPlayer, BetSizeMap> allBetSize;
    QList<MatchType> allMatchTypes;
    QList<qint64> allBBSets;
    QList<qint64> allPlayerSets;
    // Decision point -> its tags, newest first.
    InsertionOrderedMap<PreflopDecisionPoint, QStringList> allTags;
    bool loaded = false;
    // The last listing of range files.
    std::optional<QList<RangeListEntry>> rangeList;
};
