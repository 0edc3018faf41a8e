/*
 * Moves a position through the game tree one action or card at a time, keeping the real cards
 * apart from the stored boards they map to. Both kinds of move check first and throw before
 * changing anything, then record the state they leave in the path. That path is later read back as
 * a line of integers.
 */
#include "tree_position.h"

#include "natives/errors.h"

namespace natives {

void playAction(const Game& game, TreePosition& position, int index) {
    const TreeNode& node = game.tree.nodes[position.node];
    if (node.kind != NodeKind::Decision) throw SolverError("no action to play at this node");
    if (index < 0 || index >= node.childCount) {
        throw SolverError("action index out of range: " + std::to_string(index));
    }
    position.path.push_back({position.node, position.context, position.toStored, index, 0});
    position.node = node.firstChild + index;
}

void dealCard(const Game& game, TreePosition& position, Card card) {
    const TreeNode& node = game.tree.nodes[position.node];
    if (node.kind != NodeKind::Chance) throw SolverError("no card to deal at this node");
    const BoardContext& context = game.contexts.contexts[position.context];
    const Card stored = permuteCard(card, position.toStored);
    // The context's board is in stored suits, so the mapped card is tested, while the error names
    // the real one.
    if (context.board & cardBit(stored))
        throw SolverError("card is already on the board: " + cardToString(card));
    position.path.push_back({position.node, position.context, position.toStored, -1, card});
    if (context.outcomeOfCard[stored] >= 0) {
        position.context = context.outcomes[context.outcomeOfCard[stored]].context;
    } else {
        // This card has no context of its own: the position takes its canonical outcome's, and the
        // swap joins toStored so later cards and hands are mapped through it too.
        const IsomorphicOutcome& image = context.images[context.imageOfCard[stored]];
        position.toStored = composeSuits(position.toStored, game.contexts.swaps[image.swap].perm);
        position.context = context.outcomes[image.canonical].context;
    }
    position.dealt.push_back(card);
    position.node = node.firstChild;
}

// Card 0 becomes -1, so no card collides with action 0.
std::vector<int> positionLine(const TreePosition& position) {
    std::vector<int> line;
    line.reserve(position.path.size());
    for (const PathStep& step : position.path)
        line.push_back(step.action >= 0 ? step.action : -1 - step.card);
    return line;
}

std::vector<int> storedHandOrder(const Game& game, const TreePosition& position, int player) {
    return permuteHands(game.hands.players[player], position.toStored);
}

}  // namespace natives
