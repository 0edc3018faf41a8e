// The action-line bar: its state, the preflop line, the flop choice and the node strategy cache.
#include "BaseActionNodeCollectionLogic.h"

#include <stdexcept>
#include <utility>

#include "PostflopActionNode.h"
#include "PreflopActionNode.h"
#include "StateNotifys.h"
#include "model/enum_text.h"
#include "utils/log.h"

BaseActionNodeCollectionLogic::BaseActionNodeCollectionLogic(std::shared_ptr<TabData> tabData,
                                                             bool duringMaking,
                                                             std::shared_ptr<CardPicker> cardPicker,
                                                             std::shared_ptr<ScreenContext> screenContext)
    : tabData_(std::move(tabData)),
      duringMaking_(duringMaking),
      cardPicker_(std::move(cardPicker)),
      screenContext_(std::move(screenContext)) {
    // Rounded up to whole milliseconds, the unit QTimer counts in, so the wait is never shorter
    // than the constant; 1.2 ms would become 2 ms.
    const auto interval = std::chrono::ceil<std::chrono::milliseconds>(kNextCardPickerDelay);
    for (QTimer* timer : {&flopPickerTimer_, &turnPickerTimer_, &riverPickerTimer_}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(interval);
    }
    // The timers belong to this object, so their handlers never outlive it.
    QObject::connect(&flopPickerTimer_, &QTimer::timeout, [this] {
        // The condition is tested when the timer fires, not when it starts, since the seats may
        // have been reset during the delay. The turn and river handlers test the finished nodes of
        // the street before them in the same way.
        if (!disposed_ && tabData_->preflopActiveNodes()) {
            // A QCoro task starts at once and runs on after its handle is destroyed, so the
            // handler returns to the event loop while the picker is still open.
            QCoro::Task<void> flow = showFlopCardSelect();
            Q_UNUSED(flow);
        }
    });
    QObject::connect(&turnPickerTimer_, &QTimer::timeout, [this] {
        if (!disposed_ && tabData_->flopFinishNodes) {
            QCoro::Task<void> flow = showTurnCardSelect();
            Q_UNUSED(flow);
        }
    });
    QObject::connect(&riverPickerTimer_, &QTimer::timeout, [this] {
        if (!disposed_ && tabData_->turnFinishNodes) {
            QCoro::Task<void> flow = showRiverCardSelect();
            Q_UNUSED(flow);
        }
    });
}

// ---- the kinds
// ---------------------------------------------------------------------------------------------

std::shared_ptr<Max6PreflopActionNodeCollectionLogic> Max6PreflopActionNodeCollectionLogic::create(
    std::shared_ptr<TabData> tabData, bool duringMaking, std::shared_ptr<CardPicker> cardPicker,
    std::shared_ptr<ScreenContext> screenContext) {
    // The object has to live in a shared_ptr: the callbacks use weak_from_this() and the
    // coroutines shared_from_this().
    return std::make_shared<Max6PreflopActionNodeCollectionLogic>(
        std::move(tabData), duringMaking, std::move(cardPicker), std::move(screenContext));
}

std::shared_ptr<ActionNodeCollection> Max6PreflopActionNodeCollectionLogic::doCreatePreflopCollection() {
    // Not to be called from the constructor: weak_from_this() is still empty there, and the finish
    // and notify callbacks would never reach this object.
    return ActionNodeCollection::max6(getTabData(), _ignoreNode(), _ignoreNode(), getTabData()->heroPos(),
                                      _ignoreNode(), _preflopFinishCallback(), _preflopNotifyCallback());
}

std::shared_ptr<Max9PreflopActionNodeCollectionLogic> Max9PreflopActionNodeCollectionLogic::create(
    std::shared_ptr<TabData> tabData, bool duringMaking, std::shared_ptr<CardPicker> cardPicker,
    std::shared_ptr<ScreenContext> screenContext) {
    return std::make_shared<Max9PreflopActionNodeCollectionLogic>(
        std::move(tabData), duringMaking, std::move(cardPicker), std::move(screenContext));
}

std::shared_ptr<ActionNodeCollection> Max9PreflopActionNodeCollectionLogic::doCreatePreflopCollection() {
    return ActionNodeCollection::max9(getTabData(), _ignoreNode(), _ignoreNode(), getTabData()->heroPos(),
                                      _ignoreNode(), _preflopFinishCallback(), _preflopNotifyCallback());
}

