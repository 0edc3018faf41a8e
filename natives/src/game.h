// Everything the solver builds for one spot: the public tree, both players'
// hands, the board contexts with their isomorphisms, the river strength
// tables and the strategy storage.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "board_contexts.h"
#include "game_tree.h"
#include "hands.h"
#include "natives/range.h"
#include "natives/solver.h"
#include "node_locks.h"
#include "runout_equity.h"
#include "showdown.h"
#include "strategy_storage.h"

namespace natives {

// Iteration t's weight in the average strategy after T iterations is (t / T)^kAverageWeightExponent
// (Discounted CFR's gamma). A node instance keeps its cumulative strategy in the weights of the iteration
// that last updated it (StrategyStorage::cumulativeStamp).
inline constexpr double kAverageWeightExponent = 5.0;

// The parsed and checked configuration.
struct ParsedSpot {
    std::vector<Card> board;
    RangeWeights ranges[2];
    SizeTable sizes;
};

// Throws SolverError naming the problem for any bad input.
ParsedSpot parseSpot(const SolveConfig& config);

// What a game is built for: a solve writes both arrays of the storage, a loaded solution only the
// cumulative strategies. A solve that ends by writing its solution file needs room for the file's
// encoding as well. A solve of every action stores the sums of the derived actions too (to compare the
// two ways).
enum class GameUse { Solve, SolveAndWrite, SolveEveryAction, Load };

struct Game {
    SolveConfig config;
    GameUse use = GameUse::Solve;
    ParsedSpot spot;
    GameTree tree;
    PrivateHands hands;
    BoardContexts contexts;
    std::vector<RiverBoardHands> riverBoards;
    std::vector<RunoutEquity> runoutEquity;  // per context before the river, for all-in showdowns
    StorageLayout layout;
    StrategyStorage storage;
    // What the storage of a solve of this spot takes, float32 and compressed: the all-in tables take a
    // share of it, the same for a loaded solution as for the solve that wrote it, so that both evaluate
    // alike.
    std::array<std::size_t, 2> solveStorageBytes{};
    // The node locks of config.locks resolved against this game (node_locks.h).
    LockTable locks;

    int handCount(int player) const { return hands.players[player].size(); }
    NodeSlot slot(int node, int context) const;
    // Hands of `player` whose numbers a node instance on `context` stores: on a river board the entries of
    // RiverBoardHands::sorted (in that order), elsewhere the whole hand list.
    int storedHands(int player, int context) const;
    std::size_t treeBytes() const;

    double rake(int matchedPot) const;
    // Chips `player` ends the hand with minus what they put in since the start of the game.
    double foldPayoff(const TreeNode& node, int player) const;
    ShowdownPayoff showdownPayoff(const TreeNode& node, int player) const;
};

// Builds everything; planGame followed by fillGame.
void buildGame(Game& game, const SolveConfig& config, const ParsedSpot& spot, bool useIsomorphism,
               GameUse use = GameUse::Solve);

// The public tree and both players' hand lists of a spot, into a game whose configuration is set: all that
// the results of a position need once its figures are at hand (nodeResultFromFigures).
void planTreeAndHands(Game& game, const ParsedSpot& spot);

// Builds the tree, hands, boards and storage layout: everything but the strategy storage and the all-in
// tables, whose size is known from here on. A solve leaves out the derived actions' cumulative strategies
// (StorageLayout::derivedAction); a loaded solution keeps every action, since the rounded averages of a
// solution file give no exact difference, in the file's own levels (StrategyStorage::savedLevels). Automatic
// storage is settled here by the size of the float32 storage (kCompressedStorageAboveBytes): the planned
// game's configuration names the storage it uses.
void planGame(Game& game, const SolveConfig& config, const ParsedSpot& spot, bool useIsomorphism,
              GameUse use = GameUse::Solve);

// Whether a planned game keeps 16-bit or compact storage.
bool compressedStorage(const Game& game);

// Bytes that the strategy storage and the all-in tables of a planned game take once they are filled.
struct MemoryNeed {
    std::uint64_t total = 0;
    std::uint64_t withCompressed = 0;  // the total with compressed storage
    std::uint64_t withCompact = 0;     // the total with compact storage
};
MemoryNeed memoryNeed(const Game& game, GameUse use);

// Allocates the strategy storage and builds the all-in tables of a planned game.
void fillGame(Game& game);

// Showdown values of a Showdown node on a context, averaged over the runouts
// still to come (a single board on the river).
void showdownValues(const Game& game, const TreeNode& node, int context, int player, const float* oppReach,
                    float* out);

// The values of many showdowns on one context (the payoffs of each averaged over the runouts still to
// come), one per job; they share the pass over the context's all-in table.
void runoutShowdownValues(const Game& game, int context, int player, const ShowdownJob* jobs, int count);

// Showdown wins (ties count half) against the opponent's reach, averaged over
// the runouts still to come; divided by the compatible reach this is the equity.
void equityValues(const Game& game, int context, int player, const float* oppReach, float* out);

// Values at a Fold or Showdown node.
void terminalValues(const Game& game, const TreeNode& node, int context, int player, const float* oppReach,
                    float* out);

// Strategy by regret matching (or average strategy from cumulative sums):
// out[a * n + h] = max(x, 0) / sum over actions, uniform when the sum is 0 (regret_matching.h).
void normalizePositive(const float* values, int actions, int hands, float* out);

bool allZero(const float* values, int count);

// A terminal's values filled into a node of `width` floats: the first `hands` values repeated into
// every following block of `hands`.
void repeatHandBlock(float* values, int hands, int width);

}  // namespace natives
