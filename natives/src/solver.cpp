#include "natives/solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "best_response.h"
#include "check_schedule.h"
#include "dcfr.h"
#include "game.h"
#include "memory_budget.h"
#include "node_locks.h"
#include "node_result.h"
#include "parallel.h"
#include "solution_io.h"
#include "tree_position.h"

namespace natives {

namespace {

bool solutionFileExists(const SolveConfig& config) {
    std::error_code error;
    return !config.destPath.empty() && std::filesystem::is_regular_file(config.destPath, error);
}

int checkedThreads(int threads) {
    if (threads < 1) throw SolverError("thread count must be at least 1");
    return threads;
}

// Plans the game, but refuses one whose storage needs more memory than the machine has available.
// Automatic storage that would not fit takes the next smaller storage, 16-bit and then compact (and is
// refused with the figure of the last when that does not fit either). fillGame allocates the storage.
void planWithinMemory(Game& game, const SolveConfig& config, const ParsedSpot& spot, GameUse use) {
    planGame(game, config, spot, true, use);
    const MemoryNeed need = memoryNeed(game, use);
    const std::optional<std::uint64_t> available = availableMemoryBytes();
    std::uint64_t needed = need.total;
    if (config.storage == StorageMode::Automatic && available) {
        if (needed > *available && game.config.storage == StorageMode::Float32) {
            game.config.storage = StorageMode::Compressed;
            needed = need.withCompressed;
        }
        if (needed > *available && game.config.storage == StorageMode::Compressed) {
            game.config.storage = StorageMode::Compact;
            needed = need.withCompact;
        }
    }
    checkMemoryFits(needed, need.withCompressed, compressedStorage(game), available);
}

// Allocates the storage of a game planned for loading and sets the strategies of the solution file.
void takeInStrategies(Game& game, std::string_view bytes, const std::string& path) {
    SolutionLevelsReader reader(bytes, path);
    fillGame(game);
    applySolution(game, reader, path);
}

void buildWithinMemory(Game& game, const SolveConfig& config, const ParsedSpot& spot, GameUse use) {
    planWithinMemory(game, config, spot, use);
    fillGame(game);
}

}  // namespace

struct Solver::Impl {
    // With an existing solution file the stored configuration counts, so the given spot is not checked.
    explicit Impl(SolveConfig c)
        : config(std::move(c)),
          spot(solutionFileExists(config) ? std::nullopt : std::optional<ParsedSpot>(parseSpot(config))),
          arena(checkedThreads(config.threads)) {}

    SolveConfig config;
    std::optional<ParsedSpot> spot;
    ThreadLimit arena;
    std::unique_ptr<Game> game;
    TreePosition position;
    bool loaded = false;
    int iterations = 0;
    double lastExploitability = -1;
    double initialExploitability = -1;
    // Of the last run; read from any thread.
    mutable std::mutex unsavedMutex;
    std::string unsavedReason;
    std::atomic<bool> cancelRequested{false};
    int pendingTraversal = 0;  // the traversal of iteration `iterations + 1` that a cancel left to run
    std::atomic<double> progressValue{0.0};
    // The status figures other threads read while a run executes.
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> running{false};
    std::atomic<int> doneIterations{0};
    std::atomic<double> checkedExploitability{kUnknownExploitability};
    std::atomic<std::int64_t> runStartNanos{0};
    std::atomic<double> lastRunSeconds{0.0};
    // The results last computed and the line of the position they are of: the page asks for a node's
    // results several times, and each is a walk of the tree below it.
    std::optional<NodeResult> lastResult;
    std::vector<int> lastResultLine;
    // A loaded solution file with saved figures: the game is planned and the figures of the first nodes
    // are at hand; the strategies (the file's bytes until then) go into the game when a position without
    // saved figures or a measure of the whole game needs them.
    SavedFigures savedFigures;
    std::optional<MappedSolutionFile> pendingSolution;

    void requireStrategies() {
        if (!pendingSolution) return;
        Game& g = requireGame();
        arena.execute([&] { takeInStrategies(g, pendingSolution->bytes(), config.destPath); });
        pendingSolution.reset();
    }