std::shared_ptr<BaseActionNodeCollectionLogic> createActionNodeCollectionLogic(
    std::shared_ptr<TabData> tabData, bool duringMaking, std::shared_ptr<CardPicker> cardPicker,
    std::shared_ptr<ScreenContext> screenContext) {
    // Only a count of exactly 9 gives the nine-seat line; every other value gets the six-seat one.
    if (tabData->maxPlayerCount() == 9) {
        return Max9PreflopActionNodeCollectionLogic::create(std::move(tabData), duringMaking,
                                                            std::move(cardPicker), std::move(screenContext));
    }
    return Max6PreflopActionNodeCollectionLogic::create(std::move(tabData), duringMaking,
                                                        std::move(cardPicker), std::move(screenContext));
}

// ---- preflop line
// ------------------------------------------------------------------------------------------

ActionNodeCollection::NodeCallback BaseActionNodeCollectionLogic::_ignoreNode() const {
    // The preflop line reports its changes through the finish and notify callbacks alone, so its
    // node events go to a function that does nothing.
    return [](const std::shared_ptr<ActionNode>&) {};
}

ActionNodeCollection::FinishCallback BaseActionNodeCollectionLogic::_preflopFinishCallback() {
    // The capture is weak because this object owns the collection and the collection owns the
    // callback; a strong pointer would close a cycle and neither would be freed.
    return [weak = weak_from_this()](bool finished, const std::optional<ActionNodeList>& nodes) {
        if (const auto self = weak.lock()) {
            self->onFinishOnPreflop(finished, nodes);
        }
    };
}

ActionNodeCollection::NotifyCallback BaseActionNodeCollectionLogic::_preflopNotifyCallback() {
    return [weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->onNotifyStateChangeForPreflop();
        }
    };
}

void BaseActionNodeCollectionLogic::createPreflopCollectionIfNeed() {
    // The line is rebuilt only when one of these values differs from those it was built with. If
    // the hero moves from BU to CO, the old nodes carry the wrong heroPos and a new line replaces
    // them; with equal values the existing line and its decisions stay.
    const ActionBarBuiltSettings current{tabData_->maxPlayerCount(), tabData_->maxBB(), tabData_->matchType(),
                                         tabData_->heroPos(), duringMaking_};
    if (preflopCollection_ && current == builtSettings_) {
        return;
    }
    if (preflopCollection_ && (tabData_->stage != TableStage::Preflop || flopCollection_)) {
        // Done before the line is replaced, because the street lines and the cached strategies
        // follow from the decisions of the old one.
        returnToPreflopLine();
    }
    preflopCollection_ = doCreatePreflopCollection();
    builtSettings_ = current;
}

// Leaves the postflop part and keeps preflopCollection_ untouched, so the preflop decisions are
// still there afterwards. createPreflopCollectionIfNeed and startNewHand replace that line
// themselves after this call.
void BaseActionNodeCollectionLogic::returnToPreflopLine() {
    // The flows still waiting (a picker, a deal, a move back) find their board choice gone.
    ++boardChoice_;
    // A picker due to open after a delay would otherwise appear over the preflop line.
    flopPickerTimer_.stop();
    turnPickerTimer_.stop();
    riverPickerTimer_.stop();
    _dropCollection(Street::River);
    _dropCollection(Street::Turn);
    _dropCollection(Street::Flop);
    similarFlopResult_.reset();
    clearAllCacheStrategy();
    tabData_->returnToPreflop();
    logInfo("back to the preflop line");
    _notifyActionArea();
}

void BaseActionNodeCollectionLogic::startNewHand() {
    returnToPreflopLine();
    if (preflopCollection_) {
        // Nodes of the old hand may still be held elsewhere; emptying their list makes
        // isInCollection() false for them.
        preflopCollection_->dispose();
    }
    preflopCollection_ = doCreatePreflopCollection();
    tabData_->resetFlop();
    tabData_->resetPreflopStage();
    logInfo("new hand");
    // returnToPreflopLine has already notified once, but before the new line existed and the tab
    // was reset, so the area has to be told again.
    _notifyActionArea();
}

