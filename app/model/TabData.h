#pragma once

// Everything one analysis tab knows: the table setup, the tab's preflop strategy object, where the preflop
// action line stands, the seats that reached the flop, the board and the street, the two solver runners
// (the exact flop and a similar presolved flop), the postflop node whose strategy is shown with its
// tables, and the bits of screen state the views share.
//
// The operations keep the dependent state consistent (a new setup drops the preflop line's state, the
// board and both solves) and fire the tab's change notification (the postflop notifier keyed by the tab's
// id) so that the screens redraw. A tab lives in a std::shared_ptr (fromNum makes one): its waiting
// operations keep it alive until they complete.
//
// Runner rule: a flow that waits for a runner re-checks, when it resumes, that the runner is still the
// installed one and not disposed before it writes the tab; a replaced runner is disposed as soon as its
// work returns and never writes the tab.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "NotifierScope.h"
#include "StateNotifys.h"
#include "model/GridDisplayMode.h"
#include "model/HandCategories.h"
#include "model/HeroPreflopStrategy.h"
#include "model/PreflopPot.h"
#include "model/RangeCardFrequency.h"
#include "model/RangeFiles.h"
#include "model/ScreenContext.h"
#include "model/SolverProxy.h"
#include "model/StrategyLocks.h"
#include "model/poker_card.h"
#include "model/preflop_ranges.h"
#include "model/table_position.h"
#include "model/tables.h"
#include "solver/Solver.h"
#include "solver/SolverValues.h"

class PrelopActionNode;
class PostFlopActionNode;

using PreflopNodeList = QList<std::shared_ptr<PrelopActionNode>>;
using PostflopNodeList = QList<std::shared_ptr<PostFlopActionNode>>;

// The answer of the similar presolved flop query: the cached solution file, the big blind's cached range
// and the in-position seat's cached range. An empty path means no similar flop.
struct SimilarFlopboard {
    QString path;
    std::optional<QList<RangeCardFrequency>> bbRanges;
    std::optional<QList<RangeCardFrequency>> ipRanges;
};

// Sorting of one seat's detail table: the column and how often it was clicked.
struct DetailSortState {
    int columnIndex = 0;
    int clickCount = 0;

    bool operator==(const DetailSortState&) const = default;
};

class TabData : public std::enable_shared_from_this<TabData> {
    struct Passkey {};

  public:
    // ---- construction ---------------------------------------------------------------------------------

    // A new tab with the initial values: Cash, 6 seats, 100 BB, hero UTG (the first seat to act, so that
    // the tab opens on an opening range), street Preflop, and the hero's strategy object (Cash, 100, 6, UTG,
    // no tag). Its change notifications go to
    // the member of `notifyContext` keyed by the tab's id.
    static std::shared_ptr<TabData> fromNum(
        NotifierFamily<PostFlopNotify>& notifyContext = postflopNotifier());

    TabData(Passkey, NotifierFamily<PostFlopNotify>& notifyContext);
    TabData(const TabData&) = delete;
    TabData& operator=(const TabData&) = delete;

    // The postflop acting order: seat → order number, lower acts first (SB 1 ... BU 9).
    static const std::map<TablePosition, int>& postFlopActionOrder();

    // ---- action texts and seats -----------------------------------------------------------------------

    static bool isFold(const QString& action);
    static bool isCheck(const QString& action);
    static bool isCall(const QString& action);
    static bool isAllin(const QString& action);
    // Whether the list holds "chance" or "terminal".
    static bool isChanceOrTerminal(const QStringList& actions);

    // The label of an action button: "Check", or the translated "Call", "Bet 35%", "Raise 150%",
    // "Allin", "Fold" (bet and raise amounts as a whole percentage of the pot). With a pot of 0 or less a
    // bet or raise shows its amount in big blinds instead ("Bet 7"). Throws
    // std::invalid_argument("invalid action:" + text) for any other text or an amount that is not a
    // whole number.
    static QString beatufyActionStr(const QString& action, int pot);

    // Sorts the seats in place by postFlopActionOrder.
    static void sortPoitionForPostFlop(QList<TablePosition>& seats);

    // ---- fields ---------------------------------------------------------------------------------------

