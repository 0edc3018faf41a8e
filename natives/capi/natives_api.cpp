// The exported operations of libnatives: each one takes over its argument records, hands the work to a
// queue and returns; the job posts exactly one reply.
#include "natives/natives_api.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "config_json.h"
#include "first_nodes.h"
#include "game_result.h"
#include "handles.h"
#include "lock_records.h"
#include "natives/bet_sizes.h"
#include "natives/cards.h"
#include "natives/range.h"
#include "reply.h"
#include "wire_records.h"

namespace natives::capi {
namespace {

constexpr const char* kNullSolver = "solver handle is null";
constexpr const char* kNullProgress = "progress handle is null";
constexpr const char* kNotBuilt = "solver is not built";
// Ends in a colon and a space because the argument's name is appended to it.
constexpr const char* kMissingArgument = "argument is missing: ";

// Serves the calls that belong to no solver and the progress and cancel requests, which must be
// answered while a solver's own queue is busy running a solve. Never destroyed, so that it outlives
// every job of every solver.
WorkQueue& controlQueue() {
    static auto* queue = new WorkQueue();
    return *queue;
}

// Serves the reads of solution files that belong to no solver (wire_read_first_nodes): a report reads many
// files at once, so they get queues of their own, one per core, taken in turn; the control queue stays free
// for the progress of a running solve. Never destroyed, like the control queue.
WorkQueue& fileQueue() {
    // hardware_concurrency may return 0 when the count is unknown, and the clamp turns that into
    // one queue. A machine with 16 threads gets 8.
    static const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    static auto* queues = new std::vector<WorkQueue>(count);
    static std::atomic<unsigned> next{0};
    // Relaxed order is enough, since the calls need nothing but different numbers. With 8 queues,
    // calls 0 to 7 take queues 0 to 7 and call 8 takes queue 0 again.
    return (*queues)[next.fetch_add(1, std::memory_order_relaxed) % count];
}

// Runs `body` and posts what it gives (a Value or a whole Reply), or an error reply for what it throws.
template <class Body>
void replyWith(std::int64_t port, Body&& body) {
    Reply reply;
    try {
        // Chosen at compile time by the return type of body. A handle reply comes as a whole Reply
        // because it carries its onUndelivered hook, which wrapping a plain Value would not give
        // it.
        if constexpr (std::is_same_v<decltype(body()), Reply>) {
            reply = body();
        } else {
            reply = Reply::success(body());
        }
    } catch (const std::bad_alloc&) {
        // Must stand before the std::exception handler, which would otherwise catch bad_alloc as
        // well, since it derives from std::exception.
        reply = Reply::error("out of memory");
    } catch (const std::exception& e) {
        reply = Reply::error(e.what());
    } catch (...) {
        reply = Reply::error("unknown failure in the solver library");
    }
    // Outside the try block, so success and failure share this one post and a caught error cannot
    // lead to a second reply.
    post(port, reply);
}

// Reports a failure to queue on the call's own port. The exception must not travel on into the
// extern "C" functions that call this.
void postToQueue(WorkQueue& queue, std::int64_t port, WorkQueue::Job job) {
    try {
        queue.post(std::move(job));
    } catch (...) {
        post(port, Reply::error("cannot queue the call"));
    }
}

// A handle reply: hands the caller the reference held by `object`.
template <class T>
Reply handleReply(Ref<T> object, std::int64_t sizeInBytes) {
    // The count moves from the Ref to the raw pointer without changing, and from here on it
    // belongs to the host.
    T* raw = object.leak();
    // The cast to Shared comes first because sharedOfKind reads a handle back as the address of
    // the Shared base, not of the derived object.
    const auto address =
        static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(static_cast<Shared*>(raw)));
    Reply reply = Reply::success(Value::list({Value::of(address), Value::of(sizeInBytes)}));
    // A reply that reaches no host leaves nobody to drop the handle, so this hook gives the count
    // back.
    reply.onUndelivered = [raw] { raw->release(); };
    return reply;
}

// The size reported both in the build reply and in the solve status, so the two figures are made
// up in the same way.
std::int64_t engineBytes(const Solver& engine) {
    const MemoryStats m = engine.memory();
    return static_cast<std::int64_t>(sizeof(Solver) + m.treeBytes + m.storageBytes);
}

// Runs `body(SolverData&)` on the solver's queue and replies with its result. The call's reference to
// the solver is released after the reply.
template <class Body>
void onSolver(std::int64_t port, wire_ArcMutexSolverData handle, Body body) {
    // The reference is adopted on the calling thread, before anything is queued. The solver
    // therefore stays alive until the job has run, even if the host drops its own handle in the
    // meantime.
    Ref<SolverData> data = adoptSolver(handle.ptr);
    if (!data) {
        // Also the answer for a handle of the other kind, which adoptSolver turns into an empty
        // Ref. There is no queue to use, so the error is posted from the calling thread.
        post(port, Reply::error(kNullSolver));
        return;
    }
    // Fetched before data is moved into the job. Written inside the call below, data->queue could
    // be evaluated after the move, on an empty Ref.
    WorkQueue& queue = data->queue;
    postToQueue(queue, port, [port, data = std::move(data), body = std::move(body)]() mutable {
        replyWith(port, [&] { return body(*data); });
        // If this is the last reference, the solver and its queue are deleted here, from within a
        // job of that queue. Nothing after this line may use data.
        data.reset();
    });
}

// Like onSolver, for calls that need the built engine.
template <class Body>
void onEngine(std::int64_t port, wire_ArcMutexSolverData handle, Body body) {
    // The lambda is not mutable, so body is called as a const object. A body passed to onEngine
    // cannot be a mutable lambda, nor move out of its captures.
    onSolver(port, handle, [body = std::move(body)](SolverData& data) {
        // Thrown inside replyWith, so the host gets it as an ordinary error reply.
        if (!data.engine) throw SolverError(kNotBuilt);
        return body(*data.engine);
    });
}

// A configuration setter: stores the value into the configuration that the next build uses.
template <class Apply>
void setConfig(std::int64_t port, wire_ArcMutexSolverData handle, Apply apply) {
    onSolver(port, handle, [apply = std::move(apply)](SolverData& data) {
        apply(data.config);
        return Value::unit();
    });
}

// Runs body on the control queue, so it can overlap a run on the solver's own queue. A body here
// must keep to Solver methods that allow this. The handle refers to the engine it was built with,
// even after a later build has put another one into SolverData.
template <class Body>
void onProgress(std::int64_t port, wire_ArcResultProgress handle, Body body) {
    Ref<ResultProgress> progress = adoptProgress(handle.ptr);
    if (!progress) {
        post(port, Reply::error(kNullProgress));
        return;
    }
    postToQueue(controlQueue(), port,
                [port, progress = std::move(progress), body = std::move(body)]() mutable {
                    replyWith(port, [&] { return body(*progress->engine); });
                    progress.reset();
                });
}

// Tells a missing text from an empty one: an empty text passes here and is left to the parser or
// the engine to judge.
std::string required(std::optional<std::string> text, const char* name) {
    if (!text) throw SolverError(std::string(kMissingArgument) + name);
    return std::move(*text);
}

// The texts are checked with the engine's own parsers as they arrive, so a bad one fails its setter with
// the parser's message; the build checks the configuration as a whole.
std::string validRange(const std::optional<std::string>& text) {
    std::string range = required(text, "range");
    // Called for its exception alone; the configuration keeps the text and the parsed range is
    // dropped.
    parseRange(range);
    return range;
}

// Bet and raise sizes of one player on one street.
void setSizes(std::int64_t port, wire_ArcMutexSolverData handle, int street, bool isIp,
              wire_uint_8_list* betSizes, wire_uint_8_list* raiseSizes) {
    // Both lists are taken before onSolver looks at the handle, so the argument records are taken
    // over even when the call then fails on a null solver.
    auto bet = takeText(betSizes);
    auto raise = takeText(raiseSizes);
    onSolver(port, handle, [street, isIp, bet = std::move(bet), raise = std::move(raise)](SolverData& data) {
        StreetSizes sizes{required(bet, "bet sizes"), required(raise, "raise sizes")};
        // Both texts are parsed before either is stored. A bad raise text therefore leaves the old
        // bet sizes in place too, and the pair never ends up half updated.
        parseBetSizes(sizes.bet);
        parseBetSizes(sizes.raise);
        // Streets count from the flop: 0 flop, 1 turn, 2 river. The second index is 1 for the
        // player in position and 0 for the other.
        data.config.tree.sizes[street][isIp ? 1 : 0] = std::move(sizes);
        return Value::unit();
    });
}

}  // namespace
}  // namespace natives::capi