void BaseActionNodeCollectionLogic::onNotifyStateChangeForPreflop() {
    std::shared_ptr<PrelopActionNode> heroNode;
    if (preflopCollection_) {
        if (const auto last = std::dynamic_pointer_cast<PrelopActionNode>(preflopCollection_->tail())) {
            // The search starts from the tail, so the result follows the current end of the line.
            // Without a hero node, the node, stage and villain are all handed to the tab as none.
            heroNode = last->getLastHeroNode();
        }
    }
    std::optional<PreflopStage> stage;
    std::optional<TablePosition> villain;
    if (heroNode) {
        stage = heroNode->getCurrentStage();
        villain = heroNode->getCurrentVallian();
    }
    tabData_->setPreflopStageAndVallianPos(heroNode, stage, villain);
    _notifyActionArea();
}

// Handles three cases. An unfinished line resets the flop and stores the seats handed on. A
// finished line stores them and, with two or more, schedules the flop picker. A finished line
// while duringMaking_ is set stores nothing and opens no picker. Missing nodes count as an empty
// list, and the tab's onPrevFlopChange() follows in every case.
void BaseActionNodeCollectionLogic::onFinishOnPreflop(bool finished,
                                                      const std::optional<ActionNodeList>& nodes) {
    const PreflopNodeList seats =
        nodes ? ActionNodeCollection::nodesAs<PrelopActionNode>(*nodes) : PreflopNodeList();
    if (!finished) {
        logDebug("not finished");
        tabData_->resetFlop();
        tabData_->setPreflopActiveNodes(seats);
    } else if (!duringMaking_) {
        tabData_->setPreflopActiveNodes(seats);
        // A flop needs two players: if all fold to BB, one seat is left and no picker comes; with
        // BU and BB left, the timer starts.
        if (seats.size() < 2) {
            logInfo("Not Enter preflop,because others folded");
        } else {
            for (const std::shared_ptr<PrelopActionNode>& node : seats) {
                logInfo(name(node->pos) + " enter post flop");
            }
            // The seats are stored before this, since the timer's handler opens the picker only if
            // the tab has them.
            _startNextCardTimer(flopPickerTimer_);
        }
    }
    tabData_->onPrevFlopChange();
}

QList<TablePosition> BaseActionNodeCollectionLogic::getFlopActivePlayerPos() const {
    QList<TablePosition> seats;
    if (tabData_->usePresolvedFlop()) {
        // A presolved flop has fixed seats, whatever was played on the preflop line: BB against
        // UTG or BB against BU.
        seats = {TablePosition::BB, tabData_->bbVsUtg ? TablePosition::UTG : TablePosition::BU};
    } else if (const std::optional<PreflopNodeList>& nodes = tabData_->preflopActiveNodes()) {
        for (const std::shared_ptr<PrelopActionNode>& node : *nodes) {
            seats.append(node->pos);
        }
    }
    // The order matters to ActionNodeCollection::postflop, which lets the first seat act and takes
    // the last as its opponent. Without stored nodes the list is empty, which that factory
    // rejects.
    TabData::sortPoitionForPostFlop(seats);
    return seats;
}

// ---- the flop choice
// ---------------------------------------------------------------------------------------

QCoro::Task<void> BaseActionNodeCollectionLogic::showFlopCardSelect() {
    // Holds the object in the coroutine frame, so it survives the waits even if its owner lets go.
    // The other flows do the same.
    const auto self = shared_from_this();
    // The lambda is not a coroutine itself; it only starts _chooseFlop, whose frame holds its own
    // `self`, so no captured value has to outlive the call.
    QCoro::Task<GuardResult<void>> guarded =
        runOnAutoLogExceptionAsync<void>([self]() -> QCoro::Task<void> { return self->_chooseFlop(); },
                                         {.name = QStringLiteral("showFlopCardSelect")});
    co_await guarded;
}

QCoro::Task<void> BaseActionNodeCollectionLogic::_chooseFlop() {
    const auto self = shared_from_this();
    QCoro::Task<std::optional<QList<CardItem>>> pick = _pickCards(3, {});
    const std::optional<QList<CardItem>> picked = co_await pick;
    // The object may have been disposed while the picker was open. A picker closed without cards
    // also ends here, before _playFlop, so the current flop and its lines stay.
    if (disposed_ || !picked) {
        co_return;
    }
    QCoro::Task<void> play = _playFlop(*picked);
    co_await play;
}