    // The tab's identity: the creation time in microseconds since the epoch, as decimal text.
    const QString id;
    // The number shown in the tab's name.
    int tabNo = 1;
    // The street the tab is on; the controller moves it back to Flop or Turn when an earlier postflop
    // decision changes.
    TableStage stage = TableStage::Preflop;
    // Which cached situation the similar-flop query looks for: single-raised pot (true) or 3-bet pot,
    // and the pairing BB against UTG (true) or against the button. Set from the line when it reaches the
    // flop; the user may change them.
    bool singleRaisePot = true;
    bool bbVsUtg = true;
    // The nodes that finished the flop / the turn, set by the controller.
    std::optional<PostflopNodeList> flopFinishNodes;
    std::optional<PostflopNodeList> turnFinishNodes;
    // Screen state shared by the strategy views.
    std::map<TablePosition, QList<CardPairActionDetail>> detailRows;
    std::map<TablePosition, DetailSortState> detailSortStates;
    std::optional<RangeCardPair> hoveredCardPair;
    std::optional<RangeCardPair> selectedCardPair;
    // The hand category the grid and the hand table are filtered to; forgotten with the node on display.
    std::optional<HandCategory> selectedCategory;
    // Whether the views show the other player's range at the node instead of the player to act, and what
    // the grid draws; both stay as the user set them from node to node.
    bool showOtherSeat = false;
    GridDisplayMode gridMode = GridDisplayMode::Strategy;
    // The range chosen in the range builder's list.
    std::optional<RangeListEntry> rangeToCopy;
    // Editing the strategy of the player to act at a solved node: the classes chosen on the grid (none: the
    // whole range) and the mix they are to be locked at; the grid compares each class with the unlocked
    // solution when showChangeVsUnlocked is set and such a solution is known at the node.
    bool editingStrategy = false;
    QList<RangeCardPair> lockClasses;
    // Single hands of the chosen classes taken out of the lock (all hands of a class are in by default).
    QList<CardPair> lockHandsLeftOut;
    LockMix lockMix;
    bool showChangeVsUnlocked = false;
    // Random-colour mode of the preflop grid.
    bool showRandom = false;
    // Set when the page goes away (see dispose()); stops the change notifications of solver progress.
    bool disposed = false;

    TablePosition heroPos() const { return heroPos_; }
    int maxPlayerCount() const { return maxPlayerCount_; }
    int maxBB() const { return maxBB_; }
    MatchType matchType() const { return matchType_; }
    const std::optional<QString>& tag() const { return tag_; }
    bool duringBuildRange() const { return duringBuildRange_; }
    const std::shared_ptr<HeroPreflopStrategy>& heroStrategy() const { return heroStrategy_; }
    int randomNumber() const { return randomNumber_; }

    const std::optional<PreflopStage>& preflopStage() const { return preflopStage_; }
    const std::optional<TablePosition>& villainPos() const { return villainPos_; }
    const std::shared_ptr<PrelopActionNode>& currentPreflopNode() const { return currentPreflopNode_; }
    const std::optional<PreflopNodeList>& preflopActiveNodes() const { return preflopActiveNodes_; }

    // The flop; the list object stays the same for the tab's life, only its contents change.
    const QList<CardItem>& flopCards() const { return flopCards_; }
    const std::optional<CardItem>& turnCard() const { return turnCard_; }
    const std::optional<CardItem>& riverCard() const { return riverCard_; }

    bool usePresolvedFlop() const { return usePresolvedFlop_; }
    const std::shared_ptr<SolverProxy>& directSolverProxy() const { return directSolverProxy_; }
    const std::shared_ptr<SolverProxy>& presolvedSolverProxy() const { return presolvedSolverProxy_; }
    // presolvedSolverProxy while usePresolvedFlop is set, else directSolverProxy.
    std::shared_ptr<SolverProxy> activeSolverProxy() const;

    const std::shared_ptr<PostFlopActionNode>& activePostflopNode() const { return activePostflopNode_; }
    const std::optional<RangeDetails>& activeNodeDetails() const { return activeNodeDetails_; }
    const std::optional<SeatRangeDetails>& activeNodeAllPosDetails() const {
        return activeNodeAllPosDetails_;
    }
    const std::optional<QStringList>& currentActions() const { return currentActions_; }
    // The pot of the node on display and the smaller stack behind, in the active solver's chips.
    int potSize() const { return potSize_; }
    int behindSize() const { return behind_; }
    // Counts the changes of the node on display and its figures, so that views can keep what they made of
    // the same figures.
    int nodeRevision() const { return nodeRevision_; }
    // Chips in one big blind in the active solver (1 without one).
    int chipsPerBigBlind() const;

