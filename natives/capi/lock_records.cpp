/*
 * Translates node locks between the host's hand positions and the engine's hand texts, in both
 * directions. Both functions use the full hand list of the player who acts at the lock's line, so
 * a position has a meaning only together with its line.
 */
#include "lock_records.h"

#include <algorithm>
#include <string>

#include "natives/cards.h"

namespace natives::capi {

NodeLock lockOfPositions(const Solver& engine, std::vector<int> line, const std::vector<std::int32_t>& hands,
                         std::vector<double> frequencies) {
    // Must come before the next statement, which moves line away.
    const std::vector<std::string> list = engine.rangeHands(engine.playerAt(line));
    NodeLock lock{std::move(line), {}, std::move(frequencies)};
    for (const std::int32_t h : hands) {
        // The valid positions are 0 to size - 1. One bad position fails the whole lock, and
        // nothing has reached the engine by then.
        if (h < 0 || h >= static_cast<std::int32_t>(list.size())) {
            throw SolverError("hand index out of range: " + std::to_string(h) + " (the player to act has " +
                              std::to_string(list.size()) + " hands)");
        }
        lock.hands.push_back(list[h]);
    }
    return lock;
}

Value locksValue(const Solver& engine) {
    std::vector<Value> items;
    for (const NodeLock& lock : engine.locks()) {
        const std::vector<std::string> list = engine.rangeHands(engine.playerAt(lock.line));
        std::vector<std::int32_t> hands;
        for (const std::string& text : lock.hands) {
            // The list writes each hand as handToString does; a spot file may write it otherwise.
            const std::string hand = handToString(parseHand(text));
            // The distance from the start of the list is the position that lockOfPositions takes
            // for the same hand.
            hands.push_back(
                static_cast<std::int32_t>(std::find(list.begin(), list.end(), hand) - list.begin()));
        }
        items.push_back(
            Value::list({Value::int32Array({lock.line.begin(), lock.line.end()}),
                         Value::int32Array(std::move(hands)), Value::float64Array(lock.frequencies)}));
    }
    return Value::list(std::move(items));
}

}  // namespace natives::capi
