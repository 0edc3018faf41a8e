// Values at a chance node: the average over the next card of the child
// values. Canonical cards are solved in parallel, each into its own buffer;
// cards solved through a canonical one take its values with the hands'
// suits swapped. The buffers are summed in a fixed order, so the result does
// not depend on the thread schedule.
#pragma once

#include <algorithm>
#include <atomic>

#include "game.h"
#include "parallel.h"
#include "scratch_arena.h"

namespace natives {

// Several lines of play may reach chance nodes of the same context at once
// (`lines`): line l has its own opponent reach (oppReach + l * opponent hands)
// and its own `vectors` value vectors (out + l * vectors * hands).
//
// child(childContext, reach, out) computes the children's values for
// `player`: `reach` holds every line's reach with the hands that hold the
// dealt card removed (a line may be all zero), `out` gets `vectors` value
// vectors of the player's hands per line, one after another. An outcome on
// which every line's reach is zero is not visited.
//
// A child that itself leaves out the hands holding the dealt card, reading
// none of their reach and giving them value 0 (`childDropsBlockedHands`, the
// river trees, which work over the board's own hand lists), gets `oppReach`
// as it is and is visited on every outcome.
template <class ChildFn>
void chanceValues(const Game& game, int context, int player, const float* oppReach, float* out,
                  const std::atomic<bool>* cancel, ChildFn&& child, int vectors = 1, int lines = 1,
                  bool childDropsBlockedHands = false) {
    const BoardContext& c = game.contexts.contexts[context];
    const PlayerHands& own = game.hands.players[player];
    const PlayerHands& opp = game.hands.players[1 - player];
    const int hands = own.size();
    const int n = hands * vectors * lines;
    const int m = opp.size();
    const int outcomes = static_cast<int>(c.outcomes.size());
    ScratchScope scope;
    float* values = scope.floats(static_cast<std::size_t>(outcomes) * n);
    parallelFor(0, outcomes, [&](int k) {
        float* v = values + static_cast<std::size_t>(k) * n;
        const Card card = c.outcomes[k].card;
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            std::fill(v, v + n, 0.0f);
            return;
        }
        if (childDropsBlockedHands) {
            child(c.outcomes[k].context, oppReach, v);
            return;
        }
        ScratchScope inner;
        const std::size_t reachSize = static_cast<std::size_t>(lines) * m;
        float* reach = inner.floats(reachSize);
        std::copy(oppReach, oppReach + reachSize, reach);
        for (int line = 0; line < lines; ++line) {
            for (int o : opp.withCard[card]) reach[static_cast<std::size_t>(line) * m + o] = 0.0f;
        }
        if (allZero(reach, static_cast<int>(reachSize))) {
            std::fill(v, v + n, 0.0f);
            return;
        }
        child(c.outcomes[k].context, reach, v);
        for (int vector = 0; vector < vectors * lines; ++vector) {
            for (int h : own.withCard[card]) v[vector * hands + h] = 0.0f;
        }
    });
    std::fill(out, out + n, 0.0f);
    for (int k = 0; k < outcomes; ++k) {
        const float* v = values + static_cast<std::size_t>(k) * n;
        for (int h = 0; h < n; ++h) out[h] += v[h];
    }
    for (const IsomorphicOutcome& image : c.images) {
        const float* v = values + static_cast<std::size_t>(image.canonical) * n;
        const int* perm = game.contexts.swaps[image.swap].handPerm[player].data();
        for (int vector = 0; vector < vectors * lines; ++vector) {
            const int base = vector * hands;
            for (int h = 0; h < hands; ++h) out[base + h] += v[base + perm[h]];
        }
    }
    const float scale =
        1.0f / static_cast<float>(BoardContexts::dealWeightDivisor(static_cast<int>(c.cards.size())));
    for (int h = 0; h < n; ++h) out[h] *= scale;
}

}  // namespace natives
