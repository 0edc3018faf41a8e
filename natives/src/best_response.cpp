/*
 * Turns the solver's stored cumulative strategies into average strategies and measures them, by
 * values per hand and by exploitability. Two recursions share storedAverageStrategy.
 * evaluateValues works in hand-list numbering for one evaluation mode and can record values per
 * node; the path under measureExploitability carries best response and average together through
 * one walk, in stored numbering below the street entry. In both, the opponent's strategy is
 * multiplied into the reach on the way down, and the evaluated player's choice is applied to the
 * children's values on the way up. Locked hands keep their mix throughout.
 */
#include "best_response.h"

#include <algorithm>
#include <cmath>

#include "chance_values.h"
#include "parallel.h"
#include "river_subtree.h"
#include "scratch_arena.h"
#include "solution_io.h"
#include "street_tree.h"

namespace natives {

namespace {

// The sum over the actions of a node instance's cumulative strategy, in its stored numbering and the
// weights of its last update: the cumulative sum of the action that led there at the acting player's
// previous decision (every iteration adds the player's reach there to both), brought to the node's
// weights.
void ownReachSum(const Game& game, int node, int context, float* out) {
    // Reached only for nodes with a derived action, so the layout must name an ownParent for each
    // of those. The parent belongs to the same player, which is why its row can stand for this
    // node's total.
    const StorageLayout& layout = game.layout;
    const int parent = layout.ownParent[node];
    const int action = layout.ownParentAction[node];
    int parentContext = context;
    // Climbs one context per card dealt between the two decisions. With two deals in between, a
    // river context steps back to its turn context and then to the flop context where the parent's
    // sums are kept.
    for (int d = 0; d < layout.ownParentDeals[node]; ++d)
        parentContext = game.contexts.contexts[parentContext].parent;
    // The parent's stored row can differ from its action index, because a derived action of the
    // parent takes up no row; cumulativeRow does that translation.
    const int row = layout.cumulativeRow(parent, action);
    const NodeSlot parentSlot = game.slot(parent, parentContext);
    const int parentHands = game.storedHands(game.tree.nodes[parent].player, parentContext);
    const std::size_t first = static_cast<std::size_t>(row) * parentHands;
    ScratchScope scope;
    const float* sums =
        game.storage.directCumulative() ? game.storage.cumulative(parentSlot) + first : nullptr;
    // Packed storage has no floats to point at, so just the one row needed is decoded. The buffer
    // lives as long as the scope, which covers every use of sums below.
    if (!game.storage.directCumulative()) {
        float* decoded = scope.floats(parentHands);
        game.storage.loadCumulative(parentSlot, first, parentHands, decoded);
        sums = decoded;
    }
    // A node instance that missed the parent's latest updates (its player's reach there was 0) keeps its
    // sums in the weights of an earlier iteration.
    const std::int32_t last = game.storage.cumulativeStamp(game.slot(node, context));
    const std::int32_t parentLast = game.storage.cumulativeStamp(parentSlot);
    // Sums are expressed relative to the weight of their last update. With the parent at iteration
    // 100 and this node at 80, the parent's sums are multiplied by 1.25 to the power
    // kAverageWeightExponent, which makes the later subtraction compare like with like. A stamp of
    // 0 would divide by zero, so the sums are then taken unscaled.
    const float scale =
        last > 0
            ? static_cast<float>(std::pow(static_cast<double>(parentLast) / last, kAverageWeightExponent))
            : 1.0f;
    const BoardContext& c = game.contexts.contexts[context];
    const int hands = game.storedHands(game.tree.nodes[node].player, context);
    // Entering the river changes the numbering: the parent's row follows the hand list, while a
    // river node stores its hands in the board's sorted order. Copying by index here would give
    // hands each other's sums.
    if (c.street == kRiver && game.contexts.contexts[parentContext].street != kRiver) {
        const std::vector<ShowdownEntry>& entries =
            game.riverBoards[c.runoutBoards.front()].sorted[game.tree.nodes[node].player];
        toBoardOrder(entries, sums, out);
        for (int i = 0; i < hands; ++i) out[i] *= scale;
        return;
    }
    // Both ends use the same numbering here, either two river nodes of one context or two nodes in
    // hand-list order, so index h means the same hand on each side.
    for (int h = 0; h < hands; ++h) out[h] = sums[h] * scale;
    if (c.street != kRiver) {
        // In the hand list's numbering: the hands holding a card dealt since the parent's board never reach
        // the node.
        const PlayerHands& list = game.hands.players[game.tree.nodes[node].player];
        for (Card card : c.cards) {
            for (int h : list.withCard[card]) out[h] = 0.0f;
        }
    }
}

}  // namespace

// Writes childCount rows of stored-numbering hands, action a of hand h at a * hands + h. Locks are
// applied after normalizing on both paths, so a locked hand shows its mix whatever its sums say.
void storedAverageStrategy(const Game& game, int node, int context, float* out) {
    const TreeNode& n = game.tree.nodes[node];
    const int hands = game.storedHands(n.player, context);
    const int derived = game.layout.derivedAction[node];
    const std::size_t size = static_cast<std::size_t>(game.layout.cumulativeRows(node, n.childCount)) * hands;
    const NodeSlot slot = game.slot(node, context);
    ScratchScope scope;
    const float* stored = game.storage.directCumulative() ? game.storage.cumulative(slot) : nullptr;
    if (!game.storage.directCumulative()) {
        float* decoded = scope.floats(size);
        game.storage.loadCumulative(slot, size, decoded);
        stored = decoded;
    }
    // Without a derived action every action has its own stored row, so the sums can be normalized
    // straight from storage.
    if (derived < 0) {
        normalizePositive(stored, n.childCount, hands, out);
        applyLockedStrategy(game, node, context, out, hands);
        return;
    }
    // The derived action's sum is the node's total less the stored actions' sums (negative rounding
    // remainders count as 0 in normalizePositive).
    float* sums = scope.floats(static_cast<std::size_t>(n.childCount) * hands);
    // The derived row is filled in place inside sums. It must hold the full total before the loop
    // starts, since the loop only subtracts from it.
    float* rest = sums + static_cast<std::size_t>(derived) * hands;
    ownReachSum(game, node, context, rest);
    // The row counter advances for stored actions only: with three actions and action 1 derived,
    // stored rows 0 and 1 go to actions 0 and 2. For a hand with total 10 and stored sums 6 and 3,
    // the derived action is left with 1, giving frequencies 0.6, 0.3 and 0.1.
    for (int a = 0, row = 0; a < n.childCount; ++a) {
        if (a == derived) continue;
        const float* from = stored + static_cast<std::size_t>(row++) * hands;
        float* to = sums + static_cast<std::size_t>(a) * hands;
        for (int h = 0; h < hands; ++h) {
            to[h] = from[h];
            rest[h] -= from[h];
        }
    }
    normalizePositive(sums, n.childCount, hands, out);
    applyLockedStrategy(game, node, context, out, hands);
}

namespace {

// A strategy as the game loaded from its solution file plays it: rounded to the file's levels, the locked
// hands on their exact mix (the loaded game knows its locks).
void roundLikeSaved(const Game& game, int node, int context, float* strategy, int hands) {
    roundAsSaved(strategy, game.tree.nodes[node].childCount, hands);
    applyLockedStrategy(game, node, context, strategy, hands);
}

// A best response follows the locks: a locked hand's value is its mix's, not the best action's.
// `values` are the hands' best values, `childValues` the actions' values `stride` apart; `positions` are
// the locked hands' positions in the numbering of both (stored or hand list), in the order of the mixes.
void followLocks(const LockedHands& locked, const std::vector<int>& positions, const float* childValues,
                 std::size_t stride, float* values) {
    // The mix is laid out hand by hand, the child values action by action. A hand locked at 0.25
    // and 0.75 with action values 8 and 4 gets 2 + 3 = 5, replacing the 8 that the maximum had
    // chosen.
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const int h = positions[k];
        float value = 0.0f;
        for (int a = 0; a < locked.actions; ++a)
            value += locked.mix[k * locked.actions + a] * childValues[a * stride + h];
        values[h] = value;
    }
}

}  // namespace

