/*
 * Turns a configuration into a playable game and computes the values at the ends of its hands.
 * parseSpot checks the input, planGame lays out tree, hands, boards and storage without allocating
 * the strategies, memoryNeed can then tell the cost, and fillGame allocates; each stage reads what
 * the one before left in Game. The payoff methods turn a terminal node into chips, and the value
 * functions weigh those by the opponent's reach, through the all-in tables where a context has one
 * and board by board elsewhere.
 */
#include "game.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "natives/errors.h"
#include "regret_matching.h"
#include "solution_io.h"

namespace natives {

ParsedSpot parseSpot(const SolveConfig& config) {
    ParsedSpot spot;
    spot.board = parseBoard(config.board);
    if (spot.board.size() < 3 || spot.board.size() > 5) {
        throw SolverError("invalid board text: " + config.board + " (3, 4 or 5 cards expected)");
    }
    const CardMask board = maskOf(spot.board);
    const std::string* texts[2] = {&config.oopRange, &config.ipRange};
    static constexpr const char* kNames[2] = {"oop", "ip"};
    for (int p = 0; p < 2; ++p) {
        spot.ranges[p] = parseRange(*texts[p]);
        // Hands that hold a board card go before the emptiness test, so a range made up only of
        // such hands is refused too.
        dropBoardConflicts(spot.ranges[p], board);
        if (!anyWeight(spot.ranges[p])) {
            throw SolverError(std::string("empty range after removing board cards: ") + kNames[p]);
        }
    }
    const TreeConfig& tree = config.tree;
    if (tree.startingPot < 1) throw SolverError("starting pot must be at least 1");
    if (tree.effectiveStack < 1) throw SolverError("effective stack must be at least 1");
    if (config.threads < 1) throw SolverError("thread count must be at least 1");
    if (config.bigBlind < 1) throw SolverError("big blind must be at least 1 chip");
    if (tree.raiseCap < 1) throw SolverError("raise cap must be at least 1");
    // Written as a negation so that NaN is refused as well.
    if (!(tree.allinThreshold > 0)) throw SolverError("all-in threshold must be above 0");
    if (tree.rakeRate < 0 || tree.rakeRate >= 1) throw SolverError("rake rate must be in [0, 1)");
    if (tree.rakeCap < 0) throw SolverError("rake cap must not be negative");
    if (config.maxIterations < 0) throw SolverError("iteration limit must not be negative");
    spot.sizes = parseSizeTable(tree);
    return spot;
}

void buildGame(Game& game, const SolveConfig& config, const ParsedSpot& spot, bool useIsomorphism,
               GameUse use) {
    planGame(game, config, spot, useIsomorphism, use);
    fillGame(game);
}

void planTreeAndHands(Game& game, const ParsedSpot& spot) {
    game.spot = spot;
    game.hands = makePrivateHands(spot.ranges[0], spot.ranges[1], maskOf(spot.board));
    // The last argument is the starting street counted from the flop: 3 board cards give 0, 4 give
    // 1 and 5 give 2.
    game.tree = buildGameTree(game.config.tree, spot.sizes, static_cast<int>(spot.board.size()) - 3);
}

void planGame(Game& game, const SolveConfig& config, const ParsedSpot& spot, bool useIsomorphism,
              GameUse use) {
    game.config = config;
    // Needs game.config from the line above; the contexts and river tables below in turn need the
    // hands made here.
    planTreeAndHands(game, spot);
    game.contexts = makeBoardContexts(spot.board, spot.ranges[0], spot.ranges[1], game.hands, useIsomorphism);
    game.riverBoards = rankRiverBoards(game.contexts, game.hands);
    // Number of hands each player has on every river board, in the order of riverBoards; the
    // layout sizes river arrays by these counts instead of the full hand lists.
    std::array<std::vector<int>, 2> riverHands;
    for (const RiverBoardHands& b : game.riverBoards) {
        for (int p = 0; p < 2; ++p) riverHands[p].push_back(static_cast<int>(b.sorted[p].size()));
    }
    game.use = use;
    const bool everyAction = use == GameUse::Load || use == GameUse::SolveEveryAction;
    game.layout = makeStorageLayout(game.tree, game.contexts, game.hands, riverHands, !everyAction);
    const auto solveBytes = [&](const StorageLayout& layout) {
        game.solveStorageBytes = {StrategyStorage::bytesFor(layout, StorageMode::Float32),
                                  StrategyStorage::bytesFor(layout, StorageMode::Compressed)};
    };
    // A loaded game's own layout keeps every action, so a second layout without the derived ones
    // is made just to be measured. runoutBudget takes its share from these bytes, and measuring
    // the larger layout would give a loaded game another budget than its solve had.
    if (use == GameUse::Load) {
        solveBytes(makeStorageLayout(game.tree, game.contexts, game.hands, riverHands, true));
    } else {
        solveBytes(game.layout);
    }
    // An explicit choice of storage is left as it is. The second test looks at the compressed
    // size, not the float32 one, and wins over the first: compact storage is taken when even
    // compressed storage would exceed its limit.
    if (game.config.storage == StorageMode::Automatic) {
        const bool large = game.solveStorageBytes[0] > kCompressedStorageAboveBytes;
        const bool huge = game.solveStorageBytes[1] > kCompactStorageAboveBytes;
        game.config.storage = huge ? StorageMode::Compact : large ? StorageMode::Compressed : StorageMode::Float32;
    }
}

// Automatic counts as not compressed, so the answer means something only once planGame has settled
// the mode.
bool compressedStorage(const Game& game) {
    return game.config.storage == StorageMode::Compressed || game.config.storage == StorageMode::Compact;
}

namespace {

// Marks the streets before the river on which some line ends in a showdown, which happens when the
// players are all-in with cards to come. Only those streets need all-in tables.
std::vector<bool> allinStreets(const GameTree& tree) {
    std::vector<bool> streets(kRiver, false);
    for (const TreeNode& node : tree.nodes) {
        if (node.kind == NodeKind::Showdown && node.street < kRiver) streets[node.street] = true;
    }
    return streets;
}

// The all-in tables may add at most a quarter to the storage (and 64 MB to small spots).
std::size_t runoutBudget(const Game& game, bool compressed) {
    // The larger of 64 MiB and a quarter of the solve's storage: 100 MiB of storage allows 64 MiB
    // of tables, 400 MiB allows 100 MiB. Compact storage uses the compressed figure too.
    return std::max<std::size_t>(std::size_t{64} << 20, game.solveStorageBytes[compressed ? 1 : 0] / 4);
}

// Must add up the same parts, with the same budget, as fillGame allocates, or the estimate drifts
// from the real use. For a loaded solution the mode changes only the budget, since the saved
// levels have one size.
std::uint64_t needWith(const Game& game, GameUse use, StorageMode mode) {
    // A loaded solution holds only the cumulative strategies, in the file's levels.
    const bool compressed = mode != StorageMode::Float32;
    const std::uint64_t storage = use == GameUse::Load ? StrategyStorage::savedLevelsBytesFor(game.layout)
                                                       : StrategyStorage::bytesFor(game.layout, mode);
    std::uint64_t total = storage + runoutEquityBytes(game.contexts, game.hands, allinStreets(game.tree),
                                                      runoutBudget(game, compressed));
    if (use == GameUse::SolveAndWrite) {
        // The encoder streams the compressed strategies into the file: its compressor and buffers.
        total += solutionWriteBytes(game);
    }
    return total;
}

}  // namespace

// The first total uses the configured mode, so the game has to be planned already. The other two
// show what switching the storage would cost with the same layout.
MemoryNeed memoryNeed(const Game& game, GameUse use) {
    return MemoryNeed{needWith(game, use, game.config.storage), needWith(game, use, StorageMode::Compressed),
                      needWith(game, use, StorageMode::Compact)};
}

// Expects a game from planGame: the layout, the settled storage mode, the river boards and
// solveStorageBytes are all read here.
void fillGame(Game& game) {
    const bool compressed = compressedStorage(game);
    game.storage = game.use == GameUse::Load ? StrategyStorage::savedLevels(game.layout)
                                             : StrategyStorage(game.layout, game.config.storage);
    game.runoutEquity = makeRunoutEquities(game.contexts, game.hands, game.riverBoards,
                                           allinStreets(game.tree), runoutBudget(game, compressed));
}

// Finds where the numbers of one node on one board context start. Within a segment's instance, the
// actions before the node take one row each, as long as the acting player's stored hands: with 3
// earlier actions of player 0 at 100 hands and 2 of player 1 at 80, the node starts 460 numbers
// into the instance.
NodeSlot Game::slot(int node, int context) const {
    const TreeNode& n = tree.nodes[node];
    const int street = tree.segments[n.segment].street;
    const int instance = contexts.contexts[context].indexInStreet;
    const std::int64_t hands[2] = {layout.storedHands(street, 0, instance),
                                   layout.storedHands(street, 1, instance)};
    const auto offset = [&](const ArrayLayout& array) {
        const std::array<std::int64_t, 2>& before = array.actionsBefore[node];
        return layout.instanceOffset(array, n.segment, street, instance) + before[0] * hands[0] +
               before[1] * hands[1];
    };
    // Regrets and cumulative sums have separate offsets because their layouts may leave out
    // different actions. The middle value numbers node instances: with 4 decision nodes in the
    // segment, instance 2 and index 3 give the segment's base plus 11.
    return NodeSlot{offset(layout.regrets),
                    layout.segmentNodeBase[n.segment] +
                        static_cast<std::int64_t>(instance) *
                            static_cast<std::int64_t>(tree.segments[n.segment].decisionNodes.size()) +
                        n.indexInSegment,
                    offset(layout.cumulative)};
}

int Game::storedHands(int player, int context) const {
    const BoardContext& c = contexts.contexts[context];
    return layout.storedHands(c.street, player, c.indexInStreet);
}

// An estimate from element counts, without spare vector capacity. The strategy storage is not
// included, while the all-in tables are, so the result grows after fillGame.
std::size_t Game::treeBytes() const {
    std::size_t bytes = tree.nodes.size() * sizeof(TreeNode) + tree.actions.size() * sizeof(TreeAction) +
                        2 * layout.regrets.actionsBefore.size() * sizeof(layout.regrets.actionsBefore[0]) +
                        4 * layout.derivedAction.size() * sizeof(int);
    for (const BoardContext& c : contexts.contexts) {
        bytes += sizeof(BoardContext) + c.runoutBoards.size() * sizeof(int) +
                 c.outcomes.size() * sizeof(CanonicalOutcome) + c.images.size() * sizeof(IsomorphicOutcome);
    }
    for (const RiverBoardHands& b : riverBoards) {
        for (int p = 0; p < 2; ++p) {
            bytes += b.sorted[p].size() * (sizeof(ShowdownEntry) + 7 * sizeof(std::uint16_t)) +
                     b.blocked[p].size() * sizeof(std::uint16_t);
        }
    }
    for (const RunoutEquity& table : runoutEquity) bytes += table.bytes();
    return bytes;
}

// A cap of 0 means no rake, not an unlimited one. At a rate of 0.05 and a cap of 3, a matched pot
// of 100 pays 3 and one of 40 pays 2.
double Game::rake(int matchedPot) const {
    const TreeConfig& t = config.tree;
    if (t.rakeRate <= 0 || t.rakeCap <= 0) return 0;
    return std::min(t.rakeRate * matchedPot, t.rakeCap);
}

// At a Fold node, node.player is the one who folded. Rake is taken only from the matched part:
// with a starting pot of 10, 20 put in by the winner and 5 by the folder, the pot is 35 but 20 is
// raked. At 5 percent the winner gets 35 - 1 - 20 = 14 and the folder -5.
double Game::foldPayoff(const TreeNode& node, int player) const {
    const int folder = node.player;
    const int pot = config.tree.startingPot + node.committed[0] + node.committed[1];
    const int matched = config.tree.startingPot + 2 * std::min(node.committed[0], node.committed[1]);
    const double received = player == folder ? 0.0 : pot - rake(matched);
    return received - node.committed[player];
}

// The three results are win, loss and tie. With a starting pot of 10, 20 from each player and a
// rake of 2, they are 28, -20 and 4.
ShowdownPayoff Game::showdownPayoff(const TreeNode& node, int player) const {
    const int pot = config.tree.startingPot + node.committed[0] + node.committed[1];
    const double net = pot - rake(pot);
    const double paid = node.committed[player];
    return ShowdownPayoff{net - paid, -paid, net / 2 - paid};
}

void runoutShowdownValues(const Game& game, int context, int player, const ShowdownJob* jobs, int count) {
    const BoardContext& c = game.contexts.contexts[context];
    // Contexts without a table, such as river boards, fall through to the sum over their runout
    // boards.
    if (!game.runoutEquity.empty() && !game.runoutEquity[context].empty()) {
        runoutShowdownValues(game.runoutEquity[context], game.hands, c.board, player, jobs, count);
        return;
    }
    const int n = game.handCount(player);
    const int missing = 5 - static_cast<int>(c.cards.size());
    const double divisor = BoardContexts::dealWeightDivisor(static_cast<int>(c.cards.size()));
    // Weight of one final board. With two cards to come and a divisor d there are d * (d - 1) / 2
    // unordered pairs, hence the 2 on top: a d of 45 would give 990 pairs, each weighing 1/990.
    const double scale = missing == 0 ? 1.0 : missing == 1 ? 1.0 / divisor : 2.0 / (divisor * (divisor - 1));
    for (int t = 0; t < count; ++t) {
        // Cleared first because each runout board adds its share to what is already there. Every
        // output needs room for the player's full hand list.
        std::fill(jobs[t].out, jobs[t].out + n, 0.0f);
        for (int board : c.runoutBoards) {
            addShowdownValues(game.riverBoards[board], game.hands, player, jobs[t].oppReach, jobs[t].payoff,
                              scale, jobs[t].out);
        }
    }
}

namespace {

void runoutValues(const Game& game, int context, int player, const float* oppReach,
                  const ShowdownPayoff& payoff, float* out) {
    const ShowdownJob job{oppReach, payoff, out};
    runoutShowdownValues(game, context, player, &job, 1);
}

}  // namespace

void showdownValues(const Game& game, const TreeNode& node, int context, int player, const float* oppReach,
                    float* out) {
    runoutValues(game, context, player, oppReach, game.showdownPayoff(node, player), out);
}

void equityValues(const Game& game, int context, int player, const float* oppReach, float* out) {
    // A payoff of 1 for a win, 0 for a loss and half for a tie turns the chip computation into a
    // count of wins, without pot or rake.
    runoutValues(game, context, player, oppReach, ShowdownPayoff{1.0, 0.0, 0.5}, out);
}

void terminalValues(const Game& game, const TreeNode& node, int context, int player, const float* oppReach,
                    float* out) {
    // Any kind other than Fold is taken for a showdown, so callers must pass terminal nodes only.
    if (node.kind == NodeKind::Fold) {
        foldValues(game.hands, player, oppReach, game.foldPayoff(node, player), out);
    } else {
        showdownValues(game, node, context, player, oppReach, out);
    }
}

void normalizePositive(const float* values, int actions, int hands, float* out) {
    const auto stride = static_cast<std::size_t>(hands);
    // Handles W neighbouring hands at once: their shares are prepared from all actions first, then
    // applied to each action's row.
    const auto normalize = [&]<int W>(int h) {
        using H = Hands<W>;
        const typename H::Shares shares = H::shares(values, actions, stride, h);
        for (int a = 0; a < actions; ++a) H::store(out + a * stride + h, shares.of(values + a * stride, h));
    };
    int h = 0;
    // Eight hands at a time, then the rest singly: 19 hands take blocks at 0 and 8 and single
    // steps at 16, 17 and 18.
    for (; h + 8 <= hands; h += 8) normalize.template operator()<8>(h);
    for (; h < hands; ++h) normalize.template operator()<1>(h);
}

// Requires hands to be positive and to divide width, since whole blocks are copied: 3 hands and a
// width of 9 write copies at 3 and 6.
void repeatHandBlock(float* values, int hands, int width) {
    for (int copy = hands; copy < width; copy += hands) std::copy(values, values + hands, values + copy);
}

// An empty vector counts as zero and a NaN does not, in the blocks as well as in the remainder. A
// count of 40 is two blocks and 8 single tests.
bool allZero(const float* values, int count) {
    // Blocks of 16 without a branch inside vectorize; most vectors that are not zero end in the first.
    constexpr int kBlock = 16;
    int i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        std::uint32_t bits = 0;  // sign bits dropped: -0 is zero too
        for (int k = 0; k < kBlock; ++k) bits |= std::bit_cast<std::uint32_t>(values[i + k]) & 0x7fffffffu;
        if (bits != 0) return false;
    }
    for (; i < count; ++i) {
        if (values[i] != 0.0f) return false;
    }
    return true;
}

}  // namespace natives
