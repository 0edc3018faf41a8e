#include "solution_io.h"

#include "best_response.h"
#include "config_json.h"
#include "natives/errors.h"

namespace natives {

LoadedSolution loadSolution(const std::string& path, int threads) {
    LoadedSolution loaded;
    loaded.data = readSolutionFile(path);
    try {
        loaded.config = configFromJson(loaded.data.configJson);
    } catch (const SolverError& e) {
        throw SolverError("corrupt solution file: " + path + " (" + e.what() + ")");
    }
    loaded.config.threads = threads;
    loaded.config.destPath = path;
    loaded.exploitability = loaded.data.exploitability;
    loaded.iterations = static_cast<int>(loaded.data.iterations);
    return loaded;
}

void applySolution(Game& game, const LoadedSolution& loaded) {
    const std::vector<SolutionBlock>& blocks = loaded.data.blocks;
    const std::string mismatch = "solution file does not match its configuration: " + loaded.config.destPath;
    std::size_t index = 0;
    forEachNodeInstance(game, [&](int node, int) {
        const TreeNode& n = game.tree.nodes[node];
        if (index >= blocks.size() || blocks[index].actions != static_cast<std::uint32_t>(n.childCount) ||
            blocks[index].hands != static_cast<std::uint32_t>(game.handCount(n.player)) ||
            blocks[index].strategy.size() !=
                static_cast<std::size_t>(n.childCount) * game.handCount(n.player)) {
            throw SolverError(mismatch);
        }
        ++index;
    });
    if (index != blocks.size()) throw SolverError(mismatch);
    index = 0;
    forEachNodeInstance(game, [&](int node, int context) {
        const SolutionBlock& block = blocks[index++];
        const NodeSlot slot = game.slot(node, context);
        if (game.storage.compressed()) {
            game.storage.storeCumulative(slot, block.strategy.size(), block.strategy.data());
        } else {
            std::copy(block.strategy.begin(), block.strategy.end(), game.storage.cumulative(slot));
        }
    });
}

void saveSolution(const Game& game, const std::string& path, double exploitability, int iterations) {
    SolveConfig stored = game.config;
    stored.destPath.clear();
    SolutionEncoder encoder;
    std::vector<float> strategy;
    forEachNodeInstance(game, [&](int node, int context) {
        const TreeNode& n = game.tree.nodes[node];
        const int hands = game.handCount(n.player);
        strategy.resize(static_cast<std::size_t>(n.childCount) * hands);
        averageStrategy(game, node, context, strategy.data());
        encoder.addBlock(static_cast<std::uint32_t>(n.childCount), static_cast<std::uint32_t>(hands),
                         strategy.data());
    });
    writeSolutionBytes(path, encoder.finish(configToJson(stored, -1), exploitability,
                                            static_cast<std::uint64_t>(iterations)));
}

}  // namespace natives