// Gives the strategy in hand-list numbering on every street. Before the river the stored numbering
// already is that one; on the river the rows are computed and rounded in stored order first,
// because the locks are applied in that order, and expanded afterwards.
void averageStrategy(const Game& game, int node, int context, float* out, bool asSaved) {
    const BoardContext& c = game.contexts.contexts[context];
    const TreeNode& n = game.tree.nodes[node];
    const int stored = game.storedHands(n.player, context);
    if (c.street != kRiver) {
        storedAverageStrategy(game, node, context, out);
        if (asSaved) roundLikeSaved(game, node, context, out, stored);
        return;
    }
    const RiverBoardHands& board = game.riverBoards[c.runoutBoards.front()];
    const int hands = game.handCount(n.player);
    ScratchScope scope;
    float* strategy = scope.floats(static_cast<std::size_t>(n.childCount) * stored);
    storedAverageStrategy(game, node, context, strategy);
    if (asSaved) roundLikeSaved(game, node, context, strategy, stored);
    // The fill value is one over the action count, 0.25 at four actions, so a hand filled with it
    // still has frequencies that sum to 1.
    const float uniform = 1.0f / static_cast<float>(n.childCount);
    for (int a = 0; a < n.childCount; ++a) {
        toListOrder(board, n.player, strategy + static_cast<std::size_t>(a) * stored, uniform,
                    out + static_cast<std::size_t>(a) * hands);
    }
}

