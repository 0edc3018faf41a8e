#pragma once

// The program's view of one built native solver: runs and cancels the solve, walks the solved game tree
// and turns the library's per-hand numbers into per-hand and per-class values for the screens. Also the
// text forms in which ranges, boards, sizes and actions travel to and from the library.
//
// A Solver lives in a std::shared_ptr (SolverBuilder::build makes it so): each operation keeps the
// object alive until it completes, so an owner may let go of a solver whose dispose is still running.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "bridge_definitions.h"
#include "model/RangeCardFrequency.h"
#include "model/insertion_ordered_map.h"
#include "model/poker_card.h"
#include "model/table_position.h"
#include "model/tables.h"
#include "solver/SolverValues.h"

using CardValues = InsertionOrderedMap<CardPair, CardSolverValue>;
using RangePairValues = InsertionOrderedMap<RangeCardPair, RangeCardSolverValue>;
using RangeDetails = InsertionOrderedMap<RangeCardPair, RangeActionDetail>;
using SeatRangeDetails = InsertionOrderedMap<TablePosition, RangeDetails>;

// The pot and stack of a built solver's spot, in chips, and the chips that make one big blind, as the
// library reports them (a loaded solution file brings its own).
struct SpotFigures {
    int startingPot = 0;
    int effectiveStack = 0;
    int bigBlind = 1;

    // From the library's spot JSON ("pot", "stack", "big_blind", which is 1 when absent). Throws
    // SolverError("invalid spot from the solver: ...") when the text is not such an object.
    static SpotFigures fromJson(const QString& json);
};

// The pot at a node and the smaller stack behind, in chips.
struct PotAndBehind {
    int pot = 0;
    int behind = 0;
};

class Solver : public std::enable_shared_from_this<Solver> {
  public:
    Solver(ArcMutexSolverData solverData, TablePosition ipPos, TablePosition oopPos, Natives& natives,
           ArcResultProgress progress, SpotFigures spot);

    TablePosition ipPos() const { return ipPos_; }
    TablePosition oopPos() const { return oopPos_; }
    // In chips.
    int startingPot() const { return spot_.startingPot; }
    int effectiveStack() const { return spot_.effectiveStack; }
    // Chips in one big blind: EVs are given in big blinds, pots and bet amounts in chips.
    int bigBlind() const { return spot_.bigBlind; }
    bool disposed() const { return disposed_; }
    bool solved() const { return solved_; }
    const ArcMutexSolverData& solverData() const { return solverData_; }
    const ArcResultProgress& progress() const { return progress_; }

    // Solves; logs "finish run solver", marks the solver solved and gives the library's number (the
    // exploitability reached). Also reaches the library after dispose, with the stale handle.
    QCoro::Task<double> runSolver();
    // Asks a running solve to stop.
    QCoro::Task<void> cancel();
    // Ends the solve early and keeps the strategy reached: runSolver completes with its exploitability.
    QCoro::Task<void> stop();
    // Iterations, exploitability, time and memory of the solve so far.
    QCoro::Task<SolveStatus> getSolveStatus();
    // Why the last run's solution file was not written; empty when it was or none was due.
    QCoro::Task<QString> getUnsavedReason();
    // A run that failed only at writing its file still solved: its strategies can be walked.
    void markSolved() { solved_ = true; }

    // The operations below fail with "solver already disposed" once dispose() has started.
    QCoro::Task<double> getSolverProgress();
    QCoro::Task<QStringList> getCurrentActions();
    // The seat to act; none at chance and terminal nodes.
    QCoro::Task<std::optional<TablePosition>> getCurrentPlayer();
    // The starting pot plus what both players have put in since the flop, in chips.
    QCoro::Task<int> getPotSize();
    // That pot, and the effective stack less the larger of the two players' bets since the flop.
    QCoro::Task<PotAndBehind> getPotAndBehind();
    QCoro::Task<GameResultsResponse> getGameResult();
    QCoro::Task<QList<int>> getCardIndex(QStringList cards);
    QCoro::Task<bool> playAction(int actionIndex);
    QCoro::Task<bool> dealCard(QString card);
    QCoro::Task<void> moveToRoot();
    // Replays a path from the root: action indices at decision nodes, card indices at chance nodes.
    QCoro::Task<void> applyHistory(QList<int> history);