    // The chips of the preflop line that reached the flop (none until two seats are in): each seat's total,
    // the pot, and the stack the two players carry to the flop, in big blinds.
    std::optional<PreflopChips> preflopLineChips() const;
    // The decisions of that line up to the last one that put chips in (none before two seats are in).
    QList<PreflopStep> preflopLineSteps() const;
    double preflopLineBehind() const;

    // "Cash 6Max 100BB No.1".
    QString getName() const;

    // ---- setup ----------------------------------------------------------------------------------------

    // Each runs _initPreflopOnStatusChange when it changes something.
    void setMaxBB(int maxBB);
    void setMatchType(MatchType matchType);
    void setMaxPlayerCount(int count);
    // Always rebuilds, and moves the tab back to the Preflop street.
    void setHero(TablePosition hero);
    // Trimmed; a text shorter than 2 characters after trimming counts as no tag.
    void setTag(std::optional<QString> tag);
    // Also forgets rangeToCopy.
    void setDuringBuildRange(bool duringBuildRange);

    // ---- preflop --------------------------------------------------------------------------------------

    // Moves the strategy object to the stage and villain, then onPrevFlopChange().
    void setPreflopStage(PreflopStage stage, std::optional<TablePosition> villain);
    // Stores the hero's current node, stage and villain, notifies, and moves the strategy object when a
    // stage is given.
    void setPreflopStageAndVallianPos(std::shared_ptr<PrelopActionNode> node,
                                      std::optional<PreflopStage> stage,
                                      std::optional<TablePosition> villain);
    // Forgets node, stage and villain; the strategy object goes back to RFI.
    void resetPreflopStage();
    // Disposes both runners and notifies.
    void onPrevFlopChange();
    // Stores the seats that finished the preflop line and notifies, unless the list equals the stored one.
    void setPreflopActiveNodes(std::optional<PreflopNodeList> nodes);
    double getRaiseSize(TablePosition pos, PreflopStage stage, std::optional<TablePosition> vallianPos) const;
    // The hero's range at its previous decision on the line (the parent of currentPreflopNode), or none.
    std::optional<QList<RangeCardFrequency>> findCurrentHeroPreflopPrevRange() const;

    // ---- board and streets ----------------------------------------------------------------------------

    // Chooses the flop and solves it. Given the tab's own flopCards object: true at once, nothing changes.
    // Otherwise the street becomes Flop, later streets and the presolved runner are dropped, and (for a
    // non-empty flop) the exact solve is built and run; completes with true once it has run (or was
    // replaced), with false when no solve could be started (not heads-up, a range missing; the message
    // goes to the screen context). Build and solve failures reach the caller.
    QCoro::Task<bool> setFlopCards(const QList<CardItem>& cards, std::shared_ptr<ScreenContext> context);
    // Puts the flop on the board without solving it, for a tab that shows a presolved solution of it
    // (setUsePresolvedFlop): later streets, both runners and the last failure go; the exact solve starts
    // only when the flop is played again (retryDirectSolve, or a new choice).
    void setFlopCardsUnsolved(const QList<CardItem>& cards);
    // Deals the turn / river in the active runner; completes with the runner's answer. The card already
    // dealt is not dealt again while the tab is on that street (true at once); once the tab was moved back
    // to an earlier street it is dealt anew. Throws SolverError("solver is not built") without a runner.
    QCoro::Task<bool> setTurnCards(CardItem card);
    QCoro::Task<bool> setRiverCards(CardItem card);
    void resetRiver();
    void resetTurn();
    void resetFlop();
    // Back to the preflop street: the board, the later streets, both solves and the postflop node on
    // display go; the seats that finished the preflop line stay. Notifies.
    void returnToPreflop();
    // The board of the node on display: the flop in use, and the turn and river when the node lies on them.
    QList<CardItem> shownBoard() const;
    // The seat whose range the views show at the node on display: the seat to act, or with showOtherSeat
    // the other seat of the solve; none without a solved node.
    std::optional<TablePosition> shownSeat() const;
    // The seat of the solve that is not to act at the node on display, or none.
    std::optional<TablePosition> otherSeat() const;
    // The shown seat's details at the node, or none.
    const RangeDetails* shownSeatDetails() const;
    // Whether a hand belongs to the selected category on the shown board (always true without a selection);
    // the board is read once, when the test is made.
    std::function<bool(const CardPair&)> selectedCategoryTest() const;
    // The flop in use as readable card texts joined by ",".
    QString getFlopReadableStr() const;

    // ---- postflop -------------------------------------------------------------------------------------