// Writes one value per hand of the player's full list, weighted by the opponent's reach and not by
// the player's own. The cancel flag is not tested here but handed on to chanceValues, so after a
// cancel the values must not be relied on.
void evaluateValues(const Game& game, int node, int context, int player, const float* oppReach, float* out,
                    Evaluation mode, const std::atomic<bool>* cancel, StreetValues* record) {
    const TreeNode& n = game.tree.nodes[node];
    const int hands = game.handCount(player);
    const auto recordValues = [&] {
        if (record) record->values[node].assign(out, out + hands);
    };
    switch (n.kind) {
        case NodeKind::Fold:
        case NodeKind::Showdown:
            terminalValues(game, n, context, player, oppReach, out);
            recordValues();
            return;
        case NodeKind::Chance:
            chanceValues(game, context, player, oppReach, out, cancel,
                         [&](int childContext, const float* reach, float* values) {
                             // The record is not passed below a chance node. Its entries are
                             // indexed by node alone, so the different cards dealt there would
                             // overwrite one another.
                             evaluateValues(game, n.firstChild, childContext, player, reach, values, mode,
                                            cancel);
                         });
            recordValues();
            return;
        case NodeKind::Decision:
            break;
    }
    const int actions = n.childCount;
    const bool own = n.player == player;
    const int actorHands = game.handCount(n.player);
    ScratchScope scope;
    float* strategy = scope.floats(static_cast<std::size_t>(actions) * actorHands);
    averageStrategy(game, node, context, strategy, mode == Evaluation::AverageAsSaved);
    float* childValues = scope.floats(static_cast<std::size_t>(actions) * hands);
    // Turns the opponent's strategy rows into the reach of each child, in place. After this the
    // strategy buffer no longer holds frequencies, which is why the opponent branch below adds
    // values without weighting them.
    if (!own) {
        for (int a = 0; a < actions; ++a) {
            float* s = strategy + static_cast<std::size_t>(a) * actorHands;
            for (int h = 0; h < actorHands; ++h) s[h] *= oppReach[h];
        }
    }
    auto child = [&](int a) {
        float* values = childValues + static_cast<std::size_t>(a) * hands;
        const float* reach = own ? oppReach : strategy + static_cast<std::size_t>(a) * actorHands;
        // With no opponent hand arriving, every value below is 0 and the subtree can be skipped.
        // Nothing is recorded for the nodes under it in that case.
        if (!own && allZero(reach, actorHands)) {
            std::fill(values, values + hands, 0.0f);
            return;
        }
        evaluateValues(game, n.firstChild + a, context, player, reach, values, mode, cancel, record);
    };
    // Children can run in parallel because each one writes its own slice of childValues and only
    // reads the reach. River nodes and single actions stay on the calling thread.
    if (n.street < kRiver && actions > 1) {
        parallelFor(0, actions, child);
    } else {
        for (int a = 0; a < actions; ++a) child(a);
    }

    if (!own) {
        std::fill(out, out + hands, 0.0f);
        for (int a = 0; a < actions; ++a) {
            const float* v = childValues + static_cast<std::size_t>(a) * hands;
            for (int h = 0; h < hands; ++h) out[h] += v[h];
        }
    } else if (mode == Evaluation::BestResponse) {
        std::copy(childValues, childValues + hands, out);
        for (int a = 1; a < actions; ++a) {
            const float* v = childValues + static_cast<std::size_t>(a) * hands;
            for (int h = 0; h < hands; ++h) out[h] = std::max(out[h], v[h]);
        }
        // Has to follow the maximum, whose result it overwrites for locked hands. The values here
        // are in hand-list numbering, hence the list positions rather than the stored ones.
        if (const LockedHands* locked = game.locks.find(node, context))
            followLocks(*locked, locked->list, childValues, hands, out);
    } else {
        averageOverActions(strategy, childValues, actions, hands, out);
    }
    recordValues();
    // Action values are kept only where the evaluated player acts; at the opponent's nodes
    // childValues are already split by the opponent's reach and are no per-action values of a full
    // range.
    if (record && own) {
        record->actionValues[node].assign(childValues,
                                          childValues + static_cast<std::size_t>(actions) * hands);
    }
}

