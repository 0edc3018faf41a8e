// One tab's view of the range library: creation, lookups, raise sizes and tags.

#include "model/HeroPreflopStrategy.h"

#include "model/PreflopRangeLibraryState.h"

// Answers questions about one table setting by building a key from seat, stage, villain and tag
// and looking it up. Ranges come from the object's own stage map, which the constructor fetches
// once, so an object made before its setting is in the library keeps a separate empty map. Raise
// sizes and tags are read from the process-wide library on each call, so objects with private
// range copies still share them. setPrelopStage moves the current decision point, and the
// "current" methods follow it.
HeroPreflopStrategy::HeroPreflopStrategy(bool copy, MatchType matchType, qint64 maxBB, qint64 maxPlayer,
                                         TablePosition hero, std::optional<QString> tag)
    : hero_(hero), matchType_(matchType), maxBB_(maxBB), maxPlayer_(maxPlayer), tag_(std::move(tag)) {
    const auto& library = _library().allstage2actions;
    const auto found = library.find(tableSetting());
    if (copy) {
        // Class maps are copied per key; the copy never writes back until a save hands it over.
        _stage2actions = found == library.end() ? std::make_shared<StageRangeMap>()
                                                : std::make_shared<StageRangeMap>(*found->second);
    } else {
        // A shared map shows edits at once to every object that holds it.
        _stage2actions = found == library.end() ? std::make_shared<StageRangeMap>() : found->second;
    }
}

HeroPosAndStageAndVillainPos HeroPreflopStrategy::getPreflopKey(TablePosition hero, PreflopStage stage,
                                                                std::optional<TablePosition> vallian,
                                                                std::optional<QString> tag) const {
    return {hero, stage, vallian, std::move(tag)};
}

HeroPosAndStageAndVillainPos HeroPreflopStrategy::getCurrentKey() const {
    return getPreflopKey(hero_, stage_, vallian_, tag_);
}

std::optional<QList<RangeCardFrequency>> HeroPreflopStrategy::getRanges(
    PreflopStage stage, TablePosition position, std::optional<TablePosition> vallian) const {
    const RangeClassMap* classes = _stage2actions->find(getPreflopKey(position, stage, vallian, tag_));
    if (classes == nullptr) {
        return std::nullopt;
    }
    return classes->values();
}

std::optional<RangeCardFrequency> HeroPreflopStrategy::getCardFreq(
    const RangeCardPair& pair, TablePosition position, PreflopStage stage,
    std::optional<TablePosition> vallian) const {
    const RangeClassMap* classes = _stage2actions->find(getPreflopKey(position, stage, vallian, tag_));
    if (classes == nullptr) {
        return std::nullopt;
    }
    const RangeCardFrequency* record = classes->find(pair);
    // The record is copied out, so later edits of the map do not reach the caller.
    return record == nullptr ? std::nullopt : std::optional<RangeCardFrequency>(*record);
}

// The pointer leads into the library's map, so use or copy the value before anything is inserted
// there.
const double* HeroPreflopStrategy::_storedBetSize(const HeroPosAndStageAndVillainPos& key) const {
    const auto& allBetSize = _library().allBetSize;
    const auto found = allBetSize.find(tableSetting());
    return found == allBetSize.end() ? nullptr : found->second.find(key);
}

double HeroPreflopStrategy::getRaiseSize(TablePosition position, PreflopStage stage,
                                         std::optional<TablePosition> vallian) const {
    // The test is on the pointer, not the value, so a stored size of 0 is returned and does not
    // fall through to the defaults.
    if (const double* stored = _storedBetSize(getPreflopKey(position, stage, vallian, tag_))) {
        return *stored;
    }
    // Without a tag the first lookup already used the untagged key. With tag "x" unsized and the
    // untagged key at 2.5, the result is 2.5.
    if (tag_) {
        if (const double* untagged = _storedBetSize(getPreflopKey(position, stage, vallian, std::nullopt))) {
            return *untagged;
        }
    }
    return getDefaultRaiseSize(position, stage, vallian);
}

double HeroPreflopStrategy::getCurrentPreflopBetSize() const {
    // The current key is (hero, stage, vallian, tag), so the general lookup applies as it is.
    return getRaiseSize(hero_, stage_, vallian_);
}

double HeroPreflopStrategy::getDefaultRaiseSize(TablePosition position, PreflopStage stage,
                                                std::optional<TablePosition> vallian) {
    const auto& table = posAndStage2RaiseSize();
    const auto found = table.find(PreflopDecisionPoint{position, stage, vallian});
    return found == table.end() ? 0.0 : found->second;
}

QStringList HeroPreflopStrategy::queryCurrentTags() const {
    // The decision point carries no tag, so this object's own tag does not narrow the answer.
    const QStringList* tags = _library().allTags.find(PreflopDecisionPoint{hero_, stage_, vallian_});
    return tags == nullptr ? QStringList() : *tags;
}

void HeroPreflopStrategy::setPrelopStage(PreflopStage stage, std::optional<TablePosition> vallian) {
    stage_ = stage;
    // A villain kept for RFI would spread one range over several keys.
    vallian_ = stage == PreflopStage::RFI ? std::nullopt : vallian;
}

// This changes memory only; the size reaches "betsize.yaml" with the next successful save of this
// table setting.
void HeroPreflopStrategy::updateBetSize(double size) {
    _library().allBetSize[tableSetting()].insertOrAssign(getCurrentKey(), size);
}