    // Plays the action at the index in the active runner; completes with the runner's answer. Throws
    // SolverError("solver is not built") when the tab has no active runner.
    QCoro::Task<bool> playAction(int actionIndex);
    // Makes the node the one whose strategy is shown; a chance or terminal action list changes nothing.
    void setActivePostflopActionNode(std::shared_ptr<PostFlopActionNode> node,
                                     std::optional<RangeDetails> details,
                                     std::optional<SeatRangeDetails> allPosDetails,
                                     std::optional<QStringList> actions, std::optional<int> pot,
                                     std::optional<int> behind = std::nullopt,
                                     std::optional<QList<int>> line = std::nullopt);
    // The active runner's solver, or none.
    std::shared_ptr<Solver> getSolver() const;
    bool isSolved() const;
    bool isDirectSolved() const;
    std::optional<double> getDirectSolverProgress() const;
    // The library's figures of the running exact solve (none before the first poll).
    std::optional<SolveStatus> getDirectSolveStatus() const;
    // Whether the exact solve is being built or run.
    bool isDirectSolveRunning() const;
    // Ends the running exact solve early; the strategy it reached is then shown as a solved one.
    QCoro::Task<void> stopDirectSolve();
    // Solves the flop on the board again after a failure.
    QCoro::Task<bool> retryDirectSolve(std::shared_ptr<ScreenContext> context);
    // The reason the last exact solve failed, until the next one starts.
    const std::optional<QString>& directSolveFailure() const { return directSolveFailure_; }
    // Set when the flop was reached by more than two seats: the solver plays heads-up spots only.
    bool flopNotHeadsUp() const { return flopNotHeadsUp_; }
    // The exact solve in use ended at the user's Stop.
    bool isDirectSolveStopped() const;
    // The exploitability the exact solve ended with, as a fraction of the starting pot; none when unknown.
    std::optional<double> directSolveExploitability() const;
    // The exact solve's target, as a fraction of the starting pot.
    double directSolveTarget() const;
    // Settings that shape the game were changed after the exact solve in use started.
    bool settingsChangedSinceSolve() const;
    // Solves whose library run has not returned, across the program (a dropped solve counts until its
    // cancelled run returns).
    static int runningSolveCount();
    // The hero's seat in the solution in use (the cached situation's seat while a similar flop is used).
    TablePosition getCurrentHeroPos() const;
    bool isCurrentHeroOOPOnFlop() const;

    // ---- node locks (the exact solve's) --------------------------------------------------------------------

    // Why the strategy at the node on display cannot be edited (translated), or none when it can.
    std::optional<QString> strategyEditBlock() const;
    // Enters or leaves edit mode; entering chooses the whole range and the node's current mix of it. The locks
    // stay either way.
    void setEditingStrategy(bool editing);
    // Adds a class to the edit's choice or takes it out.
    void toggleLockClass(const RangeCardPair& pair);
    // The hands of the chosen classes in the range at the node on display, class by class.
    QList<CardPair> lockHandsOfChoice() const;
    // Takes a single hand of the chosen classes out of the lock or puts it back.
    void toggleLockHand(const CardPair& hand);
    // Whether the choice locks any hand: the whole range, or a chosen class with a hand not left out.
    bool lockChoiceHasHands() const;
    // Locks the chosen classes (or the whole range) of the player to act at the node on display at the
    // edit's mix. `lineText` names the node in the lock list. Throws SolverError with the reason, changing
    // nothing, when the library refuses the lock or the node cannot be edited.
    QCoro::Task<void> lockShownNode(QString lineText);
    // Removes a lock of the list; the node's other locks stay.
    QCoro::Task<void> removeStrategyLock(int index);
    // Continues the exact solve with the locks (progress and Stop as for any solve); completes with true once
    // it has run and its figures are read, false when nothing could run.
    QCoro::Task<bool> solveAgainWithLocks();
    // The page's locks on the exact solve, in the order they were made.
    QList<StrategyLock> strategyLocks() const;
    // The root EVs of both players of the unlocked solution and after the last solve with locks; none before
    // such a solve.
    std::optional<SeatEvs> rootEvsBeforeLocks() const;
    std::optional<SeatEvs> rootEvsAfterLocks() const;
    // The acting seat's strategy at the node on display in the unlocked solution, when the node was viewed
    // before the first solve with locks; none otherwise or before such a solve.
    const RangeDetails* unlockedStrategyAtShownNode() const;
    // The line from the root of the node on display, as locks address it.
    const std::optional<QList<int>>& activeNodeLine() const { return activeNodeLine_; }

