// Public C++ API of the postflop solver engine.
//
// One Solver is one heads-up postflop game: configure it with a SolveConfig,
// build() the game tree (or load a solved game from the destination file),
// run() Discounted CFR until the target exploitability, the iteration limit or
// cancel(), then walk the tree (playAction / dealCard / moveToRoot /
// applyHistory) and read the results at the current node.
//
// Thread safety: cancel(), progress() and the const memory figures may be
// called from any thread while run() is executing. Every other call on one
// Solver must be serialised by the caller.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "natives/errors.h"

namespace natives {

// Bet and raise sizes of one player on one street, as written by the user:
// comma-separated pot percentages ("33%,66%"); the token "a" means all-in.
struct StreetSizes {
    std::string bet = "";
    std::string raise = "";
};

// Tree rules. See docs/solver.md for how each one shapes the game tree.
struct TreeConfig {
    int startingPot = 0;      // chips (SolveConfig::bigBlind chips make one big blind)
    int effectiveStack = 0;   // chips behind for each player at the flop
    // sizes[street][player]: street 0 flop, 1 turn, 2 river; player 0 OOP, 1 IP.
    std::array<std::array<StreetSizes, 2>, 3> sizes{};
    double allinThreshold = 0.67;  // commit more than this share of the stack -> all-in
    bool addAllin = true;          // offer all-in at every decision with chips behind
    int raiseCap = 4;              // bets + raises per street
    double rakeRate = 0.0;         // fraction of the matched pot taken from the winner
    double rakeCap = 0.0;          // chips; 0 (or rate 0) means no rake
};

// How the regrets and cumulative strategies are stored. Compressed keeps 16-bit values with a per-node
// scale; Compact keeps the regrets in 12 bits and the cumulative strategies as Compressed does. Automatic
// takes 16-bit storage for games whose float32 storage would pass kCompressedStorageAboveBytes, compact
// storage for games whose 16-bit storage would pass kCompactStorageAboveBytes, the next smaller one for a
// game that would not fit into the memory available, and float32 for the rest; after build() the solver's
// configuration names the storage it took.
enum class StorageMode { Automatic, Float32, Compressed, Compact };

// A step of a lock's line that stands for every card that can be dealt at that chance node.
inline constexpr int kEveryCard = -1;

// A fixed strategy for hands of the player to act at one decision node (docs/solver.md, Node locks): the
// solve never changes it, and the other player answers it.
struct NodeLock {
    // The node, by its line from the root as applyHistory takes it: action indices at decisions, card
    // indices (cards.h) at chance nodes, or kEveryCard for every card that can come there.
    std::vector<int> line;
    // The hands locked ("AhKd", higher card first); empty: every hand of the player's range.
    std::vector<std::string> hands;
    // One mix for every locked hand (one frequency per action), or one per hand: action a of locked hand
    // k at a * (number of locked hands) + k. Each hand's frequencies sum to 1.
    std::vector<double> frequencies;

    bool operator==(const NodeLock&) const = default;
};
inline constexpr std::size_t kCompressedStorageAboveBytes = std::size_t{1} << 30;
inline constexpr std::size_t kCompactStorageAboveBytes = std::size_t{1} << 30;

struct SolveConfig {
    std::string board;     // 3, 4 or 5 cards, e.g. "AsKd7h"
    std::string oopRange;  // solver range notation, e.g. "AA,AKs:0.5,AhKh"
    std::string ipRange;
    TreeConfig tree;
    int threads = 1;
    double targetExploitability = 0.003;  // fraction of the starting pot (0.003 = 0.3 %)
    int maxIterations = 1000;
    StorageMode storage = StorageMode::Automatic;
    std::string destPath;  // solution file: loaded if it exists, written after a finished solve
    // Chips in one big blind. The engine plays in chips and never reads it; it travels with the spot (and
    // in every solution file) so that a reader can show the amounts in big blinds.
    int bigBlind = 1;
    // Locked nodes, applied in this order (a later lock of the same hands of a node instance wins).
    std::vector<NodeLock> locks;
};

enum class StopReason { NotRun, Target, IterationLimit, Cancelled, Loaded };

// One exploitability check during run().
struct ProgressPoint {
    int iteration = 0;
    double exploitability = 0;  // fraction of the starting pot
    double seconds = 0;         // since run() started (tree building excluded)
};

// The exploitability of a run that stopped before its first check: no measured value is negative.
inline constexpr double kUnknownExploitability = -1.0;

struct RunResult {
    StopReason reason = StopReason::NotRun;
    int iterations = 0;
    double exploitability = kUnknownExploitability;  // fraction of the starting pot, or unknown
    double seconds = 0;
};

// Results at the current node; per-hand vectors follow privateHands(player).
struct NodeResult {
    std::string player;  // "oop", "ip", "chance" or "terminal"
    int actionCount = 0;
    int handsOfPlayerToAct = 0;    // 0 at chance and terminal nodes
    std::array<int, 2> eqrBase{};  // pot at this node, same for both players
    std::array<std::vector<double>, 2> weights;
    std::array<std::vector<double>, 2> normalizer;
    std::array<std::vector<double>, 2> equity;
    std::array<std::vector<double>, 2> ev;
    std::array<std::vector<double>, 2> eqr;
    // Average strategy of the player to act: action j of hand i at j * hands + i.
    std::vector<double> strategy;
    // EV of each action of the player to act, laid out like strategy.
    std::vector<double> actionEv;
};

// Where a solve stands, readable from any thread while run() executes.
struct SolveStatus {
    double progress = 0;  // as progress()
    int iterations = 0;   // iterations done, over every run of this solver
    double exploitability = kUnknownExploitability;  // of the last check, fraction of the starting pot
    double seconds = 0;   // time spent in the current run, or in the last one once it returned
    bool running = false;
};

struct MemoryStats {
    std::size_t treeBytes = 0;     // nodes, actions, chance tables
    std::size_t storageBytes = 0;  // regrets and cumulative strategies
    std::size_t decisionNodes = 0;
};

class Solver {
  public:
    using ProgressFn = std::function<void(const ProgressPoint&)>;

