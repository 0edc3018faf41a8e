/*
 * Turns a solved game into the contents of a solution file and puts such contents back into a
 * planned game. Saving measures the first street's figures, then streams one strategy block per
 * decision node instance; loading reads the configuration, checks the block shapes and copies the
 * levels into the game's storage. Blocks carry no node name here: both directions rely on
 * forEachNodeInstance visiting the instances in the same order, so a change to that walk changes
 * the meaning of the file. River blocks also change their hand order between file and game.
 */
#include "solution_io.h"

#include <bit>

#include "best_response.h"
#include "config_json.h"
#include "natives/errors.h"

namespace natives {

// The data is moved in first and the configuration parsed from the moved copy, so the result owns
// both. A parse error is thrown again with the path added, since the parser is not given the file
// name.
LoadedSolution loadedSolutionOf(SolutionData data, const std::string& path, int threads) {
    LoadedSolution loaded;
    loaded.data = std::move(data);
    try {
        loaded.config = configFromJson(loaded.data.configJson);
    } catch (const SolverError& e) {
        throw SolverError("corrupt solution file: " + path + " (" + e.what() + ")");
    }
    // A file older than the first version with locks cannot hold any, so locks in its
    // configuration mark it as corrupt instead of being applied.
    if (loaded.data.version < kFirstSolutionVersionWithLocks && !loaded.config.locks.empty())
        throw SolverError("corrupt solution file: " + path + " (locks in a file of version " +
                          std::to_string(loaded.data.version) + ")");
    loaded.config.threads = threads;
    loaded.config.destPath = path;
    loaded.exploitability = loaded.data.exploitability;
    loaded.iterations = static_cast<int>(loaded.data.iterations);
    return loaded;
}

namespace {

// Walks the game's instances with a running block index and compares each block's dimensions with
// the node's. The index is tested before the lookup, so a file with too few blocks throws instead
// of reading past the end; the test after the walk catches surplus blocks. With 10 instances, 9
// blocks fail at index 9 and 11 blocks fail at the end.
template <class Dimensions>
void checkShape(const Game& game, std::size_t blocks, const Dimensions& dimensions, const std::string& path) {
    const std::string mismatch = "solution file does not match its configuration: " + path;
    std::size_t index = 0;
    forEachNodeInstance(game, [&](int node, int) {
        const TreeNode& n = game.tree.nodes[node];
        if (index >= blocks) throw SolverError(mismatch);
        const auto [actions, hands] = dimensions(index++);
        if (actions != static_cast<std::uint32_t>(n.childCount) ||
            hands != static_cast<std::uint32_t>(game.handCount(n.player))) {
            throw SolverError(mismatch);
        }
    });
    if (index != blocks) throw SolverError(mismatch);
}

}  // namespace

void checkSolutionShape(const Game& game, const SolutionData& head, const std::string& path) {
    checkShape(
        game, head.blocks.size(),
        [&](std::size_t b) {
            return std::pair{head.blocks[b].actions, head.blocks[b].hands};
        },
        path);
}

// The shape check runs over the whole game before the first write, which is what leaves the game
// unchanged on a mismatch. Afterwards blocks are taken strictly in sequence, so each instance must
// consume exactly one, even where some of its hands are dropped.
void applySolution(Game& game, SolutionLevelsReader& reader, const std::string& path) {
    checkShape(
        game, reader.blockCount(),
        [&](std::size_t b) {
            return std::pair{reader.actions(b), reader.hands(b)};
        },
        path);
    // Files of version 1 keep every block in the order of the hand list; later ones put a river block's
    // hands in the strength order on its board, which is the order the game stores them in.
    const bool listOrder = reader.head().version < 2;
    std::vector<std::uint8_t> counts;
    forEachNodeInstance(game, [&](int node, int context) {
        const TreeNode& n = game.tree.nodes[node];
        const std::size_t hands = static_cast<std::size_t>(game.handCount(n.player));
        // The buffer has room for the whole hand list, on the river too, because the file also
        // keeps the hands that touch the board.
        counts.resize(static_cast<std::size_t>(n.childCount) * hands);
        reader.next(counts.data());
        std::uint8_t* to = game.storage.levels(game.slot(node, context));
        if (game.contexts.contexts[context].street != kRiver) {
            std::copy(counts.begin(), counts.end(), to);
            return;
        }
        // A river instance stores only the hands that touch none of its board's cards.
        const std::vector<ShowdownEntry>& entries =
            game.riverBoards[game.contexts.contexts[context].runoutBoards.front()].sorted[n.player];
        const std::size_t stored = entries.size();
        // Rows have different widths on the two sides. With 1000 hands of which 900 are stored,
        // action 1 starts at 1000 in the file's block and at 900 in the game's.
        for (std::size_t a = 0; a < static_cast<std::size_t>(n.childCount); ++a) {
            const std::uint8_t* from = counts.data() + a * hands;
            // In list order the entry's hand number finds the level. Otherwise the first `stored`
            // levels already stand in strength order, and the blocked hands behind them are left
            // out.
            for (std::size_t i = 0; i < stored; ++i)
                to[a * stored + i] = from[listOrder ? entries[i].hand : i];
        }
    });
    reader.finish();
}

// `strategy` is both input and output: the rounding works on a copy, and normalising writes the
// result back over the original. The buffer is per thread, so parallel walks do not share it and
// repeated calls reuse its memory.
void roundAsSaved(float* strategy, int actions, int hands) {
    const std::size_t size = static_cast<std::size_t>(actions) * hands;
    thread_local std::vector<float> levels;  // called at every node instance of a walk
    levels.assign(strategy, strategy + size);
    roundToSavedLevels(levels.data(), static_cast<std::uint32_t>(actions), static_cast<std::uint32_t>(hands));
    normalizePositive(levels.data(), actions, hands, strategy);
}

SavedFigures measureSavedFigures(const Game& game) {
    const TreePosition root;
    // Both walks start at the root and are shared by the nodes below, which saves a separate pair
    // of walks for each position.
    const std::array<StreetValues, 2> walks = walkValues(game, root, true);
    SavedFigures figures;
    // Every decision and chance node of the first street, depth first.
    std::vector<TreePosition> open{root};
    while (!open.empty()) {
        const TreePosition position = std::move(open.back());
        open.pop_back();
        const TreeNode& node = game.tree.nodes[position.node];
        // Nodes of other kinds get no figures and end the line.
        if (node.kind != NodeKind::Decision && node.kind != NodeKind::Chance) continue;
        // A node the root's walks skipped (a line no hand of a player takes) is walked on its own.
        std::optional<NodeFigures> f = figuresFromWalks(game, position, true, walks);
        figures[position.node] = f ? std::move(*f) : measureNodeFigures(game, position, true);
        // A chance node is recorded but not followed, so no position in the list ever has a dealt
        // card and the node number alone can serve as the key.
        if (node.kind != NodeKind::Decision) continue;
        for (int a = 0; a < node.childCount; ++a) {
            // Each child starts from its own copy, because playing an action changes the position
            // and the next action must start from the parent.
            TreePosition child = position;
            playAction(game, child, a);
            open.push_back(std::move(child));
        }
    }
    return figures;
}

namespace {

// Writes the exact bit pattern, low byte first, so the bytes do not depend on the machine's byte
// order. 1.0f has the bits 0x3F800000 and becomes 00 00 80 3F.
void putFloats(std::string& out, const std::vector<float>& values) {
    for (const float v : values) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(bits >> (8 * i)));
    }
}

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// The sizes of a node's figures in the game: the hand lists, and the actor's table when it decides.
struct FigureSizes {
    std::size_t hands[2];
    std::size_t table;
};