using namespace natives::capi;
using natives::parseBoard;
using natives::SolveConfig;
using natives::Solver;
using natives::SolverError;

extern "C" {

NATIVES_API void natives_register_post_function(NativesPostFn fn) {
    registerPostFunction(fn);
}

// Gives back the same address with one more count, or null for a null pointer or a handle of the
// other kind. Each successful call needs its own drop.
NATIVES_API const void* share_opaque_ArcMutexSolverData(const void* ptr) {
    Shared* shared = sharedOfKind(ptr, HandleKind::Solver);
    if (shared) shared->retain();
    return shared;
}

// Ignores null and handles of the other kind. The pointer must not be used after the drop unless
// another count is still held, as the last one deletes the object.
NATIVES_API void drop_opaque_ArcMutexSolverData(const void* ptr) {
    if (Shared* shared = sharedOfKind(ptr, HandleKind::Solver)) shared->release();
}

NATIVES_API const void* share_opaque_ArcResultProgress(const void* ptr) {
    Shared* shared = sharedOfKind(ptr, HandleKind::Progress);
    if (shared) shared->retain();
    return shared;
}

NATIVES_API void drop_opaque_ArcResultProgress(const void* ptr) {
    if (Shared* shared = sharedOfKind(ptr, HandleKind::Progress)) shared->release();
}

// Sets nothing up: the empty job shows that the control queue runs and that its reply reaches the
// port.
NATIVES_API void wire_init_backend(int64_t port_) {
    postToQueue(controlQueue(), port_, [port_] { replyWith(port_, [] { return Value::unit(); }); });
}

NATIVES_API void wire_create_solver(int64_t port_) {
    postToQueue(controlQueue(), port_, [port_] {
        replyWith(port_, [] {
            // A new Shared object starts with a count of one. adopt takes that count over without
            // raising it and handleReply passes it on, so the host ends up with exactly one
            // reference to drop.
            auto data = Ref<SolverData>::adopt(new SolverData());
            return handleReply(std::move(data), static_cast<std::int64_t>(sizeof(SolverData)));
        });
    });
}

NATIVES_API void wire_set_ip_range(int64_t port_, wire_ArcMutexSolverData solver, wire_uint_8_list* range) {
    auto text = takeText(range);
    // validRange runs in the job and before the assignment, so a bad text comes back as an error
    // reply and the earlier range stays.
    setConfig(port_, solver, [text = std::move(text)](SolveConfig& c) { c.ipRange = validRange(text); });
}

NATIVES_API void wire_set_oop_range(int64_t port_, wire_ArcMutexSolverData solver, wire_uint_8_list* range) {
    auto text = takeText(range);
    setConfig(port_, solver, [text = std::move(text)](SolveConfig& c) { c.oopRange = validRange(text); });
}

NATIVES_API void wire_set_flop_cards(int64_t port_, wire_ArcMutexSolverData solver, wire_uint_8_list* cards) {
    auto text = takeText(cards);
    setConfig(port_, solver, [text = std::move(text)](SolveConfig& c) {
        std::string board = required(text, "board");
        // Checks the text and drops the result. The number of cards is not tested at this point.
        parseBoard(board);
        c.board = std::move(board);
    });
}

NATIVES_API void wire_set_flop_bet_size(int64_t port_, wire_ArcMutexSolverData solver, bool is_ip,
                                        wire_uint_8_list* bet_sizes, wire_uint_8_list* raise_sizes) {
    setSizes(port_, solver, 0, is_ip, bet_sizes, raise_sizes);
}

NATIVES_API void wire_set_turn_bet_sizes(int64_t port_, wire_ArcMutexSolverData solver, bool is_ip,
                                         wire_uint_8_list* bet_sizes, wire_uint_8_list* raise_sizes) {
    setSizes(port_, solver, 1, is_ip, bet_sizes, raise_sizes);
}

NATIVES_API void wire_set_river_bet_sizes(int64_t port_, wire_ArcMutexSolverData solver, bool is_ip,
                                          wire_uint_8_list* bet_sizes, wire_uint_8_list* raise_sizes) {
    setSizes(port_, solver, 2, is_ip, bet_sizes, raise_sizes);
}

// Like the other numeric setters, stores the number without checking it; a bad value does not fail
// here.
NATIVES_API void wire_set_starting_pot(int64_t port_, wire_ArcMutexSolverData solver, int32_t pot) {
    setConfig(port_, solver, [pot](SolveConfig& c) { c.tree.startingPot = pot; });
}

NATIVES_API void wire_set_effect_stack(int64_t port_, wire_ArcMutexSolverData solver, int32_t stack) {
    setConfig(port_, solver, [stack](SolveConfig& c) { c.tree.effectiveStack = stack; });
}

NATIVES_API void wire_set_max_thread_count(int64_t port_, wire_ArcMutexSolverData solver, int32_t threads) {
    setConfig(port_, solver, [threads](SolveConfig& c) { c.threads = threads; });
}

NATIVES_API void wire_set_rake_rate(int64_t port_, wire_ArcMutexSolverData solver, double rate) {
    setConfig(port_, solver, [rate](SolveConfig& c) { c.tree.rakeRate = rate; });
}

NATIVES_API void wire_set_rake_cap(int64_t port_, wire_ArcMutexSolverData solver, double cap) {
    setConfig(port_, solver, [cap](SolveConfig& c) { c.tree.rakeCap = cap; });
}

NATIVES_API void wire_set_target_exploitability(int64_t port_, wire_ArcMutexSolverData solver, float target) {
    setConfig(port_, solver, [target](SolveConfig& c) { c.targetExploitability = target; });
}

NATIVES_API void wire_set_dest_path(int64_t port_, wire_ArcMutexSolverData solver, wire_uint_8_list* path) {
    auto text = takeText(path);
    // A built solver takes the path for its next finished run as well.
    onSolver(port_, solver, [text = std::move(text)](SolverData& data) {
        std::string path = required(text, "path");
        // Comes before the move on the next line, which empties path. If the engine throws, the
        // configuration keeps its old path as well.
        if (data.engine) data.engine->setDestPath(path);
        data.config.destPath = std::move(path);
        return Value::unit();
    });
}

NATIVES_API void wire_set_max_num_iterations(int64_t port_, wire_ArcMutexSolverData solver, int32_t count) {
    setConfig(port_, solver, [count](SolveConfig& c) { c.maxIterations = count; });
}

NATIVES_API void wire_set_big_blind(int64_t port_, wire_ArcMutexSolverData solver, int32_t chips) {
    setConfig(port_, solver, [chips](SolveConfig& c) { c.bigBlind = chips; });
}

NATIVES_API void wire_build_solver(int64_t port_, wire_ArcMutexSolverData solver) {
    onSolver(port_, solver, [](SolverData& data) {
        auto engine = std::make_shared<Solver>(data.config);
        engine->build();
        // Reached once build() has returned. If the constructor or build() throws, data.engine
        // still holds the engine of the last successful build, and calls on the solver go on using
        // that one.
        data.engine = engine;
        // Computed in a statement of its own because the next one moves engine away.
        const std::int64_t bytes = engineBytes(*engine);
        // The engine now has two owners, SolverData and the progress handle, and lives until both
        // have let go of it.
        return handleReply(Ref<ResultProgress>::adopt(new ResultProgress(std::move(engine))), bytes);
    });
}

// The C header repeats the engine's marker for an unknown exploitability. This stops the build if
// the two ever differ, since the host compares replies with the header's value.
static_assert(NATIVES_UNKNOWN_EXPLOITABILITY == natives::kUnknownExploitability);

// Occupies the solver's queue until the run returns, so other calls on this solver wait behind it.
// Status, stop and cancel get through because they take the progress handle and go to the control
// queue.
NATIVES_API void wire_run_solver(int64_t port_, wire_ArcMutexSolverData solver) {
    onEngine(port_, solver, [](Solver& engine) { return Value::of(engine.run().exploitability); });
}

// Answers on its own port. The interrupted wire_run_solver call still posts its own reply when
// run() returns or throws.
NATIVES_API void wire_cancel_solver(int64_t port_, wire_ArcResultProgress progress) {
    onProgress(port_, progress, [](Solver& engine) {
        engine.cancel();
        return Value::unit();
    });
}

NATIVES_API void wire_stop_solver(int64_t port_, wire_ArcResultProgress progress) {
    onProgress(port_, progress, [](Solver& engine) {
        engine.stop();
        return Value::unit();
    });
}

NATIVES_API void wire_get_solve_status(int64_t port_, wire_ArcResultProgress progress) {
    onProgress(port_, progress, [](Solver& engine) {
        const natives::SolveStatus status = engine.status();
        // Six slots told apart by position, all as doubles: running becomes 1 or 0, and the byte
        // count stays exact up to 2^53.
        return Value::float64Array({status.progress, static_cast<double>(status.iterations),
                                    status.exploitability, status.seconds, status.running ? 1.0 : 0.0,
                                    static_cast<double>(engineBytes(engine))});
    });
}

NATIVES_API void wire_get_unsaved_reason(int64_t port_, wire_ArcResultProgress progress) {
    onProgress(port_, progress, [](Solver& engine) { return Value::of(engine.unsavedReason()); });
}

NATIVES_API void wire_get_solve_progress(int64_t port_, wire_ArcResultProgress progress) {
    onProgress(port_, progress, [](Solver& engine) { return Value::of(engine.progress()); });
}

// Reads at the engine's current position, so the answer depends on the moves made by earlier calls
// on the same solver.
NATIVES_API void wire_get_current_actions(int64_t port_, wire_ArcMutexSolverData solver) {
    onEngine(port_, solver, [](Solver& engine) { return Value::textList(engine.currentActions()); });
}

NATIVES_API void wire_get_current_player(int64_t port_, wire_ArcMutexSolverData solver) {
    onEngine(port_, solver, [](Solver& engine) { return Value::of(engine.currentPlayer()); });
}

NATIVES_API void wire_get_private_card_str(int64_t port_, wire_ArcMutexSolverData solver, int32_t player) {
    onEngine(port_, solver, [player](Solver& engine) {
        // Checked here, before the number reaches the engine: 0 and 1 are the two players.
        if (player != 0 && player != 1) throw SolverError("invalid player number: " + std::to_string(player));
        return Value::textList(engine.privateHands(player));
    });
}

NATIVES_API void wire_play_action(int64_t port_, wire_ArcMutexSolverData solver, int32_t index) {
    onEngine(port_, solver, [index](Solver& engine) { return Value::of(engine.playAction(index)); });
}

NATIVES_API void wire_deal_card(int64_t port_, wire_ArcMutexSolverData solver, wire_uint_8_list* card) {
    auto text = takeText(card);
    onEngine(port_, solver, [text = std::move(text)](Solver& engine) {
        return Value::of(engine.dealCard(required(text, "card")));
    });
}

NATIVES_API void wire_move_root(int64_t port_, wire_ArcMutexSolverData solver) {
    onEngine(port_, solver, [](Solver& engine) {
        engine.moveToRoot();
        // A constant, not a result of the move; a failure arrives as an error reply instead.
        return Value::of(true);
    });
}

NATIVES_API void wire_apply_history(int64_t port_, wire_ArcMutexSolverData solver,
                                    wire_int_32_list* history) {
    auto steps = takeInts(history);
    onEngine(port_, solver, [steps = std::move(steps)](Solver& engine) {
        // Only a missing list is an error. An empty one goes on to applyHistory as a history
        // without steps.
        if (!steps) throw SolverError(std::string(kMissingArgument) + "history");
        engine.applyHistory(*steps);
        return Value::unit();
    });
}

NATIVES_API void wire_get_cards_index(int64_t port_, wire_ArcMutexSolverData solver, wire_StringList* cards) {
    auto texts = takeTexts(cards);
    // Uses onSolver, not onEngine, because cardIndex is static: the call works before any build
    // and needs the handle just for its queue.
    onSolver(port_, solver, [texts = std::move(texts)](SolverData&) {
        if (!texts) throw SolverError(std::string(kMissingArgument) + "cards");
        std::vector<std::int32_t> indices;
        indices.reserve(texts->size());
        // Keeps the order of the input, one index per card. If one card throws, the whole call
        // fails and no partial list is sent.
        for (const auto& card : *texts) indices.push_back(Solver::cardIndex(card));
        return Value::int32Array(std::move(indices));
    });
}

NATIVES_API void wire_get_game_result(int64_t port_, wire_ArcMutexSolverData solver) {
    onEngine(port_, solver, [](Solver& engine) { return gameResultValue(engine.result()); });
}

NATIVES_API void wire_get_total_bet_amount(int64_t port_, wire_ArcMutexSolverData solver) {
    onEngine(port_, solver, [](Solver& engine) {
        const auto amounts = engine.totalBetAmount();
        return Value::int32Array({amounts[0], amounts[1]});
    });
}

NATIVES_API void wire_read_first_nodes(int64_t port_, wire_uint_8_list* path) {
    auto text = takeText(path);
    // Two reads made one after the other usually land on different queues, so their replies may
    // come in either order. The port tells them apart.
    postToQueue(fileQueue(), port_, [port_, text = std::move(text)] {
        replyWith(port_, [&] {
            const natives::FirstNodes first = natives::readFirstNodes(required(text, "path"));
            std::vector<Value> nodes;
            nodes.reserve(first.nodes.size());
            for (const natives::FirstNode& node : first.nodes) {
                // Each node is a pair: its action texts, then the same 16 slots that
                // wire_get_game_result sends, so one decoder serves both.
                nodes.push_back(Value::list({Value::textList(node.actions), gameResultValue(node.result)}));
            }
            // Two slots: the configuration as JSON text, then the list of node pairs.
            return Value::list({Value::of(configToJson(first.config)), Value::list(std::move(nodes))});
        });
    });
}

NATIVES_API void wire_get_spot(int64_t port_, wire_ArcMutexSolverData solver) {
    onEngine(port_, solver, [](Solver& engine) { return Value::of(configToJson(engine.config())); });
}

NATIVES_API void wire_set_node_lock(int64_t port_, wire_ArcMutexSolverData solver, wire_int_32_list* history,
                                    wire_int_32_list* hands, wire_float_64_list* frequencies) {
    // All three lists are taken on the calling thread. Whether any is missing is tested in the
    // job, where the exception becomes an error reply.
    auto line = takeInts(history);
    auto positions = takeInts(hands);
    auto mix = takeDoubles(frequencies);
    onEngine(
        port_, solver,
        [line = std::move(line), positions = std::move(positions), mix = std::move(mix)](Solver& engine) {
            if (!line) throw SolverError(std::string(kMissingArgument) + "history");
            if (!positions) throw SolverError(std::string(kMissingArgument) + "hands");
            if (!mix) throw SolverError(std::string(kMissingArgument) + "frequencies");
            // The positions are turned into hand texts first. If one is out of range,
            // lockOfPositions throws before setLock is called and the engine's locks stay as they
            // were.
            engine.setLock(lockOfPositions(engine, *line, *positions, *mix));
            return Value::unit();
        });
}

NATIVES_API void wire_clear_node_lock(int64_t port_, wire_ArcMutexSolverData solver,
                                      wire_int_32_list* history) {
    auto line = takeInts(history);
    onEngine(port_, solver, [line = std::move(line)](Solver& engine) {
        if (!line) throw SolverError(std::string(kMissingArgument) + "history");
        // The reply carries what clearLock returns for the line, while wire_clear_node_locks
        // replies with unit.
        return Value::of(engine.clearLock(*line));
    });
}

NATIVES_API void wire_clear_node_locks(int64_t port_, wire_ArcMutexSolverData solver) {
    onEngine(port_, solver, [](Solver& engine) {
        engine.clearLocks();
        return Value::unit();
    });
}

NATIVES_API void wire_get_node_locks(int64_t port_, wire_ArcMutexSolverData solver) {
    // Each lock comes back as line, positions and frequencies, the same three lists in the same
    // order that wire_set_node_lock takes.
    onEngine(port_, solver, [](Solver& engine) { return locksValue(engine); });
}

}  // extern "C"