// Strategy and child values must share one hand numbering and the same row length. The output is
// cleared first, so it must not overlap either input.
void averageOverActions(const float* strategy, const float* childValues, int actions, int hands, float* out) {
    std::fill(out, out + hands, 0.0f);
    for (int a = 0; a < actions; ++a) {
        const float* s = strategy + static_cast<std::size_t>(a) * hands;
        const float* v = childValues + static_cast<std::size_t>(a) * hands;
        for (int h = 0; h < hands; ++h) out[h] += s[h] * v[h];
    }
}

namespace {

// A decision node's values packed as [best response | average] from its children's (2 * hands each).
void combineBoth(const Game& game, int node, int context, int player, const float* childValues, float* out) {
    const TreeNode& n = game.tree.nodes[node];
    const int actions = n.childCount;
    const int hands = game.storedHands(player, context);
    const std::size_t width = 2 * static_cast<std::size_t>(hands);
    // The opponent's frequencies are already in the children's reach, so both halves are plain
    // sums over the actions.
    if (n.player != player) {
        std::copy(childValues, childValues + width, out);
        for (int a = 1; a < actions; ++a) {
            const float* v = childValues + a * width;
            for (std::size_t i = 0; i < width; ++i) out[i] += v[i];
        }
        return;
    }
    ScratchScope scope;
    float* strategy = scope.floats(static_cast<std::size_t>(actions) * hands);
    storedAverageStrategy(game, node, context, strategy);
    float* best = out;
    float* average = out + hands;
    std::copy(childValues, childValues + hands, best);
    std::fill(average, average + hands, 0.0f);
    // For a hand with two actions played half and half, child best values 4 and 6 and child
    // averages 3 and 5 give a best response of 6 and an average of 4. The average half needs no
    // lock step, as the strategy already contains the locked mixes.
    for (int a = 0; a < actions; ++a) {
        const float* s = strategy + static_cast<std::size_t>(a) * hands;
        const float* vBest = childValues + a * width;
        const float* vAverage = vBest + hands;
        for (int h = 0; h < hands; ++h) {
            best[h] = std::max(best[h], vBest[h]);
            average[h] += s[h] * vAverage[h];
        }
    }
    // A stride of width steps over the average half of each child's block, so only best-response
    // values are mixed. Positions are the stored ones because the whole node is in stored
    // numbering.
    if (const LockedHands* locked = game.locks.find(node, context))
        followLocks(*locked, locked->stored, childValues, width, best);
}

// The opponent's average strategy times its reach: the reach of each child.
void opponentAverageReach(const Game& game, int node, int context, const float* oppReach, float* childReach) {
    const TreeNode& n = game.tree.nodes[node];
    const int actorHands = game.storedHands(n.player, context);
    storedAverageStrategy(game, node, context, childReach);
    for (int a = 0; a < n.childCount; ++a) {
        float* s = childReach + static_cast<std::size_t>(a) * actorHands;
        for (int h = 0; h < actorHands; ++h) s[h] *= oppReach[h];
    }
}

// Values of both evaluations packed as [best response | average], `hands` each.
void evaluateBoth(const Game& game, int node, int context, int player, const float* oppReach, float* out,
                  const std::atomic<bool>* cancel) {
    const TreeNode& n = game.tree.nodes[node];
    const int hands = game.handCount(player);
    switch (n.kind) {
        case NodeKind::Fold:
        case NodeKind::Showdown:
            // No choice is left at a terminal node, so one evaluation serves both halves.
            terminalValues(game, n, context, player, oppReach, out);
            std::copy(out, out + hands, out + hands);
            return;
        case NodeKind::Chance:
            chanceValues(
                game, context, player, oppReach, out, cancel,
                [&](int childContext, const float* reach, float* values) {
                    evaluateBoth(game, n.firstChild, childContext, player, reach, values, cancel);
                },
                2);
            return;
        case NodeKind::Decision:
            break;
    }
    // Handles the river part of the walk with the same two steps as the earlier streets, fixed to
    // one river context. SumsOnly fits because these callbacks read cumulative strategies and
    // never regrets.
    const auto riverLines = [&](const int* roots, int lines, int riverContext, const float* reach,
                                float* values) {
        riverSubtreeValues(
            game, roots, lines, riverContext, player, reach, values, 2 * hands, StorageReads::SumsOnly,
            [&](int at, const float* r, float* childReach) {
                opponentAverageReach(game, at, riverContext, r, childReach);
            },
            [&](int at, const float* childValues, float* v) {
                combineBoth(game, at, riverContext, player, childValues, v);
            });
    };
    streetTreeValues(
        game, &node, 1, context, player, oppReach, out, 2 * hands, cancel,
        [&](int at, int atContext, const float* r, float* childReach) {
            opponentAverageReach(game, at, atContext, r, childReach);
        },
        [&](int at, int atContext, const float* childValues, float* v) {
            combineBoth(game, at, atContext, player, childValues, v);
        },
        riverLines);
}

}  // namespace