    // ---- presolved flops ------------------------------------------------------------------------------

    // The most similar cached flop for the tab's setup and flop; an empty path when there is none.
    QCoro::Task<SimilarFlopboard> querySimilarFlopboard();
    // With `use` true, shows the cached flop's solution (built from the solution file); with false, goes
    // back to the tab's own solve.
    QCoro::Task<bool> setUsePresolvedFlop(bool use, QList<CardItem> cards, QString path,
                                          std::optional<QList<RangeCardFrequency>> bbRanges,
                                          std::optional<QList<RangeCardFrequency>> otherRanges);

    // ---- notifications --------------------------------------------------------------------------------

    // Fires the tab's change notification.
    void onPostUIChange();
    // The same unless the tab is disposed; the change callback the tab gives its runners.
    void notifyUINeedChange();
    // Fires the tab's change notification; the arguments are not kept.
    void setCompareRanges(TablePosition pos, std::optional<PreflopStage> stage,
                          std::optional<TablePosition> villain);

    // The page goes away: marks the tab disposed and disposes both runners.
    void dispose();

    // ---- internal steps, public for the controller and tests -----------------------------------------

    // Draws a new randomNumber from 1 to 99.
    void resetPreflopRandom();
    void _initPreflopOnStatusChange();
    // Empties the detail rows and sort states, forgets the current actions, pot 0.
    void _clearPostSolverStage();

  private:
    QCoro::Task<bool> _createSolver(QList<CardItem> flop, std::weak_ptr<ScreenContext> context);
    QCoro::Task<bool> _createPresolvedSolver(QList<CardItem> cards, QString path,
                                             std::optional<QList<RangeCardFrequency>> bbRanges,
                                             std::optional<QList<RangeCardFrequency>> otherRanges);
    QCoro::Task<bool> _dealCard(CardItem card, TableStage street, const char* logPrefix);
    void _disposeDirectSolver();
    void _disposePresolvedSolver();
    void _retire(std::shared_ptr<SolverProxy> runner);
    // Completes once every dropped runner's run has returned.
    QCoro::Task<void> _waitForRetiredRuns();
    // Points the similar-flop query at the cached situation nearest to the line that reached the flop.
    void _setSimilarFlopSituationFromLine();
    void _takeActionsFrom(const SolverProxy& runner);
    // The average mix of the edit's classes (all without a choice) at the node on display, or none.
    QList<double> lockMixOfShownNode() const;
    std::function<void()> _changeCallback();

    NotifierFamily<PostFlopNotify>& notifyContext_;

    TablePosition heroPos_ = TablePosition::UTG;
    int maxPlayerCount_ = 6;
    int maxBB_ = 100;
    MatchType matchType_ = MatchType::Cash;
    std::optional<QString> tag_;
    bool duringBuildRange_ = false;
    std::shared_ptr<HeroPreflopStrategy> heroStrategy_;
    int randomNumber_ = 0;

    std::optional<PreflopStage> preflopStage_;
    std::optional<TablePosition> villainPos_;
    std::shared_ptr<PrelopActionNode> currentPreflopNode_;
    std::optional<PreflopNodeList> preflopActiveNodes_;

    QList<CardItem> flopCards_;
    std::optional<CardItem> turnCard_;
    std::optional<CardItem> riverCard_;

    bool usePresolvedFlop_ = false;
    std::shared_ptr<SolverProxy> directSolverProxy_;
    std::shared_ptr<SolverProxy> presolvedSolverProxy_;
    // Bumped whenever the exact solve is dropped, so that a start that was dropped while it read the
    // settings steps aside instead of installing its runner.
    int directSolveGeneration_ = 0;
    // Dropped runners whose cancelled run has not returned yet: a new solve waits for them.
    std::vector<std::weak_ptr<SolverProxy>> retiringRunners_;
    std::optional<QString> directSolveFailure_;
    bool flopNotHeadsUp_ = false;
    int directSolveSettingsRevision_ = 0;

    std::shared_ptr<PostFlopActionNode> activePostflopNode_;
    std::optional<RangeDetails> activeNodeDetails_;
    std::optional<SeatRangeDetails> activeNodeAllPosDetails_;
    std::optional<QStringList> currentActions_;
    std::optional<QList<int>> activeNodeLine_;
    int potSize_ = 0;
    int nodeRevision_ = 0;
    int behind_ = 0;
};