    // Node locks (see Natives::setNodeLock): the next runSolver continues from the strategies reached and
    // keeps the locked entries fixed.
    QCoro::Task<void> setNodeLock(NodeLock lock);
    QCoro::Task<bool> clearNodeLock(QList<int> history);
    QCoro::Task<void> clearNodeLocks();
    QCoro::Task<QList<NodeLock>> getNodeLocks();
    // The line from the root to the node the solver stands at, as applyHistory takes it (action indices, and
    // the card index at each chance node).
    const QList<int>& currentLine() const { return line_; }
    // The seat's whole hand list as the library numbers it for locks (the list at the root).
    QCoro::Task<QList<CardPair>> wholeHandList(TablePosition pos);
    // Where the next finished run writes its solution file; empty: nowhere.
    QCoro::Task<void> setDestPath(QString path);

    // The seat's values per single hand, in the library's hand order, EVs in big blinds; the strategy only
    // for the seat to act.
    QCoro::Task<CardValues> getCardEvAndEQAndEQRAndWeightAndNormalize(TablePosition pos);
    // The seat's sums per hand class; classes of weight 0 are left out.
    QCoro::Task<RangePairValues> getRangePairEvAndEqAndEqrAndStrategy(TablePosition pos);
    // The seat's grid cells.
    QCoro::Task<RangeDetails> getCurrentActionFrequencyOfPos(TablePosition pos);
    // Both seats' grid cells, OOP first.
    QCoro::Task<SeatRangeDetails> getCurrentActionFreqOfAllPos();

    // Cancels the solve and releases both native handles (the progress handle first); later calls fail
    // with "solver already disposed". The handles are released even when the cancel fails.
    QCoro::Task<void> dispose();

    // Text forms sent to the library.
    // "AA,AKs:0.50": each class with weight (100 - fold) / 100; weight 0 or less left out, 0.99 or more
    // written as the class alone.
    static QString toRangeStr(const QList<RangeCardFrequency>& range);
    // "AsKd7h".
    static QString toCardStr(const QList<CardItem>& cards);
    // "33%,75%": each size as a whole percentage.
    static QString toBetSizeStr(const QList<double>& sizes);
    // The kind of an action text ("Check:0", "Bet:7"); throws SolverError("invalid action str:" + text).
    static BetAction string2BetAction(const QString& action);
    // Raise, call, fold and all-in percentages of a strategy; fold 100 for an empty one.
    static CardBaseFrequency action2freq(const ActionStrategy& strategy);

    // The per-hand values of one player from a game result: `hands` in the library's order; the strategy
    // is filled only when `isPlayerToAct`, from `actions`; EVs divided by `chipsPerBigBlind`. Throws
    // NativesError when the result's lists do not match the hands.
    static CardValues _toCardValues(const QList<CardPair>& hands, const GameResultsResponse& result,
                                    bool isIp, const QStringList& actions, bool isPlayerToAct,
                                    int chipsPerBigBlind = 1);
    // A hand whose reach at a node is at most this share of the player's largest reach there counts as
    // not reaching the node: the average strategy keeps small traces of actions a hand has all but given
    // up, so a hand that folds to a bet still reaches the next street with a tiny weight.
    static constexpr double kLiveReachShare = 1e-3;

    // Sums per-hand values into their hand classes (normalizer-weighted ev, eq and strategy), leaving out
    // the hands that do not reach the node (kLiveReachShare) and so the classes with none. Throws
    // SolverError when a hand lacks a current action.
    static RangePairValues _toRangePairValues(const CardValues& cardValues, const QStringList& actions,
                                              int actionCount, bool isPlayerToAct);

  private:
    void _checkNotDisposed() const;
    QCoro::Task<void> _initCardItemsIfNeed();
    void _clearHands();

    ArcMutexSolverData solverData_;
    TablePosition ipPos_;
    TablePosition oopPos_;
    Natives* natives_;
    ArcResultProgress progress_;
    QList<CardPair> oopHands_;
    QList<CardPair> ipHands_;
    QList<CardPair> rootOopHands_;
    QList<CardPair> rootIpHands_;
    QList<int> line_;
    SpotFigures spot_;
    bool disposed_ = false;
    bool solved_ = false;
};