FigureSizes figureSizes(const Game& game, int node) {
    const TreeNode& n = game.tree.nodes[node];
    const bool decision = n.kind == NodeKind::Decision;
    return {{static_cast<std::size_t>(game.handCount(0)), static_cast<std::size_t>(game.handCount(1))},
            decision ? static_cast<std::size_t>(n.childCount) * game.handCount(n.player) : 0};
}

// A cursor over the section's bytes. `pos_` never passes the end, so the subtractions from the
// size cannot wrap. It owns neither the bytes nor the name: both must outlive it.
class FigureReader {
  public:
    FigureReader(std::string_view bytes, const std::string& name) : bytes_(bytes), name_(name) {}
    std::uint32_t u32() {
        need(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t{static_cast<std::uint8_t>(bytes_[pos_ + i])} << (8 * i);
        pos_ += 4;
        return v;
    }
    std::vector<float> floats(std::size_t count) {
        // Dividing the bytes left avoids an overflow of count * 4 and refuses an oversized count
        // before memory is allocated for it. With 10 bytes left, 2 floats pass and 3 do not.
        if (count > (bytes_.size() - pos_) / 4) corrupt();
        std::vector<float> out(count);
        for (float& v : out) v = std::bit_cast<float>(u32());
        return out;
    }
    bool done() const { return pos_ == bytes_.size(); }
    [[noreturn]] void corrupt() const {
        throw SolverError("corrupt solution file: " + name_ + " (figures do not match the game)");
    }

  private:
    void need(std::size_t size) const {
        if (size > bytes_.size() - pos_) corrupt();
    }
    std::string_view bytes_;
    const std::string& name_;
    std::size_t pos_ = 0;
};

}  // namespace