    // Validates and parses the configuration; throws SolverError on bad input.
    explicit Solver(SolveConfig config);
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    const SolveConfig& config() const;

    // Builds the tree and its storage, or loads the solution file named by
    // destPath when it exists. Afterwards the current node is the root.
    // Throws SolverError, before the storage is allocated, when the storage
    // would need more memory than the machine has available (see
    // docs/solver.md); the solver then stays unbuilt.
    void build();
    bool built() const;

    // Solves until target, iteration limit or cancel. onCheck is called after
    // every exploitability check (from the calling thread). A finished solve
    // (not a cancelled one) writes the solution file when destPath is set.
    // The result's exploitability is that of the last check, or
    // kUnknownExploitability when the run was cancelled before its first.
    // A solution file that cannot be written throws SolverError after the
    // solve; the strategies reached stay in the solver and unsavedReason()
    // gives the writer's message.
    RunResult run(const ProgressFn& onCheck = {});
    // Why the last run's solution file was not written (the writer's message, naming the file and the
    // cause); empty when it was written or no file was due. Any thread once run() has returned.
    std::string unsavedReason() const;
    void cancel();            // any thread; honoured within a fraction of a second
    // Any thread: ends the run like cancel(), after which run() measures the exploitability of the
    // average strategy reached, so that a stopped solve reports how far it got.
    void stop();
    // Where the next finished run writes its solution file; empty: nowhere. A built solver takes a new path
    // between runs, so that a solve continued under new locks does not overwrite the file of the game it
    // started from. Throws SolverError while a run is under way or for a solution loaded from its file.
    void setDestPath(std::string path);
    SolveStatus status() const;  // any thread
    double progress() const;  // any thread; 0..1, never decreases
    double exploitability();  // fresh best-response measure of the average strategy

    // Tree walking.
    std::vector<std::string> currentActions() const;          // "Check:0", ..., or {"chance"} / {"terminal"}
    std::string currentPlayer() const;                        // "oop", "ip", "chance", "terminal"
    std::vector<std::string> privateHands(int player) const;  // "AhKd", higher card first
    bool playAction(int index);
    bool dealCard(std::string_view card);
    void moveToRoot();
    void applyHistory(const std::vector<int>& steps);  // action indices / card indices
    static int cardIndex(std::string_view card);       // fixed index of a card (see cards.h)
    std::array<int, 2> totalBetAmount() const;         // chips each player put in postflop

    NodeResult result();
    MemoryStats memory() const;

    // Node locks on a built solver, between runs; a following run() continues the solve from the
    // strategies reached. Each call checks the lock against the game and throws SolverError, changing
    // nothing, for a line that is not a decision node, an unknown hand, a wrong number of frequencies or
    // frequencies that do not sum to 1. A solution loaded from its file keeps the locks it was solved
    // with and takes no new ones.
    void setLock(const NodeLock& lock);            // replaces a lock of the same line
    bool clearLock(const std::vector<int>& line);  // false when no lock has that line
    void clearLocks();
    const std::vector<NodeLock>& locks() const;
    // The player to act at the node a line leads to (0 OOP, 1 IP); throws SolverError for a line that
    // does not lead to a decision node.
    int playerAt(const std::vector<int>& line) const;
    // A player's whole hand list, the order of privateHands(player) at the root.
    std::vector<std::string> rangeHands(int player) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace natives