    Game& requireGame() {
        if (!game) throw SolverError("solver is not built");
        return *game;
    }
    const Game& requireGame() const {
        if (!game) throw SolverError("solver is not built");
        return *game;
    }

    void raiseProgress(double value) {
        value = std::clamp(value, 0.0, 1.0);
        double current = progressValue.load();
        while (value > current && !progressValue.compare_exchange_weak(current, value)) {
        }
    }

    // The share of the run done at the current iteration with an exploitability of `value`.
    double progressAt(double value) const {
        double fraction =
            config.maxIterations > 0 ? static_cast<double>(iterations) / config.maxIterations : 0.0;
        const double target = config.targetExploitability;
        if (value <= target) {
            fraction = 1.0;
        } else if (target > 0 && initialExploitability > target && value < initialExploitability) {
            fraction = std::max(
                fraction, std::log(initialExploitability / value) / std::log(initialExploitability / target));
        }
        return fraction;
    }

    void noteExploitability(double value) {
        lastExploitability = value;
        checkedExploitability.store(value);
        if (initialExploitability < 0) initialExploitability = value;
        raiseProgress(progressAt(value));
    }

    // Between checks, the exploitability the check schedule's line expects; only a check can finish.
    void noteExpectedExploitability(double value) {
        if (value > config.targetExploitability) raiseProgress(progressAt(value));
    }

    RunResult solve(const ProgressFn& onCheck);

