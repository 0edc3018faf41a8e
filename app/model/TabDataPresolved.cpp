// TabData: showing the solution of a similar presolved flop instead of the tab's own solve.
#include "bridge_generated.h"
#include "model/PresolvedFlop.h"
#include "model/TabData.h"
#include "native.h"
#include "utils/log.h"

// Finds an already solved flop resembling the tab's own and switches the tab between that solution
// and its own solve. querySimilarFlopboard yields a path and two ranges, the kind of data
// setUsePresolvedFlop takes when switching on; that call passes them to _createPresolvedSolver,
// which runs a new solver proxy and takes the tab's actions from it. The coroutines share
// usePresolvedFlop_ and presolvedSolverProxy_, which can change during a suspension and so are
// checked again after the awaits. Each coroutine holds a shared pointer to the tab, so the object
// outlives its suspensions.
QCoro::Task<SimilarFlopboard> TabData::querySimilarFlopboard() {
    const std::shared_ptr<TabData> self = shared_from_this();
    try {
        QCoro::Task<std::shared_ptr<PresolvedFlop>> findSituation =
            PresolvedFlop::findSimilarFlop(maxPlayerCount_, matchType_, maxBB_, !singleRaisePot,
                                           bbVsUtg ? HeadUpMatch::BBvsUtg : HeadUpMatch::BBvsBu);
        const std::shared_ptr<PresolvedFlop> situation = co_await findSituation;
        if (!situation) {
            co_return SimilarFlopboard{};
        }
        QCoro::Task<std::optional<SimilarFlopResult>> findBoard = situation->findSimilaryCard(flopCards_);
        const std::optional<SimilarFlopResult> similar = co_await findBoard;
        if (!similar) {
            co_return SimilarFlopboard{};
        }
        co_return SimilarFlopboard{similar->path, similar->bbRange, similar->ipRange};
    } catch (...) {
        logError("querySimilarFlopboard", exceptionText(std::current_exception()));
    }
    co_return SimilarFlopboard{};
}

QCoro::Task<bool> TabData::setUsePresolvedFlop(bool use, QList<CardItem> cards, QString path,
                                               std::optional<QList<RangeCardFrequency>> bbRanges,
                                               std::optional<QList<RangeCardFrequency>> otherRanges) {
    const std::shared_ptr<TabData> self = shared_from_this();
    if (use) {
        stage = TableStage::Flop;
        resetTurn();
        // Must be set before the solver is created: _createPresolvedSolver takes over the actions
        // after its awaits only if this flag still holds.
        usePresolvedFlop_ = true;
        onPostUIChange();
        QCoro::Task<bool> create = _createPresolvedSolver(std::move(cards), std::move(path),
                                                          std::move(bbRanges), std::move(otherRanges));
        co_return co_await create;
    }
    _disposePresolvedSolver();
    // A presolved run still suspended at an await finds the flag cleared and leaves the tab's
    // actions alone.
    usePresolvedFlop_ = false;
    resetTurn();
    _clearPostSolverStage();
    if (isDirectSolved()) {
        _takeActionsFrom(*directSolverProxy_);
    }
    stage = TableStage::Flop;
    co_return true;
}

QCoro::Task<bool> TabData::_createPresolvedSolver(QList<CardItem> cards, QString path,
                                                  std::optional<QList<RangeCardFrequency>> bbRanges,
                                                  std::optional<QList<RangeCardFrequency>> otherRanges) {
    const std::shared_ptr<TabData> self = shared_from_this();
    _disposePresolvedSolver();
    auto builder = std::make_shared<SolverBuilder>(apis());
    if (bbRanges) {
        builder->setRange(TablePosition::BB, std::move(*bbRanges));
    }
    if (otherRanges) {
        builder->setRange(bbVsUtg ? TablePosition::UTG : TablePosition::BU, std::move(*otherRanges));
    }
    builder->flopCards = cards;
    builder->destPath = path;

    const std::shared_ptr<SolverProxy> runner = SolverProxy::create(_changeCallback(), builder, cards);
    runner->loadedFromFile = true;
    // Stored before the first await, so a later call can replace it; comparing runner with this
    // member then shows whether this run is still the current one.
    presolvedSolverProxy_ = runner;
    QCoro::Task<double> run = runner->buildAndRun();
    co_await run;
    if (!runner->isDisposed) {
        QCoro::Task<void> readRoot = runner->initFlopSolverData();
        co_await readRoot;
        if (usePresolvedFlop_ && runner == presolvedSolverProxy_ && !runner->isDisposed) {
            _clearPostSolverStage();
            _takeActionsFrom(*runner);
        } else if (runner != presolvedSolverProxy_) {
            // The member no longer holds this runner, so the coroutine disposes of it itself.
            runner->dispose();
        }
    }
    co_return true;
}
