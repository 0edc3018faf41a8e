#pragma once

// The logic of the action-line bar under an analysis tab's table, everything but its drawing. It owns the
// four lines of the hand (preflop, flop, turn, river), makes them, reacts to their callbacks, asks the
// user for the board cards through a CardPicker, pushes the hero's preflop stage and villain into the tab,
// moves the solver along the path the user clicks (replaying the path from the root when an earlier
// decision changes) and caches the solver's strategy of each postflop node. It also drives the switch
// between the tab's own solve and the solution of the most similar presolved flop.
//
// Two kinds make the preflop line: Max6PreflopActionNodeCollectionLogic for 6-seat tables and
// Max9PreflopActionNodeCollectionLogic for 9-seat tables. A bar lives in a std::shared_ptr (create() makes
// one): its flows keep it alive until they complete, and after every wait they stop when the bar was
// disposed or a newer board choice replaced theirs. All of it runs on the application's event loop.
//
// The screen calls content() on every redraw (which also replaces the preflop line when the table setup
// changed), draws what it gives, and forwards clicks to the nodes, to the three board-card choices and to
// the similar-flop boxes. Every flow catches its own failures and logs them.

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>

#include "ActionBarContent.h"
#include "ActionNodeCollection.h"
#include "CardPicker.h"
#include "model/ScreenContext.h"
#include "model/SolverProxy.h"
#include "model/TabData.h"
#include "model/table_position.h"
#include "model/tables.h"

class PostFlopActionNode;
class PrelopActionNode;

// The solver's strategy at one postflop node: the deciding seat's table, both seats' tables, the
// node's actions and its pot, as the runner read them when the node became current.
using NodeStrategyRecord = CurrentSolverInfo;

// The table setup the preflop line was made for.
struct ActionBarBuiltSettings {
    int maxPlayerCount = 0;
    int maxBB = 0;
    MatchType matchType = MatchType::MTT;
    std::optional<TablePosition> heroPos;
    bool duringMaking = false;

    bool operator==(const ActionBarBuiltSettings&) const = default;
};

class BaseActionNodeCollectionLogic : public std::enable_shared_from_this<BaseActionNodeCollectionLogic> {
  public:
    // The wait between the end of a street and the card picker of the next one, so that the picker
    // opens outside the click that ended the street. Timers tick in whole milliseconds, so it fires
    // after 1 ms.
    static constexpr std::chrono::microseconds kNextCardPickerDelay{500};

    // Error texts of the card choices.
    static constexpr char kInvalidPickedCardsError[] = "invalid picked cards:";
    static constexpr char kNoChosenActionError[] = "no chosen action on the node of ";
    static constexpr char kNoSolverError[] = "no solver to move";
    static constexpr char kStreetNotFinishedError[] = "the street before is not finished by two seats";

    // duringMaking: the range maker's flag (no flop is asked for while ranges are being built).
    BaseActionNodeCollectionLogic(std::shared_ptr<TabData> tabData, bool duringMaking,
                                  std::shared_ptr<CardPicker> cardPicker,
                                  std::shared_ptr<ScreenContext> screenContext);
    virtual ~BaseActionNodeCollectionLogic() = default;
    BaseActionNodeCollectionLogic(const BaseActionNodeCollectionLogic&) = delete;
    BaseActionNodeCollectionLogic& operator=(const BaseActionNodeCollectionLogic&) = delete;

    // ---- state ----------------------------------------------------------------------------------------

    const std::shared_ptr<TabData>& getTabData() const { return tabData_; }
    bool duringMaking() const { return duringMaking_; }
    const ActionBarBuiltSettings& builtSettings() const { return builtSettings_; }
    // The last answer of the similar-flop query; none before the first flop choice and while a new one
    // is asked for.
    const std::optional<SimilarFlopboard>& similarFlopResult() const { return similarFlopResult_; }
    const std::shared_ptr<ActionNodeCollection>& preflopCollection() const { return preflopCollection_; }
    const std::shared_ptr<ActionNodeCollection>& flopCollection() const { return flopCollection_; }
    const std::shared_ptr<ActionNodeCollection>& turnCollection() const { return turnCollection_; }
    const std::shared_ptr<ActionNodeCollection>& riverCollection() const { return riverCollection_; }
    const std::unordered_map<std::shared_ptr<PostFlopActionNode>, NodeStrategyRecord>& strategyCache() const {
        return strategyCache_;
    }
    bool isDisposed() const { return disposed_; }