    // Takes a new set of locks: checks them against the game (throwing, with nothing changed, when one does
    // not fit), makes the locked hands play their mix, and forgets what was measured of the game before.
    void replaceLocks(std::vector<NodeLock> next) {
        Game& g = requireGame();
        if (next == config.locks) return;
        if (loaded)
            throw SolverError(
                "a solution loaded from its file takes no new locks: solve the spot to lock it");
        if (running.load()) throw SolverError("locks cannot change while the solver runs");
        LockTable table = compileLocks(g, next);
        g.locks = std::move(table);
        g.config.locks = next;
        config.locks = std::move(next);
        imposeLockedRegrets(g);
        lastResult.reset();
        lastExploitability = -1;
        initialExploitability = -1;
        checkedExploitability.store(kUnknownExploitability);
        progressValue.store(0.0);
    }
};

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

RunResult Solver::Impl::solve(const ProgressFn& onCheck) {
    Game& g = requireGame();
    const auto start = Clock::now();
    DcfrTrainer trainer(g, cancelRequested, DcfrParams::forStorage(g.storage.compressed()));
    RunResult result;

    double iterationSeconds = 0;  // mean time of one iteration
    double checkSeconds = 0;      // time of the last check
    double checkTotal = 0;
    int nextCheck = iterations + 1;
    std::vector<std::pair<int, double>> history;  // (iteration, exploitability)

    auto check = [&]() {
        const auto t0 = Clock::now();
        const ExploitabilityReport report = measureExploitability(g, &cancelRequested);
        checkSeconds = secondsSince(t0);
        checkTotal += checkSeconds;
        if (cancelRequested.load()) return false;
        noteExploitability(report.exploitability);
        history.emplace_back(iterations, report.exploitability);
        if (onCheck) onCheck(ProgressPoint{iterations, report.exploitability, secondsSince(start)});
        return true;
    };

    auto scheduleNext = [&]() {
        const CheckTiming timing{iterationSeconds, checkSeconds, checkTotal, secondsSince(start)};
        nextCheck = iterations + iterationsToNextCheck(history, config.targetExploitability, timing);
    };

    bool stopped = false;
    if (config.maxIterations <= iterations) {
        check();
        result.reason = StopReason::IterationLimit;
        stopped = true;
    }
    double trainingSeconds = 0;
    int trainedIterations = 0;
    while (!stopped) {
        if (cancelRequested.load()) {
            result.reason = StopReason::Cancelled;
            break;
        }
        const auto t0 = Clock::now();
        pendingTraversal = trainer.iterate(iterations + 1, pendingTraversal);
        if (pendingTraversal < 2) {  // cancelled between the traversals: the next run finishes the iteration
            result.reason = StopReason::Cancelled;
            break;
        }
        pendingTraversal = 0;
        ++iterations;
        doneIterations.store(iterations);
        trainingSeconds += secondsSince(t0);
        ++trainedIterations;
        iterationSeconds = trainingSeconds / trainedIterations;
        const bool atLimit = iterations >= config.maxIterations;
        if (iterations >= nextCheck || atLimit) {
            if (!check()) {
                result.reason = StopReason::Cancelled;
                break;
            }
            if (lastExploitability <= config.targetExploitability) {
                result.reason = StopReason::Target;
                break;
            }
            if (atLimit) {
                result.reason = StopReason::IterationLimit;
                break;
            }
            scheduleNext();
        } else {
            noteExpectedExploitability(expectedExploitability(history, iterations));
        }
    }
    result.iterations = iterations;
    result.exploitability = lastExploitability < 0 ? kUnknownExploitability : lastExploitability;
    result.seconds = secondsSince(start);
    return result;
}

namespace {

// A game holds tens of megabytes of tree and scratch memory in blocks of every size. glibc raises its mmap
// threshold each time a large mapped block is freed, so from the second game on those blocks came from the
// heap arenas, between the program's long-lived blocks, and their holes stayed resident once the game went:
// one solve after another, a long session grew. A fixed threshold keeps every large block in a mapping of
// its own, which goes back to the system with the block.
void keepLargeBlocksOutOfTheHeap() {
#ifdef __GLIBC__
    static const bool fixed = [] { return mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1; }();
    (void)fixed;
#endif
}

}  // namespace

Solver::Solver(SolveConfig config) {
    keepLargeBlocksOutOfTheHeap();
    impl_ = std::make_unique<Impl>(std::move(config));
}

Solver::~Solver() {
    impl_.reset();
#ifdef __GLIBC__
    // The small blocks of a game leave free pages in the arenas (one per worker thread); they go back too.
    malloc_trim(0);
#endif
}

const SolveConfig& Solver::config() const {
    return impl_->config;
}

void Solver::build() {
    Impl& s = *impl_;
    if (s.game) return;
    auto game = std::make_unique<Game>();
    if (solutionFileExists(s.config)) {
        MappedSolutionFile file(s.config.destPath);
        const std::string_view bytes = file.bytes();
        LoadedSolution solution = loadedSolutionOf(decodeSolutionHead(bytes, s.config.destPath),
                                                   s.config.destPath, s.config.threads);
        s.arena.execute(
            [&] { planWithinMemory(*game, solution.config, parseSpot(solution.config), GameUse::Load); });
        if (!solution.data.figures.empty()) {
            checkSolutionShape(*game, solution.data, s.config.destPath);
            s.savedFigures = decodeSavedFigures(*game, solution.data.figures, s.config.destPath);
            s.pendingSolution.emplace(std::move(file));
        } else {
            s.arena.execute([&] { takeInStrategies(*game, bytes, s.config.destPath); });
        }
        s.config = game->config;
        s.loaded = true;
        s.iterations = solution.iterations;
        s.lastExploitability = solution.exploitability;
        s.doneIterations.store(solution.iterations);
        s.checkedExploitability.store(solution.exploitability);
    } else {
        if (!s.spot) s.spot = parseSpot(s.config);  // the file named at construction has gone
        const GameUse use = s.config.destPath.empty() ? GameUse::Solve : GameUse::SolveAndWrite;
        s.arena.execute([&] { buildWithinMemory(*game, s.config, *s.spot, use); });
        s.config.storage = game->config.storage;  // automatic storage settled by the game's size
    }
    // A loaded game reads its locks from the file's configuration: its strategies play them exactly.
    game->locks = compileLocks(*game, game->config.locks);
    if (!s.loaded) imposeLockedRegrets(*game);
    s.game = std::move(game);
    s.position.reset();
}

bool Solver::built() const {
    return impl_->game != nullptr;
}

RunResult Solver::run(const ProgressFn& onCheck) {
    Impl& s = *impl_;
    if (!s.game) build();
    RunResult result;
    if (s.loaded) {
        result.reason = StopReason::Loaded;
        result.iterations = s.iterations;
        result.exploitability = s.lastExploitability;
        s.raiseProgress(1.0);
        s.cancelRequested.store(false);
        return result;
    }
    const auto started = std::chrono::steady_clock::now();
    s.runStartNanos.store(
        std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count());
    s.running.store(true);
    s.lastResult.reset();  // the strategies change
    s.arena.execute([&] { result = s.solve(onCheck); });
    if (result.reason == StopReason::Cancelled && s.stopRequested.load()) {
        // A stop keeps the strategy reached: measure it, unless a cancel comes during the measure.
        s.cancelRequested.store(false);
        s.arena.execute([&] {
            const ExploitabilityReport report = measureExploitability(*s.game, &s.cancelRequested);
            if (!s.cancelRequested.load()) {
                s.noteExploitability(report.exploitability);
                result.exploitability = report.exploitability;
            }
        });
    }
    s.lastRunSeconds.store(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    s.running.store(false);
    s.stopRequested.store(false);
    const bool finished = result.reason == StopReason::Target || result.reason == StopReason::IterationLimit;
    {
        const std::lock_guard lock(s.unsavedMutex);
        s.unsavedReason.clear();
    }
    if (finished && !s.config.destPath.empty()) {
        try {
            s.arena.execute(
                [&] { saveSolution(*s.game, s.config.destPath, result.exploitability, s.iterations); });
        } catch (const SolverError& e) {
            // The solve itself is complete: its strategies stay for the caller to walk.
            {
                const std::lock_guard lock(s.unsavedMutex);
                s.unsavedReason = e.what();
            }
            s.raiseProgress(1.0);
            s.cancelRequested.store(false);
            throw;
        }
    }
    s.raiseProgress(1.0);
    s.cancelRequested.store(false);
    return result;
}

std::string Solver::unsavedReason() const {
    const std::lock_guard lock(impl_->unsavedMutex);
    return impl_->unsavedReason;
}

void Solver::setDestPath(std::string path) {
    Impl& s = *impl_;
    if (s.running.load()) throw SolverError("the solution file cannot change while the solver runs");
    if (s.loaded) throw SolverError("a solution loaded from its file keeps its file");
    s.config.destPath = std::move(path);
    if (s.game) s.game->config.destPath = s.config.destPath;
}

void Solver::cancel() {
    impl_->cancelRequested.store(true);
}

void Solver::stop() {
    impl_->stopRequested.store(true);
    impl_->cancelRequested.store(true);
}

SolveStatus Solver::status() const {
    const Impl& s = *impl_;
    SolveStatus status;
    status.running = s.running.load();
    status.progress = s.progressValue.load();
    status.iterations = s.doneIterations.load();
    status.exploitability = s.checkedExploitability.load();
    if (status.running) {
        const auto started =
            std::chrono::steady_clock::time_point(std::chrono::nanoseconds(s.runStartNanos.load()));
        status.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    } else {
        status.seconds = s.lastRunSeconds.load();
    }
    return status;
}

double Solver::progress() const {
    return impl_->progressValue.load();
}

double Solver::exploitability() {
    Impl& s = *impl_;
    s.requireStrategies();
    Game& g = s.requireGame();
    double value = 0;
    s.arena.execute([&] { value = measureExploitability(g).exploitability; });
    return value;
}

std::vector<std::string> Solver::currentActions() const {
    const Game& g = impl_->requireGame();
    return nodeActionTexts(g.tree, g.tree.nodes[impl_->position.node]);
}

std::string Solver::currentPlayer() const {
    const Game& g = impl_->requireGame();
    return playerText(g.tree.nodes[impl_->position.node]);
}

std::vector<std::string> Solver::privateHands(int player) const {
    if (player != 0 && player != 1)
        throw SolverError("player must be 0 (oop) or 1 (ip): " + std::to_string(player));
    const Game& g = impl_->requireGame();
    std::vector<std::string> out;
    for (int h : visibleHands(g, impl_->position, player))
        out.push_back(handToString(g.hands.players[player].hands[h]));
    return out;
}

bool Solver::playAction(int index) {
    natives::playAction(impl_->requireGame(), impl_->position, index);
    return true;
}

bool Solver::dealCard(std::string_view card) {
    const Game& g = impl_->requireGame();
    const Card c = parseCard(card);
    for (Card dealt : impl_->position.dealt) {
        if (dealt == c) throw SolverError("card is already dealt: " + cardToString(c));
    }
    if (maskOf(g.spot.board) & cardBit(c))
        throw SolverError("card is already on the board: " + cardToString(c));
    natives::dealCard(g, impl_->position, c);
    return true;
}

void Solver::moveToRoot() {
    impl_->position.reset();
}

void Solver::applyHistory(const std::vector<int>& steps) {
    const Game& g = impl_->requireGame();
    TreePosition position;
    for (int step : steps) {
        const TreeNode& node = g.tree.nodes[position.node];
        if (node.kind == NodeKind::Chance) {
            if (step < 0 || step >= kCardCount)
                throw SolverError("invalid card index: " + std::to_string(step));
            const Card c = static_cast<Card>(step);
            if ((maskOf(g.spot.board) | maskOf(position.dealt)) & cardBit(c)) {
                throw SolverError("card is already on the board: " + cardToString(c));
            }
            natives::dealCard(g, position, c);
        } else {
            natives::playAction(g, position, step);
        }
    }
    impl_->position = std::move(position);
}

int Solver::cardIndex(std::string_view card) {
    return parseCard(card);
}

std::array<int, 2> Solver::totalBetAmount() const {
    const Game& g = impl_->requireGame();
    return g.tree.nodes[impl_->position.node].committed;
}

NodeResult Solver::result() {
    Impl& s = *impl_;
    const Game& g = s.requireGame();
    const std::vector<int> line = positionLine(s.position);
    if (!s.lastResult || s.lastResultLine != line) {
        s.lastResult.reset();
        const auto saved =
            s.position.dealt.empty() ? s.savedFigures.find(s.position.node) : s.savedFigures.end();
        if (saved != s.savedFigures.end()) {
            s.lastResult = nodeResultFromFigures(g, s.position, saved->second);
        } else {
            s.requireStrategies();
            s.arena.execute([&] { s.lastResult = computeNodeResult(g, s.position); });
        }
        s.lastResultLine = line;
    }
    return *s.lastResult;
}

void Solver::setLock(const NodeLock& lock) {
    std::vector<NodeLock> next = impl_->config.locks;
    const auto same =
        std::find_if(next.begin(), next.end(), [&](const NodeLock& l) { return l.line == lock.line; });
    if (same != next.end()) {
        *same = lock;
    } else {
        next.push_back(lock);
    }
    impl_->replaceLocks(std::move(next));
}

bool Solver::clearLock(const std::vector<int>& line) {
    std::vector<NodeLock> next = impl_->config.locks;
    const auto same =
        std::find_if(next.begin(), next.end(), [&](const NodeLock& l) { return l.line == line; });
    if (same == next.end()) {
        impl_->requireGame();
        return false;
    }
    next.erase(same);
    impl_->replaceLocks(std::move(next));
    return true;
}

void Solver::clearLocks() {
    impl_->replaceLocks({});
}

const std::vector<NodeLock>& Solver::locks() const {
    return impl_->config.locks;
}

int Solver::playerAt(const std::vector<int>& line) const {
    const Game& g = impl_->requireGame();
    return g.tree.nodes[lockedTreeNode(g, line)].player;
}

std::vector<std::string> Solver::rangeHands(int player) const {
    if (player != 0 && player != 1)
        throw SolverError("player must be 0 (oop) or 1 (ip): " + std::to_string(player));
    const Game& g = impl_->requireGame();
    std::vector<std::string> out;
    for (const Hand& hand : g.hands.players[player].hands) out.push_back(handToString(hand));
    return out;
}

MemoryStats Solver::memory() const {
    MemoryStats stats;
    if (!impl_->game) return stats;
    const Game& g = *impl_->game;
    stats.treeBytes = g.treeBytes();
    stats.storageBytes = g.storage.bytes();
    stats.decisionNodes = static_cast<std::size_t>(g.layout.nodeInstances);
    return stats;
}

}  // namespace natives
