#pragma once

// The binding of `Natives` to the native library, in three layers:
//   NativesWire      the library and its exported functions, each looked up by name at first use;
//   NativesPlatform  argument encoding into the library's wire records, and the handle finalizers;
//   NativesImpl      the operations: open a reply port, call the function, decode the reply.
// The reply decoders are free functions, so that every reply shape can be checked on its own.

#include <QByteArray>
#include <QHash>
#include <QLibrary>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "bridge_definitions.h"
#include "native.h"
#include "natives/natives_api.h"

// Declares an accessor that gives the exported function of the same name, typed as the C header
// declares it; a missing symbol throws NativesError.
#define QUINTOR_NATIVES_SYMBOL(name)               \
    decltype(&::name) name() {                     \
        return function<decltype(&::name)>(#name); \
    }

class NativesWire {
  public:
    // Finds an exported function by name; null when the library lacks it.
    using Resolver = std::function<QFunctionPointer(const char* symbol)>;

    // A wire over a loaded library.
    explicit NativesWire(std::shared_ptr<QLibrary> library);
    // A wire whose functions come from the resolver; `libraryName` names the library in messages.
    NativesWire(QString libraryName, Resolver resolver);

    const QString& libraryName() const { return libraryName_; }

    // The exported function of that name, looked up once and then kept. Throws
    // NativesError("symbol not found in natives library: " + name).
    QFunctionPointer lookup(const char* symbol);

    QUINTOR_NATIVES_SYMBOL(natives_register_post_function)
    QUINTOR_NATIVES_SYMBOL(new_uint_8_list_0)
    QUINTOR_NATIVES_SYMBOL(new_int_32_list_0)
    QUINTOR_NATIVES_SYMBOL(new_float_64_list_0)
    QUINTOR_NATIVES_SYMBOL(new_StringList_0)
    QUINTOR_NATIVES_SYMBOL(new_ArcMutexSolverData)
    QUINTOR_NATIVES_SYMBOL(new_ArcResultProgress)
    QUINTOR_NATIVES_SYMBOL(share_opaque_ArcMutexSolverData)
    QUINTOR_NATIVES_SYMBOL(drop_opaque_ArcMutexSolverData)
    QUINTOR_NATIVES_SYMBOL(share_opaque_ArcResultProgress)
    QUINTOR_NATIVES_SYMBOL(drop_opaque_ArcResultProgress)
    QUINTOR_NATIVES_SYMBOL(wire_init_backend)
    QUINTOR_NATIVES_SYMBOL(wire_create_solver)
    QUINTOR_NATIVES_SYMBOL(wire_set_ip_range)
    QUINTOR_NATIVES_SYMBOL(wire_set_oop_range)
    QUINTOR_NATIVES_SYMBOL(wire_set_flop_cards)
    QUINTOR_NATIVES_SYMBOL(wire_set_flop_bet_size)
    QUINTOR_NATIVES_SYMBOL(wire_set_turn_bet_sizes)
    QUINTOR_NATIVES_SYMBOL(wire_set_river_bet_sizes)
    QUINTOR_NATIVES_SYMBOL(wire_set_starting_pot)
    QUINTOR_NATIVES_SYMBOL(wire_set_effect_stack)
    QUINTOR_NATIVES_SYMBOL(wire_set_max_thread_count)
    QUINTOR_NATIVES_SYMBOL(wire_set_rake_rate)
    QUINTOR_NATIVES_SYMBOL(wire_set_rake_cap)
    QUINTOR_NATIVES_SYMBOL(wire_set_target_exploitability)
    QUINTOR_NATIVES_SYMBOL(wire_set_dest_path)
    QUINTOR_NATIVES_SYMBOL(wire_set_max_num_iterations)
    QUINTOR_NATIVES_SYMBOL(wire_set_big_blind)
    QUINTOR_NATIVES_SYMBOL(wire_build_solver)
    QUINTOR_NATIVES_SYMBOL(wire_run_solver)
    QUINTOR_NATIVES_SYMBOL(wire_cancel_solver)
    QUINTOR_NATIVES_SYMBOL(wire_get_solve_progress)
    QUINTOR_NATIVES_SYMBOL(wire_stop_solver)
    QUINTOR_NATIVES_SYMBOL(wire_get_solve_status)
    QUINTOR_NATIVES_SYMBOL(wire_get_unsaved_reason)
    QUINTOR_NATIVES_SYMBOL(wire_get_current_actions)
    QUINTOR_NATIVES_SYMBOL(wire_get_current_player)
    QUINTOR_NATIVES_SYMBOL(wire_get_private_card_str)
    QUINTOR_NATIVES_SYMBOL(wire_play_action)
    QUINTOR_NATIVES_SYMBOL(wire_deal_card)
    QUINTOR_NATIVES_SYMBOL(wire_move_root)
    QUINTOR_NATIVES_SYMBOL(wire_apply_history)
    QUINTOR_NATIVES_SYMBOL(wire_get_cards_index)
    QUINTOR_NATIVES_SYMBOL(wire_get_game_result)
    QUINTOR_NATIVES_SYMBOL(wire_get_total_bet_amount)
    QUINTOR_NATIVES_SYMBOL(wire_get_spot)
    QUINTOR_NATIVES_SYMBOL(wire_read_first_nodes)
    QUINTOR_NATIVES_SYMBOL(wire_set_node_lock)
    QUINTOR_NATIVES_SYMBOL(wire_clear_node_lock)
    QUINTOR_NATIVES_SYMBOL(wire_clear_node_locks)
    QUINTOR_NATIVES_SYMBOL(wire_get_node_locks)

  private:
    template <typename Fn>
    Fn function(const char* symbol) {
        return reinterpret_cast<Fn>(lookup(symbol));
    }

    std::shared_ptr<QLibrary> library_;
    QString libraryName_;
    Resolver resolver_;
    std::mutex mutex_;
    QHash<QByteArray, QFunctionPointer> functions_;
};

#undef QUINTOR_NATIVES_SYMBOL

// Encodes arguments into records allocated by the library (which owns them once passed) and turns handle
// replies into handle objects whose finalizer drops the native reference.
class NativesPlatform {
  public:
    explicit NativesPlatform(std::shared_ptr<NativesWire> wire);

    NativesWire& wire() const { return *wire_; }

    // UTF-8 bytes without terminator; the length is the byte count.
    wire_uint_8_list* apiToWireString(const QString& text) const;
    wire_int_32_list* apiToWireInt32List(const QList<std::int32_t>& values) const;
    wire_float_64_list* apiToWireFloat64List(const QList<double>& values) const;
    wire_StringList* apiToWireStringList(const QStringList& texts) const;
    // A fresh native reference to the handle's object, or a null pointer for a stale handle.
    wire_ArcMutexSolverData apiToWireArcMutexSolverData(const ArcMutexSolverData& handle) const;
    wire_ArcResultProgress apiToWireArcResultProgress(const ArcResultProgress& handle) const;

    // A handle reply, [address, size]: a handle that owns the reference the reply handed over.
    ArcMutexSolverData decodeArcMutexSolverData(const NativeValue& value) const;
    ArcResultProgress decodeArcResultProgress(const NativeValue& value) const;

  private:
    std::shared_ptr<NativesWire> wire_;
};

// The value of a reply [status, value] with status 0. Throws NativesError for a malformed reply
// ("malformed natives reply") and for every other status: 1 gives the library's message, 2 "natives
// reply stream closed", 3 "natives library aborted: " + its message, any other "unknown natives reply
// status: " + the status.
const NativeValue& unwrapNativesReply(const NativeValue& reply);

// Decoders of the reply values; a value of another kind or shape throws NativesError.
void decodeUnit(const NativeValue& value);
bool decodeBool(const NativeValue& value);
double decodeDouble(const NativeValue& value);
QString decodeText(const NativeValue& value);
QStringList decodeTextList(const NativeValue& value);
QList<std::int32_t> decodeInt32List(const NativeValue& value);
I32Array2 decodeI32Array2(const NativeValue& value);
// A list of other than 16 slots throws "unexpected arr length: expect 16 but see " + its length.
GameResultsResponse decodeGameResultsResponse(const NativeValue& value);
// [spot text, [[actions, game result], ...]]; a list of another shape throws NativesError.
FirstNodesResponse decodeFirstNodesResponse(const NativeValue& value);

// Awaits the reply of a port and decodes its value.
template <typename T, typename Decode>
QCoro::Task<T> receiveNativesReply(std::int64_t port, Decode decode) {
    const NativeValue reply = co_await ReplyAwaiter(port);
    if constexpr (std::is_void_v<T>) {
        decode(unwrapNativesReply(reply));
    } else {
        co_return decode(unwrapNativesReply(reply));
    }
}

// A task that fails with the exception.
template <typename T>
QCoro::Task<T> failedNativesTask(std::exception_ptr error) {
    std::rethrow_exception(error);
    if constexpr (std::is_void_v<T>) {
        co_return;
    } else {
        co_return T{};
    }
}

class NativesImpl : public Natives {
  public:
    // Registers the posting function with the library.
    explicit NativesImpl(std::shared_ptr<NativesWire> wire);

    const NativesPlatform& platform() const { return platform_; }

    QCoro::Task<void> initBackend() override;
    QCoro::Task<ArcMutexSolverData> createSolver() override;
    QCoro::Task<void> setIpRange(const ArcMutexSolverData& solver, QString range) override;
    QCoro::Task<void> setOopRange(const ArcMutexSolverData& solver, QString range) override;
    QCoro::Task<void> setFlopCards(const ArcMutexSolverData& solver, QString cards) override;
    QCoro::Task<void> setFlopBetSize(const ArcMutexSolverData& solver, bool isIp, QString betSizes,
                                     QString raiseSizes) override;
    QCoro::Task<void> setTurnBetSizes(const ArcMutexSolverData& solver, bool isIp, QString betSizes,
                                      QString raiseSizes) override;
    QCoro::Task<void> setRiverBetSizes(const ArcMutexSolverData& solver, bool isIp, QString betSizes,
                                       QString raiseSizes) override;
    QCoro::Task<void> setStartingPot(const ArcMutexSolverData& solver, std::int32_t pot) override;
    QCoro::Task<void> setEffectStack(const ArcMutexSolverData& solver, std::int32_t stack) override;
    QCoro::Task<void> setMaxThreadCount(const ArcMutexSolverData& solver, std::int32_t threads) override;
    QCoro::Task<void> setRakeRate(const ArcMutexSolverData& solver, double rate) override;
    QCoro::Task<void> setRakeCap(const ArcMutexSolverData& solver, double cap) override;
    QCoro::Task<void> setTargetExploitability(const ArcMutexSolverData& solver, float target) override;
    QCoro::Task<void> setDestPath(const ArcMutexSolverData& solver, QString path) override;
    QCoro::Task<void> setMaxNumIterations(const ArcMutexSolverData& solver, std::int32_t count) override;
    QCoro::Task<void> setBigBlind(const ArcMutexSolverData& solver, std::int32_t chips) override;
    QCoro::Task<ArcResultProgress> buildSolver(const ArcMutexSolverData& solver) override;
    QCoro::Task<double> runSolver(const ArcMutexSolverData& solver) override;
    QCoro::Task<void> cancelSolver(const ArcResultProgress& progress) override;
    QCoro::Task<double> getSolveProgress(const ArcResultProgress& progress) override;
    QCoro::Task<void> stopSolver(const ArcResultProgress& progress) override;
    QCoro::Task<SolveStatus> getSolveStatus(const ArcResultProgress& progress) override;
    QCoro::Task<QString> getUnsavedReason(const ArcResultProgress& progress) override;
    QCoro::Task<QStringList> getCurrentActions(const ArcMutexSolverData& solver) override;
    QCoro::Task<QString> getCurrentPlayer(const ArcMutexSolverData& solver) override;
    QCoro::Task<QStringList> getPrivateCardStr(const ArcMutexSolverData& solver,
                                               std::int32_t player) override;
    QCoro::Task<bool> playAction(const ArcMutexSolverData& solver, std::int32_t index) override;
    QCoro::Task<bool> dealCard(const ArcMutexSolverData& solver, QString card) override;
    QCoro::Task<bool> moveRoot(const ArcMutexSolverData& solver) override;
    QCoro::Task<void> applyHistory(const ArcMutexSolverData& solver, QList<std::int32_t> history) override;
    QCoro::Task<QList<std::int32_t>> getCardsIndex(const ArcMutexSolverData& solver,
                                                   QStringList cards) override;
    QCoro::Task<GameResultsResponse> getGameResult(const ArcMutexSolverData& solver) override;
    QCoro::Task<I32Array2> getTotalBetAmount(const ArcMutexSolverData& solver) override;
    QCoro::Task<QString> getSpot(const ArcMutexSolverData& solver) override;
    QCoro::Task<void> setNodeLock(const ArcMutexSolverData& solver, NodeLock lock) override;
    QCoro::Task<bool> clearNodeLock(const ArcMutexSolverData& solver, QList<std::int32_t> history) override;
    QCoro::Task<void> clearNodeLocks(const ArcMutexSolverData& solver) override;
    QCoro::Task<QList<NodeLock>> getNodeLocks(const ArcMutexSolverData& solver) override;
    QCoro::Task<FirstNodesResponse> readFirstNodes(QString path) override;

  private:
    // Looks up the function (`getFunction`), opens a port, lets `send` encode the arguments and call the
    // function with the port, and gives the task that awaits and decodes the reply. Any failure before
    // the library got the call closes the port and comes out of the task.
    template <typename T, typename GetFunction, typename Send, typename Decode>
    QCoro::Task<T> call(GetFunction getFunction, Send send, Decode decode) {
        std::int64_t port = 0;
        try {
            auto function = getFunction();
            port = openReplyPort();
            send(function, port);
        } catch (...) {
            if (port != 0) {
                closeReplyPort(port);
            }
            return failedNativesTask<T>(std::current_exception());
        }
        return receiveNativesReply<T>(port, std::move(decode));
    }

    NativesPlatform platform_;
};
