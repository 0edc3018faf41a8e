#pragma once

#include <yaml-cpp/yaml.h>

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>

#include "model/preflop_ranges.h"
#include "model/table_position.h"
#include "model/tables.h"

// A table setting: match type, stack depth in big blinds and number of seats. One range folder each.
struct MatchTypeAndMaxBBAndMaxPlayer {
    MatchType matchType = MatchType::Cash;
    qint64 maxBB = 0;
    qint64 maxPlayer = 0;

    bool operator==(const MatchTypeAndMaxBBAndMaxPlayer&) const = default;

    // "{matchType: MatchType.Cash, maxBB: 100, maxPlayer: 6}".
    QString toString() const;
};

// A decision point without its tag: the seat that decides, the stage, and the seat whose action made the
// stage (none for RFI). Tags and default raise sizes are kept per decision point.
struct PreflopDecisionPoint {
    TablePosition hero = TablePosition::UTG;
    PreflopStage stage = PreflopStage::RFI;
    std::optional<TablePosition> vallian;

    bool operator==(const PreflopDecisionPoint&) const = default;
};

// The key of one range: a decision point plus an optional tag. An absent tag and an empty tag differ.
struct HeroPosAndStageAndVillainPos {
    TablePosition hero = TablePosition::UTG;
    PreflopStage stage = PreflopStage::RFI;
    std::optional<TablePosition> vallian;
    std::optional<QString> tag;

    bool operator==(const HeroPosAndStageAndVillainPos&) const = default;

    PreflopDecisionPoint decisionPoint() const { return {hero, stage, vallian}; }

    // "{hero: TablePosition.BU, stage: PreflopStage.RFI, vallian: null, tag: null}".
    QString toString() const;

    // The same text, with the tag double-quoted (and escaped) when it would not read back as that text from
    // YAML (empty, "null", or holding characters that YAML treats specially). "betsize.yaml" keys use it.
    QString toYamlKeyText() const;

    // Reads a key map with the entries "hero" (seat name, also with "TablePosition."), "stage" (stage
    // name, also with "PreflopStage.", any case), "vallian" (seat name or null) and "tag" (text or null).
    // Raises std::invalid_argument (or a YAML error) when an entry cannot be read.
    static HeroPosAndStageAndVillainPos fromJson(const YAML::Node& map);
};

size_t qHash(const MatchTypeAndMaxBBAndMaxPlayer& key, size_t seed = 0) noexcept;
size_t qHash(const PreflopDecisionPoint& key, size_t seed = 0) noexcept;
size_t qHash(const HeroPosAndStageAndVillainPos& key, size_t seed = 0) noexcept;

template <>
struct std::hash<MatchTypeAndMaxBBAndMaxPlayer> {
    size_t operator()(const MatchTypeAndMaxBBAndMaxPlayer& key) const noexcept { return qHash(key); }
};
template <>
struct std::hash<PreflopDecisionPoint> {
    size_t operator()(const PreflopDecisionPoint& key) const noexcept { return qHash(key); }
};
template <>
struct std::hash<HeroPosAndStageAndVillainPos> {
    size_t operator()(const HeroPosAndStageAndVillainPos& key) const noexcept { return qHash(key); }
};
