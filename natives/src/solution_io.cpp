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
    std::vector<int> order;
    std::vector<float> strategy;
    std::vector<float> inStoredOrder;
    forEachNodeInstance(game, [&](int node, int context) {
        const SolutionBlock& block = blocks[index++];
        const TreeNode& n = game.tree.nodes[node];
        const NodeSlot slot = game.slot(node, context);
        strategy.assign(block.strategy.begin(), block.strategy.end());
        // Files of version 1 keep every block in the order of the hand list.
        if (loaded.data.version >= 2) fileHandOrder(game, node, context, order);
        if (!order.empty()) {
            const std::size_t hands = block.hands;
            for (std::size_t a = 0; a < block.actions; ++a) {
                for (std::size_t i = 0; i < hands; ++i) {
                    strategy[a * hands + order[i]] = block.strategy[a * hands + i];
                }
            }
        }
        // A river instance stores only the hands that touch none of its board's cards, in strength order.
        if (game.contexts.contexts[context].street == kRiver) {
            const int stored = game.storedHands(n.player, context);
            const std::vector<ShowdownEntry>& entries =
                game.riverBoards[game.contexts.contexts[context].runoutBoards.front()].sorted[n.player];
            inStoredOrder.resize(static_cast<std::size_t>(block.actions) * stored);
            for (std::size_t a = 0; a < block.actions; ++a) {
                toBoardOrder(entries, strategy.data() + a * block.hands, inStoredOrder.data() + a * stored);
            }
            strategy.swap(inStoredOrder);
        }
        if (game.storage.compressed()) {
            game.storage.storeCumulative(slot, strategy.size(), strategy.data());
        } else {
            std::copy(strategy.begin(), strategy.end(), game.storage.cumulative(slot));
        }
    });
}

void roundAsSaved(float* strategy, int actions, int hands) {
    const std::size_t size = static_cast<std::size_t>(actions) * hands;
    std::vector<float> levels(strategy, strategy + size);
    roundToSavedLevels(levels.data(), static_cast<std::uint32_t>(actions), static_cast<std::uint32_t>(hands));
    normalizePositive(levels.data(), actions, hands, strategy);
}

void fileHandOrder(const Game& game, int node, int context, std::vector<int>& order) {
    order.clear();
    const BoardContext& c = game.contexts.contexts[context];
    if (c.street != kRiver) return;
    const int player = game.tree.nodes[node].player;
    const RiverBoardHands& board = game.riverBoards[c.runoutBoards.front()];
    for (const ShowdownEntry& e : board.sorted[player]) order.push_back(e.hand);
    for (const std::uint16_t h : board.blocked[player]) order.push_back(h);
}

void saveSolution(const Game& game, const std::string& path, double exploitability, int iterations) {
    SolveConfig stored = game.config;
    stored.destPath.clear();
    SolutionEncoder encoder;
    std::vector<float> strategy;
    std::vector<float> inFileOrder;
    std::vector<int> order;
    forEachNodeInstance(game, [&](int node, int context) {
        const TreeNode& n = game.tree.nodes[node];
        const int hands = game.handCount(n.player);
        strategy.resize(static_cast<std::size_t>(n.childCount) * hands);
        averageStrategy(game, node, context, strategy.data());
        fileHandOrder(game, node, context, order);
        if (!order.empty()) {
            inFileOrder.resize(strategy.size());
            for (std::size_t a = 0; a < static_cast<std::size_t>(n.childCount); ++a) {
                for (std::size_t i = 0; i < static_cast<std::size_t>(hands); ++i) {
                    inFileOrder[a * hands + i] = strategy[a * hands + order[i]];
                }
            }
            strategy.swap(inFileOrder);
        }
        encoder.addBlock(static_cast<std::uint32_t>(n.childCount), static_cast<std::uint32_t>(hands),
                         strategy.data());
    });
    writeSolutionBytes(path, encoder.finish(configToJson(stored, -1), exploitability,
                                            static_cast<std::uint64_t>(iterations)));
}

}  // namespace natives
