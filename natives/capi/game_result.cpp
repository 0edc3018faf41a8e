/*
 * Flattens a node result into one list whose slots the reader tells apart by position alone, so
 * the order of the pushes is the format.
 */
#include "game_result.h"

namespace natives::capi {

Value gameResultValue(const NodeResult& r) {
    std::vector<Value> slots;
    slots.reserve(16);
    slots.push_back(Value::of(r.player));
    slots.push_back(Value::of(static_cast<std::int64_t>(r.actionCount)));
    slots.push_back(Value::of(static_cast<std::int64_t>(r.handsOfPlayerToAct)));
    slots.push_back(Value::int32Array({r.eqrBase[0], r.eqrBase[1]}));
    // Two slots per quantity, player 0 first: 4 before the loop, 10 here and 2 after it make 16.
    for (const auto* perPlayer : {&r.weights, &r.normalizer, &r.equity, &r.ev, &r.eqr}) {
        slots.push_back(Value::float64Array((*perPlayer)[0]));
        slots.push_back(Value::float64Array((*perPlayer)[1]));
    }
    slots.push_back(Value::float64Array(r.strategy));
    slots.push_back(Value::float64Array(r.actionEv));
    return Value::list(std::move(slots));
}

}  // namespace natives::capi