QCoro::Task<void> BaseActionNodeCollectionLogic::retryFlopSolve() {
    const auto self = shared_from_this();
    // Solves the stored flop again without asking for cards. Anything but three cards means there
    // is no complete flop to retry. From here it is a full new choice through _playFlop: the
    // street lines are rebuilt and the cache is emptied.
    const QList<CardItem> cards = tabData_->flopCards();
    if (disposed_ || cards.size() != 3) {
        co_return;
    }
    QCoro::Task<GuardResult<void>> guarded = runOnAutoLogExceptionAsync<void>(
        [self, cards]() -> QCoro::Task<void> { return self->_playFlop(cards); },
        {.name = QStringLiteral("retryFlopSolve")});
    co_await guarded;
}

// The cards are taken by value, because the frame needs its own copy across the waits.
QCoro::Task<void> BaseActionNodeCollectionLogic::_playFlop(QList<CardItem> cards) {
    const auto self = shared_from_this();
    // Marks this flow. If it holds 4 and another flop is chosen, the counter moves to 5 and the
    // older flow stops touching the bar at its next check. returnToPreflopLine and dispose raise
    // the counter for the same reason.
    const int choice = ++boardChoice_;
    clearAllCacheStrategy();

    // Started now and waited for below: the flop line and the similar-flop query do not wait for the solve.
    QCoro::Task<bool> solve = tabData_->setFlopCards(cards, screenContext_);

    _dropCollection(Street::Turn);
    _dropCollection(Street::River);
    _dropCollection(Street::Flop);
    // The earlier board's result must not stand in the bar while the new query runs.
    similarFlopResult_.reset();
    flopCollection_ = _createStreetCollection(Street::Flop, getFlopActivePlayerPos());

    QCoro::Task<SimilarFlopboard> query = tabData_->querySimilarFlopboard();
    SimilarFlopboard similar = co_await query;
    // An outdated flow skips only this step and does not return yet: the solve it started is still
    // awaited below.
    if (_isCurrentChoice(choice)) {
        similarFlopResult_ = std::move(similar);
        _notifyActionArea();
    }

    const bool solved = co_await solve;
    // With the presolved flop in use, the solve just finished is not the solution on show, so the
    // first node is left alone. The test for flopCollection_ is needed because _showFirstFlopNode
    // dereferences it unchecked.
    if (!_isCurrentChoice(choice) || !solved || tabData_->usePresolvedFlop() || !flopCollection_) {
        co_return;
    }
    QCoro::Task<void> show = _showFirstFlopNode(choice);
    co_await show;
}

QCoro::Task<void> BaseActionNodeCollectionLogic::_showFirstFlopNode(int choice) {
    const auto self = shared_from_this();
    const auto first = std::dynamic_pointer_cast<PostFlopActionNode>(flopCollection_->head());
    QCoro::Task<std::optional<NodeStrategyRecord>> query = _queryNodeStrategy(first);
    const std::optional<NodeStrategyRecord> record = co_await query;
    // Checked again, since the board may have changed during the query; otherwise a node of a
    // dropped line would become the active one.
    if (!_isCurrentChoice(choice)) {
        co_return;
    }
    // The node and its strategy are set before the two notifications below, so that whoever reacts
    // to them reads the new state.
    _setActiveNode(first, record);
    logInfo("finish solver building");
    tabData_->onPostUIChange();
    _notifyActionArea();
}

// Returns none when the picker was closed, and throws when the answer has the wrong number of
// cards, a repeated card or one from `excluded`. A caller can therefore take any returned list as
// `count` different cards that are not in `excluded`.
QCoro::Task<std::optional<QList<CardItem>>> BaseActionNodeCollectionLogic::_pickCards(
    int count, QList<CardItem> excluded) {
    const auto self = shared_from_this();
    QCoro::Task<std::optional<QList<CardItem>>> ask =
        cardPicker_->pickCards(CardPickRequest{count, excluded, 60, 60});
    const std::optional<QList<CardItem>> picked = co_await ask;
    if (!picked) {
        // The bar keeps a place that opens the picker again.
        logInfo("card picker closed without cards");
        co_return std::nullopt;
    }
    QStringList texts;
    for (const CardItem& card : *picked) {
        texts.append(card.toString());
    }
    logInfo("picked cards:" + texts.join(","));
    bool usable = picked->size() == count;
    for (qsizetype i = 0; usable && i < picked->size(); ++i) {
        const CardItem& card = picked->at(i);
        // indexOf finds the first equal card, so a repeat shows up as a smaller index: in Ah, Kd,
        // Ah the card at 2 is found at 0 and the pick is refused.
        usable = !excluded.contains(card) && picked->indexOf(card) == i;
    }
    if (!usable) {
        // Thrown rather than returned as none, which already means a closed picker. The exception
        // leaves _chooseFlop before _playFlop starts, so the board is unchanged.
        throw std::runtime_error(kInvalidPickedCardsError + texts.join(",").toStdString());
    }
    co_return picked;
}