    // ---- the bar --------------------------------------------------------------------------------------

    // One redraw: replaces the preflop line when needed (createPreflopCollectionIfNeed) and describes
    // what the bar shows. When the similar-flop block is shown without a similar flop, it also starts
    // resetOnFailFindSimilarFlop().
    ActionBarContent content();

    // Makes a new preflop line when there is none or the tab's seat count, stack depth, match type or
    // hero seat, or the bar's duringMaking flag, differ from builtSettings. A setup changed on a later
    // street also takes the tab back to the preflop street (returnToPreflopLine).
    void createPreflopCollectionIfNeed();

    // Back to the preflop line with its decisions: the board, the street lines and both solves go, the
    // seats that finished the line stay (so the flop place offers the picker again).
    void returnToPreflopLine();
    // A new hand at the same table and hero seat: back to the preflop line, which starts afresh.
    void startNewHand();

    // A new preflop line of this kind's seats for the tab, with the preflop callbacks.
    virtual std::shared_ptr<ActionNodeCollection> doCreatePreflopCollection() = 0;

    // The seats of the flop line in postflop acting order: BB and UTG or BU for the similar flop's
    // solution, else the seats that finished the preflop line.
    QList<TablePosition> getFlopActivePlayerPos() const;

    // ---- preflop --------------------------------------------------------------------------------------

    // The preflop line changed: the hero's last node, its stage and villain go to the tab.
    void onNotifyStateChangeForPreflop();
    // The preflop line reports its end (or that it is open again).
    void onFinishOnPreflop(bool finished, const std::optional<ActionNodeList>& nodes);

    // ---- board cards ----------------------------------------------------------------------------------

    // Asks for the flop, solves it and starts the flop line; completes when the flop line is ready or
    // the flow has failed (logged; the picker closed without cards changes nothing).
    QCoro::Task<void> showFlopCardSelect();
    // Solves the flop on the board again (after a failed solve), as if it had just been picked.
    QCoro::Task<void> retryFlopSolve();

    // ---- node locks -------------------------------------------------------------------------------------

    // The line to the node on display as the page names it ("BB Check · BU Bet 75% · 7h"), "Root" at the root.
    QString lineTextOfActiveNode() const;
    // Solves again with the tab's locks, then reads every node the line shows anew and shows the node on
    // display with its new figures. Failures reach the caller.
    QCoro::Task<void> solveAgainWithLocks();
    // Asks for the turn / river (the cards in play excluded), moves the solver back when that street is
    // dealt again, deals it and starts the street's line.
    QCoro::Task<void> showTurnCardSelect();
    QCoro::Task<void> showRiverCardSelect();

    // ---- postflop -------------------------------------------------------------------------------------

    // The node's strategy record from the cache, else from the runner in use (then cached); none while
    // the tab is not solved.
    QCoro::Task<std::optional<NodeStrategyRecord>> _queryNodeStrategy(
        std::shared_ptr<PostFlopActionNode> node);
    void clearAllCacheStrategy();

    // A postflop node is about to play a different action: cut the later streets and move the solver
    // back to the node's decision by replaying the path from the root. Failures reach the node.
    QCoro::Task<void> _onSelectDiffActionOnPostFlopNode(std::shared_ptr<PostFlopActionNode> node);
    // Moves the solver to right after the node's action (before a street is dealt again).
    QCoro::Task<void> _switchToNode(std::shared_ptr<PostFlopActionNode> node);
    // Appends, for every node of the line other than excludedNode, the index of its chosen action.
    static void _appendActionIndexOfCollection(const ActionNodeCollection& collection,
                                               const std::shared_ptr<PostFlopActionNode>& excludedNode,
                                               QList<int>& history);

