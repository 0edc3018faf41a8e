#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>

#include "model/table_position.h"
#include "model/tables.h"

// One queued presolve build: a heads-up situation (BB against ipPos), the cache folder it fills, the
// flops to solve and the state of the build as the batch screen shows it.
struct BuildSnapshot {
    int maxPlayer = 6;
    MatchType matchType = MatchType::Cash;
    int maxBB = 100;
    TablePosition ipPos = TablePosition::UTG;
    int is3bet = 0;
    QString cacheDir;
    QStringList flops;
    double progress = 0.0;
    bool isCancelled = false;
    // None until the build first starts.
    std::optional<bool> isBuilding;
    // None until the build ends.
    std::optional<bool> isSuccess;
    double totalSeconds = 0.0;
    QString errorMessage;
    // The flops whose solve failed in this build; errorMessage holds the first failure's text.
    QStringList failedFlops;

    // Equal when the situation and the cache folder are; the flop list does not count.
    bool operator==(const BuildSnapshot& other) const {
        return maxPlayer == other.maxPlayer && matchType == other.matchType && maxBB == other.maxBB &&
               is3bet == other.is3bet && ipPos == other.ipPos && cacheDir == other.cacheDir;
    }
};

inline size_t qHash(const BuildSnapshot& snapshot, size_t seed = 0) noexcept {
    return qHashMulti(seed, snapshot.maxPlayer, static_cast<int>(snapshot.matchType), snapshot.maxBB,
                      snapshot.is3bet, static_cast<int>(snapshot.ipPos), snapshot.cacheDir);
}

template <>
struct std::hash<BuildSnapshot> {
    size_t operator()(const BuildSnapshot& value) const noexcept { return qHash(value); }
};