// ---- node strategies
// ---------------------------------------------------------------------------------------

QCoro::Task<std::optional<NodeStrategyRecord>> BaseActionNodeCollectionLogic::_queryNodeStrategy(
    std::shared_ptr<PostFlopActionNode> node) {
    if (!node) {
        co_return std::nullopt;
    }
    // The cache is asked before isSolved(), so a node seen once keeps its record even while the
    // tab has no finished solution. The key is the node, not the seat, so two decisions of one
    // seat on a street have separate records.
    if (const auto cached = strategyCache_.find(node); cached != strategyCache_.end()) {
        co_return cached->second;
    }
    // None is returned without being cached, here and when the solver has no info, so a later
    // query for the node tries again.
    if (!tabData_->isSolved()) {
        co_return std::nullopt;
    }
    logInfo("try to get current info for pos:" + toString(node->pos));
    const std::shared_ptr<SolverProxy> runner = tabData_->activeSolverProxy();
    std::optional<CurrentSolverInfo> info = runner ? runner->getSolverInfo(node->pos) : std::nullopt;
    if (!info) {
        logError("no solver info for pos:" + toString(node->pos));
        co_return std::nullopt;
    }
    // Only noted in the log; the record is cached and returned like any other.
    if (TabData::isChanceOrTerminal(info->actions)) {
        logInfo("is chance node");
    }
    logInfo("current actions in query node strategy:" + info->actions.join(",") +
            ",potsize:" + QString::number(info->potSize));
    strategyCache_.insert_or_assign(node, *info);
    co_return info;
}

void BaseActionNodeCollectionLogic::clearAllCacheStrategy() {
    strategyCache_.clear();
}

void BaseActionNodeCollectionLogic::_setActiveNode(const std::shared_ptr<PostFlopActionNode>& node,
                                                   const std::optional<NodeStrategyRecord>& record) {
    if (record) {
        tabData_->setActivePostflopActionNode(node, record->currentPosDetails, record->allPosDetails,
                                              record->actions, record->potSize, record->behind, record->line);
    } else {
        // Without a record the node still becomes the active one, with none in place of each
        // solver value, so values of the node before it are not passed along.
        tabData_->setActivePostflopActionNode(node, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    }
}

void BaseActionNodeCollectionLogic::_notifyActionArea() const {
    // The notifier is looked up by the tab's id, so the change is counted for this tab. Callers
    // change their state first and notify last.
    areaStateListener().read(tabData_->id)->increaseChange();
}

void BaseActionNodeCollectionLogic::_startNextCardTimer(QTimer& timer) {
    // Starting a running QTimer restarts it, so two finishes in quick succession open one picker,
    // a full delay after the second.
    timer.start();
}

// ---- dispose
// -----------------------------------------------------------------------------------------------

void BaseActionNodeCollectionLogic::dispose() {
    // Set before anything is torn down: the timer handlers and the flows waiting for a picker test
    // this flag before they go on.
    disposed_ = true;
    ++boardChoice_;
    flopPickerTimer_.stop();
    turnPickerTimer_.stop();
    riverPickerTimer_.stop();
    if (preflopCollection_) {
        // Only the list is emptied; the pointer stays set. The street lines are dropped below, and
        // unlike returnToPreflopLine nothing here notifies the action area.
        preflopCollection_->dispose();
    }
    _dropCollection(Street::Flop);
    _dropCollection(Street::Turn);
    _dropCollection(Street::River);
    tabData_->resetFlop();
    logInfo("preflop widget dispose");
}