    // Callbacks of the street lines.
    QCoro::Task<void> _onPendingActionNodeChange(std::shared_ptr<PostFlopActionNode> node);
    QCoro::Task<void> _onClickActionNodeOfFlop(std::shared_ptr<PostFlopActionNode> node);
    QCoro::Task<void> _onClickActionNodeOfTurn(std::shared_ptr<PostFlopActionNode> node);
    QCoro::Task<void> _onClickActionNodeOfRiver(std::shared_ptr<PostFlopActionNode> node);
    void _onFinishStageForFlop(bool finished, const std::optional<ActionNodeList>& nodes);
    void _onFinishStageForTurn(bool finished, const std::optional<ActionNodeList>& nodes);
    void _onFinishStageForRiver(bool finished, const std::optional<ActionNodeList>& nodes);

    // ---- similar presolved flop ----------------------------------------------------------------------

    // What the similar-flop block shows.
    SimilarFlopBlockView similarFlopBlockView() const;
    // The block's "Use presolved flop" box changed to `use`.
    QCoro::Task<void> changeUsePresolvedFlop(bool use);
    // The selection boxes changed ("3Bet Pot" sets singleRaisePot to its opposite, "BB vs Button"
    // bbVsUtg); the similar-flop query runs again for the new selection, and the similar flop in use is
    // built again from its answer.
    void changeSingleRaisePot(bool singleRaisePot);
    void changeBbVsUtg(bool bbVsUtg);
    QCoro::Task<void> _querySimilarFlopAgain();
    // After a selection change: builds the stored similar flop again (or goes back to the own solve when
    // there is none) and switches the flop line. True when the similar flop is in use afterwards.
    QCoro::Task<bool> setUsePresolvedFlop();
    // Replaces the flop line for the solution now in use and shows its first node's strategy.
    QCoro::Task<void> switchBetweenDirectToSimilarFlop();
    // No similar flop: goes back to the tab's own solve when the similar one was in use.
    QCoro::Task<void> resetOnFailFindSimilarFlop();

    // ---- a cached flop opened from elsewhere (the reports page) ------------------------------------

    // Whether the preflop line is finished as the situation's: single-raised pot, the in-position seat
    // raises and the big blind calls (everyone else folds); 3-bet pot, the big blind 3-bets and the opener
    // calls.
    bool preflopLineIs(TablePosition ipPos, bool is3bet) const;
    // Makes the preflop line the situation's (a new hand, the line clicked through), unless it already is;
    // the flop picker the finished line would open is not opened. False when the line cannot be played so.
    bool playSituationLine(TablePosition ipPos, bool is3bet);
    // Shows the cached flop of the situation (its board, the solution file and the ranges stored beside it)
    // in place of a solve: the board becomes the flop without the tab's own solve, the similar-flop block
    // offers that file, and the flop line starts on its solution. Unticking "Use presolved flop" then
    // solves the flop itself. The preflop line must already be the situation's.
    QCoro::Task<void> openPresolvedFlop(QList<CardItem> cards, SimilarFlopboard presolved, TablePosition ipPos,
                                        bool is3bet);

    // The bar leaves the screen: the lines are emptied and dropped, the tab loses its board, and the
    // running flows stop at their next wait.
    void dispose();

  protected:
    // The preflop line callbacks for doCreatePreflopCollection.
    ActionNodeCollection::NodeCallback _ignoreNode() const;
    ActionNodeCollection::FinishCallback _preflopFinishCallback();
    ActionNodeCollection::NotifyCallback _preflopNotifyCallback();

  private:
    enum class Street { Flop, Turn, River };

    QCoro::Task<void> _chooseFlop();
    QCoro::Task<void> _playFlop(QList<CardItem> cards);
    QCoro::Task<void> _chooseLaterCard(Street street);
    QCoro::Task<void> _moveSolverTo(std::shared_ptr<PostFlopActionNode> node, bool includeNode);
    // The picked cards; none when the picker was closed without cards (logged, not an error).
    QCoro::Task<std::optional<QList<CardItem>>> _pickCards(int count, QList<CardItem> excluded);
    QCoro::Task<void> _makeNodeActive(std::shared_ptr<PostFlopActionNode> node);
    QCoro::Task<void> _startStreetLine(Street street, QList<TablePosition> seats);

