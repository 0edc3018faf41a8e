#pragma once

// What the application knows of the native solver library: the operations it offers (the interface
// `Natives`), the values they give back and the handles to the library's native objects. The binding
// that implements `Natives` over the library is in bridge_generated.h; the process-wide instance is
// `apis()` in native.h.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Every failure of a call into the native library: an error reply (its text is the library's message,
// as "invalid range text: AKx"), a reply that does not decode, a symbol the library lacks, a library
// that cannot be opened.
class NativesError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A fixed pair of 32-bit integers, as getTotalBetAmount gives it.
using I32Array2 = std::array<std::int32_t, 2>;

// The values at the solver's current node. OOP is the player out of position (library player 0), IP the
// player in position (player 1). Per-hand lists follow the order of getPrivateCardStr for that player.
struct GameResultsResponse {
    int actionCount = 0;  // actions available at the current node
    I32Array2 eqrBase{};  // the amount equity realisation is measured against: OOP, IP
    std::vector<double> oopWeights;
    std::vector<double> ipWeights;
    std::vector<double> oopNormalizer;
    std::vector<double> ipNormalizer;
    std::vector<double> oopEquity;
    std::vector<double> ipEquity;
    std::vector<double> oopEv;
    std::vector<double> ipEv;
    std::vector<double> oopEqr;
    std::vector<double> ipEqr;
    // Strategy of the player to act: action j of hand i at j * (that player's hand count) + i.
    std::vector<double> strategy;
    // EV of each action of the player to act, in chips, laid out like strategy.
    std::vector<double> actionEv;
};

// One of the first positions of a solution file, as readFirstNodes gives it: its actions (as
// getCurrentActions gives them) and its values (as getGameResult).
struct FirstNodeResponse {
    QStringList actions;
    GameResultsResponse result;
};

// A lock on the strategy of the player to act at one node: the node's line from the root (action indices,
// card indices at chance nodes, -1 for every card), the locked hands (positions in the player's whole hand
// list; empty for all) and their frequencies (one mix, or action j of locked hand k at j * hands + k).
struct NodeLock {
    QList<std::int32_t> history;
    QList<std::int32_t> hands;
    QList<double> frequencies;

    bool operator==(const NodeLock&) const = default;
};

// The first positions of a solution file.
struct FirstNodesResponse {
    QString spotJson;                // the file's spot, as getSpot gives it for a solver that loads the file
    QList<FirstNodeResponse> nodes;  // the root, then the position after each of the root's actions
};

// Where a solve stands, as getSolveStatus gives it.
struct SolveStatus {
    double progress = 0;  // 0..1
    int iterations = 0;   // iterations done
    // Of the last exploitability check, as a fraction of the starting pot; negative before the first.
    double exploitability = -1;
    double seconds = 0;  // of the current run, or of the last one once it returned
    bool running = false;
    qint64 memoryBytes = 0;  // the built game's memory
};

// Owns one reference to a native object of the library. The address 0 marks a stale handle (disposed,
// or never valid). dispose() releases the reference once and makes the handle stale; destruction
// releases it at the latest. Handles move but do not copy, so exactly one owner releases.
class OpaqueHandle {
  public:
    // Releases the native reference of an address.
    using Finalizer = std::function<void(quintptr address)>;

    OpaqueHandle() = default;
    // A handle of address 0 gets no finalizer.
    OpaqueHandle(quintptr address, qint64 sizeInBytes, Finalizer finalizer);
    OpaqueHandle(OpaqueHandle&& other) noexcept;
    OpaqueHandle& operator=(OpaqueHandle&& other) noexcept;
    OpaqueHandle(const OpaqueHandle&) = delete;
    OpaqueHandle& operator=(const OpaqueHandle&) = delete;
    ~OpaqueHandle();

    quintptr address() const { return address_; }
    bool isStale() const { return address_ == 0; }
    // The native object's size as the library reported it.
    qint64 sizeInBytes() const { return sizeInBytes_; }

    // Releases the native reference if the handle is not stale; disposing a stale handle does nothing.
    void dispose();

  private:
    quintptr address_ = 0;
    qint64 sizeInBytes_ = 0;
    Finalizer finalizer_;
};

// One native solver: its configuration, its game tree and its current position in the tree.
class ArcMutexSolverData : public OpaqueHandle {
  public:
    using OpaqueHandle::OpaqueHandle;
};

// The progress and cancel state of one built solver.
class ArcResultProgress : public OpaqueHandle {
  public:
    using OpaqueHandle::OpaqueHandle;
};

// The operations of the native solver library, one method per exported operation. Every operation is
// asynchronous and completes on the event loop with the reply, or fails with a NativesError.
//
// Implementations read all arguments before they first suspend (a handle is shared with the library at
// the call), so a caller may let the arguments go as soon as the call has returned its task.
class Natives {
  public:
    virtual ~Natives() = default;