// Evaluates the root once per player against the other's starting range. The report carries no
// mark set here for a cancelled measurement, so a caller that passes a flag has to check it before
// using the figures.
ExploitabilityReport measureExploitability(const Game& game, const std::atomic<bool>* cancel) {
    ExploitabilityReport report;
    for (int player = 0; player < 2; ++player) {
        const int hands = game.handCount(player);
        const std::vector<float>& own = game.hands.players[player].weights;
        const float* oppReach = game.hands.players[1 - player].weights.data();
        ScratchScope scope;
        float* values = scope.floats(2 * static_cast<std::size_t>(hands));
        evaluateBoth(game, 0, 0, player, oppReach, values, cancel);
        double* results[2] = {&report.bestResponse[player], &report.average[player]};
        for (int m = 0; m < 2; ++m) {
            double total = 0;
            // Weights each hand's value by the player's own range, which the recursion left out,
            // and sums in double to limit rounding over many hands. Dividing by pairWeight gives
            // chips per pair of hands.
            for (int h = 0; h < hands; ++h) total += static_cast<double>(own[h]) * values[m * hands + h];
            *results[m] = total / game.hands.pairWeight;
        }
    }
    // Adds what each player would gain by switching to a best response, then takes the mean as a
    // share of the pot. Gains of 0.6 and 0.4 chips with a starting pot of 100 give 1.0 / 2 / 100 =
    // 0.005, or 0.5 %.
    const double nashConv =
        (report.bestResponse[0] - report.average[0]) + (report.bestResponse[1] - report.average[1]);
    report.exploitability = nashConv / 2 / game.config.tree.startingPot;
    return report;
}

}  // namespace natives