    std::shared_ptr<ActionNodeCollection> _createStreetCollection(Street street, QList<TablePosition> seats);
    std::shared_ptr<ActionNodeCollection>& _collectionOf(Street street);
    void _dropCollection(Street street);
    // The street whose line holds the node, none when it is on no current line.
    std::optional<Street> _streetOf(const std::shared_ptr<PostFlopActionNode>& node) const;
    QList<TablePosition> _getTurnActivePlayerPos() const;
    QList<TablePosition> _getRiverActivePlayerPos() const;
    // The flop the solution in use was solved for.
    QList<CardItem> _flopInUse() const;
    // Reads the first flop node's strategy and shows it, unless a newer board choice came meanwhile.
    QCoro::Task<void> _showFirstFlopNode(int choice);
    void _setActiveNode(const std::shared_ptr<PostFlopActionNode>& node,
                        const std::optional<NodeStrategyRecord>& record);
    void _notifyActionArea() const;
    void _startNextCardTimer(QTimer& timer);
    // The flows that wait stop when this changed since they started (a new board choice, or dispose).
    bool _isCurrentChoice(int boardChoice) const { return !disposed_ && boardChoice == boardChoice_; }

    std::shared_ptr<TabData> tabData_;
    const bool duringMaking_;
    std::shared_ptr<CardPicker> cardPicker_;
    std::shared_ptr<ScreenContext> screenContext_;

    ActionBarBuiltSettings builtSettings_;
    std::optional<SimilarFlopboard> similarFlopResult_;
    std::shared_ptr<ActionNodeCollection> preflopCollection_;
    std::shared_ptr<ActionNodeCollection> flopCollection_;
    std::shared_ptr<ActionNodeCollection> turnCollection_;
    std::shared_ptr<ActionNodeCollection> riverCollection_;
    std::unordered_map<std::shared_ptr<PostFlopActionNode>, NodeStrategyRecord> strategyCache_;

    QTimer flopPickerTimer_;
    QTimer turnPickerTimer_;
    QTimer riverPickerTimer_;
    // Bumped at every flop choice and at dispose.
    int boardChoice_ = 0;
    bool disposed_ = false;
};

// The bar of a 6-seat table: preflop seats UTG, HJ, CO, BU, SB, BB.
class Max6PreflopActionNodeCollectionLogic : public BaseActionNodeCollectionLogic {
  public:
    static std::shared_ptr<Max6PreflopActionNodeCollectionLogic> create(
        std::shared_ptr<TabData> tabData, bool duringMaking, std::shared_ptr<CardPicker> cardPicker,
        std::shared_ptr<ScreenContext> screenContext);
    using BaseActionNodeCollectionLogic::BaseActionNodeCollectionLogic;
    std::shared_ptr<ActionNodeCollection> doCreatePreflopCollection() override;
};

// The bar of a 9-seat table: all nine seats.
class Max9PreflopActionNodeCollectionLogic : public BaseActionNodeCollectionLogic {
  public:
    static std::shared_ptr<Max9PreflopActionNodeCollectionLogic> create(
        std::shared_ptr<TabData> tabData, bool duringMaking, std::shared_ptr<CardPicker> cardPicker,
        std::shared_ptr<ScreenContext> screenContext);
    using BaseActionNodeCollectionLogic::BaseActionNodeCollectionLogic;
    std::shared_ptr<ActionNodeCollection> doCreatePreflopCollection() override;
};

// The bar that matches the tab's seat count.
std::shared_ptr<BaseActionNodeCollectionLogic> createActionNodeCollectionLogic(
    std::shared_ptr<TabData> tabData, bool duringMaking, std::shared_ptr<CardPicker> cardPicker,
    std::shared_ptr<ScreenContext> screenContext);