    virtual QCoro::Task<void> initBackend() = 0;
    virtual QCoro::Task<ArcMutexSolverData> createSolver() = 0;
    virtual QCoro::Task<void> setIpRange(const ArcMutexSolverData& solver, QString range) = 0;
    virtual QCoro::Task<void> setOopRange(const ArcMutexSolverData& solver, QString range) = 0;
    virtual QCoro::Task<void> setFlopCards(const ArcMutexSolverData& solver, QString cards) = 0;
    virtual QCoro::Task<void> setFlopBetSize(const ArcMutexSolverData& solver, bool isIp, QString betSizes,
                                             QString raiseSizes) = 0;
    virtual QCoro::Task<void> setTurnBetSizes(const ArcMutexSolverData& solver, bool isIp, QString betSizes,
                                              QString raiseSizes) = 0;
    virtual QCoro::Task<void> setRiverBetSizes(const ArcMutexSolverData& solver, bool isIp, QString betSizes,
                                               QString raiseSizes) = 0;
    virtual QCoro::Task<void> setStartingPot(const ArcMutexSolverData& solver, std::int32_t pot) = 0;
    virtual QCoro::Task<void> setEffectStack(const ArcMutexSolverData& solver, std::int32_t stack) = 0;
    virtual QCoro::Task<void> setMaxThreadCount(const ArcMutexSolverData& solver, std::int32_t threads) = 0;
    virtual QCoro::Task<void> setRakeRate(const ArcMutexSolverData& solver, double rate) = 0;
    virtual QCoro::Task<void> setRakeCap(const ArcMutexSolverData& solver, double cap) = 0;
    virtual QCoro::Task<void> setTargetExploitability(const ArcMutexSolverData& solver, float target) = 0;
    virtual QCoro::Task<void> setDestPath(const ArcMutexSolverData& solver, QString path) = 0;
    virtual QCoro::Task<void> setMaxNumIterations(const ArcMutexSolverData& solver, std::int32_t count) = 0;
    // The chips that make one big blind: every amount of the solve is in chips.
    virtual QCoro::Task<void> setBigBlind(const ArcMutexSolverData& solver, std::int32_t chips) = 0;
    virtual QCoro::Task<ArcResultProgress> buildSolver(const ArcMutexSolverData& solver) = 0;
    virtual QCoro::Task<double> runSolver(const ArcMutexSolverData& solver) = 0;
    virtual QCoro::Task<void> cancelSolver(const ArcResultProgress& progress) = 0;
    virtual QCoro::Task<double> getSolveProgress(const ArcResultProgress& progress) = 0;
    // Ends the solve early, keeping the strategy reached; runSolver then completes with the exploitability of
    // that strategy, measured after the stop.
    virtual QCoro::Task<void> stopSolver(const ArcResultProgress& progress) = 0;
    virtual QCoro::Task<SolveStatus> getSolveStatus(const ArcResultProgress& progress) = 0;
    // Why the last run's solution file was not written (the writer's message, naming the file and the
    // cause); empty when it was written or none was due. runSolver fails with that message, yet the solver
    // keeps the strategies reached.
    virtual QCoro::Task<QString> getUnsavedReason(const ArcResultProgress& progress) = 0;
    virtual QCoro::Task<QStringList> getCurrentActions(const ArcMutexSolverData& solver) = 0;
    virtual QCoro::Task<QString> getCurrentPlayer(const ArcMutexSolverData& solver) = 0;
    virtual QCoro::Task<QStringList> getPrivateCardStr(const ArcMutexSolverData& solver,
                                                       std::int32_t player) = 0;
    virtual QCoro::Task<bool> playAction(const ArcMutexSolverData& solver, std::int32_t index) = 0;
    virtual QCoro::Task<bool> dealCard(const ArcMutexSolverData& solver, QString card) = 0;
    virtual QCoro::Task<bool> moveRoot(const ArcMutexSolverData& solver) = 0;
    virtual QCoro::Task<void> applyHistory(const ArcMutexSolverData& solver, QList<std::int32_t> history) = 0;
    virtual QCoro::Task<QList<std::int32_t>> getCardsIndex(const ArcMutexSolverData& solver,
                                                           QStringList cards) = 0;
    virtual QCoro::Task<GameResultsResponse> getGameResult(const ArcMutexSolverData& solver) = 0;
    virtual QCoro::Task<I32Array2> getTotalBetAmount(const ArcMutexSolverData& solver) = 0;
    // The built solver's spot as JSON; for a loaded solution, the file's own spot.
    virtual QCoro::Task<QString> getSpot(const ArcMutexSolverData& solver) = 0;
    // Node locks of a built solver: a set lock replaces the lock of its line; the next run continues from the
    // strategies reached and keeps every locked entry fixed. Bad input fails with the library's message and
    // changes nothing.
    virtual QCoro::Task<void> setNodeLock(const ArcMutexSolverData& solver, NodeLock lock) = 0;
    // Whether the line had a lock.
    virtual QCoro::Task<bool> clearNodeLock(const ArcMutexSolverData& solver, QList<std::int32_t> history) = 0;
    virtual QCoro::Task<void> clearNodeLocks(const ArcMutexSolverData& solver) = 0;
    // In the order they were set.
    virtual QCoro::Task<QList<NodeLock>> getNodeLocks(const ArcMutexSolverData& solver) = 0;
    // The root of a solution file and the position after each of its actions, as a solver that loads the
    // file gives them, without building one: the library reads only the figures the file keeps of them.
    // Many calls may be pending at once; the library serves them side by side.
    virtual QCoro::Task<FirstNodesResponse> readFirstNodes(QString path) = 0;
};