// List lengths are not written: the decoder derives them from the game, so the lists must have the
// sizes figureSizes gives for the node. The map yields the nodes in ascending order.
std::string encodeSavedFigures(const Game& game, const SavedFigures& figures) {
    std::string out;
    putU32(out, static_cast<std::uint32_t>(figures.size()));
    for (const auto& [node, f] : figures) {
        const TreeNode& n = game.tree.nodes[node];
        putU32(out, static_cast<std::uint32_t>(node));
        putU32(out, n.kind == NodeKind::Decision ? static_cast<std::uint32_t>(n.childCount) : 0);
        for (const auto* list : {&f.reach, &f.values, &f.wins}) {
            for (int p = 0; p < 2; ++p) putFloats(out, (*list)[p]);
        }
        putFloats(out, f.strategy);
        putFloats(out, f.actionValues);
    }
    return out;
}

SavedFigures decodeSavedFigures(const Game& game, std::string_view bytes, const std::string& name) {
    FigureReader reader(bytes, name);
    SavedFigures figures;
    const std::uint32_t count = reader.u32();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t node = reader.u32();
        const std::uint32_t actions = reader.u32();
        // The range test must precede the tree lookup below. A repeated node is refused, as it
        // would overwrite the figures already read.
        if (node >= game.tree.nodes.size() || figures.count(static_cast<int>(node))) reader.corrupt();
        const TreeNode& n = game.tree.nodes[node];
        if (actions != (n.kind == NodeKind::Decision ? static_cast<std::uint32_t>(n.childCount) : 0)) {
            reader.corrupt();
        }
        const FigureSizes sizes = figureSizes(game, static_cast<int>(node));
        NodeFigures& f = figures[static_cast<int>(node)];
        for (auto* list : {&f.reach, &f.values, &f.wins}) {
            for (int p = 0; p < 2; ++p) (*list)[p] = reader.floats(sizes.hands[p]);
        }
        f.strategy = reader.floats(sizes.table);
        f.actionValues = reader.floats(sizes.table);
    }
    // Bytes left over mean that the count or the lists do not fit the game, so they are refused as
    // well.
    if (!reader.done()) reader.corrupt();
    return figures;
}

// The two lists together must name each hand of the player once, since saveSolution reads one
// entry per hand. If the strength order is 3, 0, 4 and hands 1 and 2 touch the board, the order is
// 3, 0, 4, 1, 2.
void fileHandOrder(const Game& game, int node, int context, std::vector<int>& order) {
    order.clear();
    const BoardContext& c = game.contexts.contexts[context];
    if (c.street != kRiver) return;
    const int player = game.tree.nodes[node].player;
    const RiverBoardHands& board = game.riverBoards[c.runoutBoards.front()];
    for (const ShowdownEntry& e : board.sorted[player]) order.push_back(e.hand);
    for (const std::uint16_t h : board.blocked[player]) order.push_back(h);
}

namespace {

// The dimensions come from the same walk that later adds the blocks, so the two sequences agree.
std::vector<BlockDims> blockDims(const Game& game) {
    std::vector<BlockDims> dims;
    forEachNodeInstance(game, [&](int node, int) {
        const TreeNode& n = game.tree.nodes[node];
        dims.push_back({static_cast<std::uint32_t>(n.childCount), static_cast<std::uint32_t>(game.handCount(n.player))});
    });
    return dims;
}

}  // namespace

std::uint64_t solutionWriteBytes(const Game& game) {
    // The figures of the first street and the walks that measure them take a few megabytes on the largest
    // spots; the compressed payload goes to the file as it is made.
    constexpr std::uint64_t kFiguresBytes = std::uint64_t{16} << 20;
    return SolutionEncoder::workingBytes(SolutionEncoder::rawSizeOf(blockDims(game))) + kFiguresBytes;
}

void saveSolution(const Game& game, const std::string& path, double exploitability, int iterations) {
    SolveConfig stored = game.config;
    // The path is not kept inside the file; loading sets it from the caller's.
    stored.destPath.clear();
    // A loaded game needs of the storage only whether it was compressed (the all-in tables' share of it),
    // and programs that do not know compact storage read the file as well.
    if (stored.storage == StorageMode::Compact) stored.storage = StorageMode::Compressed;
    // The figures lead the payload in the file, so they are measured first; the strategies then go to the
    // file as they are compressed.
    SolutionFileWriter file(path, blockDims(game), configToJson(stored, -1), exploitability,
                            static_cast<std::uint64_t>(iterations),
                            encodeSavedFigures(game, measureSavedFigures(game)));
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
                    // With 5 hands and the order 3, 0, 4, 1, 2, the first file hand of action 1 is
                    // taken from 5 + 3 = 8 and written to 5.
                    inFileOrder[a * hands + i] = strategy[a * hands + order[i]];
                }
            }
            // Swapping hands the reordered block to the writer without a copy; both buffers are
            // resized before they are filled again.
            strategy.swap(inFileOrder);
        }
        file.addBlock(static_cast<std::uint32_t>(n.childCount), static_cast<std::uint32_t>(hands),
                      strategy.data());
    });
    // Reached only when each block was added; an exception during the walk leaves the file
    // uncommitted.
    file.commit();
}

}  // namespace natives
