/*
 * Collects the actions and results at the root of a solved game and one action below it.
 * readFirstNodes decodes the front of the file and picks a route: stored figures are looked up per
 * position on a planned tree, otherwise a Solver builds the game and is stepped through the same
 * positions. Both routes list the root first and then its children in action order.
 */
#include "first_nodes.h"

#include "game.h"
#include "node_result.h"
#include "solution_io.h"
#include "tree_position.h"

namespace natives {
namespace {

FirstNode savedNode(const Game& game, const TreePosition& position, const SavedFigures& figures,
                    const std::string& path) {
    const auto saved = figures.find(position.node);
    if (saved == figures.end()) {
        throw SolverError("corrupt solution file: " + path + " (no figures for a first position)");
    }
    const TreeNode& node = game.tree.nodes[position.node];
    return {nodeActionTexts(game.tree, node), nodeResultFromFigures(game, position, saved->second)};
}

FirstNodes fromFigures(const LoadedSolution& solution, const std::string& path) {
    Game game;
    game.config = solution.config;
    // The configuration has to be set first, because planning builds the tree from
    // game.config.tree.
    planTreeAndHands(game, parseSpot(solution.config));
    const SavedFigures figures = decodeSavedFigures(game, solution.data.figures, path);
    FirstNodes first{solution.config, {}};
    const TreePosition root;
    first.nodes.push_back(savedNode(game, root, figures, path));
    const TreeNode& rootNode = game.tree.nodes[root.node];
    // A root that is not a decision has no actions to play, so the list then holds the root alone.
    for (int a = 0; rootNode.kind == NodeKind::Decision && a < rootNode.childCount; ++a) {
        TreePosition child = root;
        playAction(game, child, a);
        first.nodes.push_back(savedNode(game, child, figures, path));
    }
    return first;
}

// Files without figures: the whole game is loaded and its positions evaluated.
FirstNodes fromLoadedGame(const std::string& path) {
    SolveConfig config;
    config.destPath = path;
    Solver solver(config);
    solver.build();
    FirstNodes first{solver.config(), {}};
    first.nodes.push_back({solver.currentActions(), solver.result()});
    for (int a = 0; a < first.nodes.front().result.actionCount; ++a) {
        // The previous pass left the solver one action down, so it returns to the root first.
        solver.moveToRoot();
        solver.playAction(a);
        first.nodes.push_back({solver.currentActions(), solver.result()});
    }
    return first;
}

}  // namespace

FirstNodes readFirstNodes(const std::string& path) {
    const MappedSolutionFile file(path);
    LoadedSolution solution = loadedSolutionOf(decodeSolutionFront(file.bytes(), path), path, 1);
    if (solution.data.figures.empty()) return fromLoadedGame(path);
    return fromFigures(solution, path);
}

}  // namespace natives
