// The action-line bar's similar presolved flop: its block and the switch between the tab's own solve and
// the cached flop's solution.
#include <QFileInfo>
#include <utility>

#include "BaseActionNodeCollectionLogic.h"
#include "PostflopActionNode.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

// QCoro runs a task from the call on, so dropping the handle does not stop the flow; the caller
// just gets no result and no exception from it.
void start(QCoro::Task<void> task) {
    Q_UNUSED(task);
}

// The cached flop's name: its solution file's name without extension, as "AhKd2c".
QString presolvedNameOf(const QString& path) {
    // completeBaseName cuts only the last suffix, so section also cuts at the first dot:
    // "AhKd2c.a.b" becomes "AhKd2c.a" and then "AhKd2c".
    return QFileInfo(path).completeBaseName().section(u'.', 0, 0);
}

}  // namespace

// ---- the similar-flop block
// --------------------------------------------------------------------------------

SimilarFlopBlockView BaseActionNodeCollectionLogic::similarFlopBlockView() const {
    SimilarFlopBlockView view;
    view.singleRaisePot = tabData_->singleRaisePot;
    view.bbVsUtg = tabData_->bbVsUtg;
    // A missing answer and an answer with an empty path both count as no match.
    if (similarFlopResult_ && !similarFlopResult_->path.isEmpty()) {
        const QString name = presolvedNameOf(similarFlopResult_->path);
        view.presolvedName = name;
        view.useLabel = trFormat(QT_TRANSLATE_NOOP("Quintor", "Use presolved flop:{}"), {name});
        view.useChecked = tabData_->usePresolvedFlop();
        const std::shared_ptr<SolverProxy>& presolved = tabData_->presolvedSolverProxy();
        // The spinner stands for a cached flop that is chosen but whose solver is missing or not
        // yet solved.
        view.showSpinner = tabData_->usePresolvedFlop() && !(presolved && presolved->isSolved());
    } else {
        view.noResultText =
            trText(QT_TRANSLATE_NOOP("Quintor", "No similar presolved flop, please create first"));
    }
    return view;
}

// Sets the tab's solver first and rebuilds the flop line after it, as the new line must come from
// the solver just chosen. boardChoice_ is remembered at the start and compared after the waits, so
// a flow begun for an earlier board stops instead of touching the new one.
QCoro::Task<void> BaseActionNodeCollectionLogic::changeUsePresolvedFlop(bool use) {
    const auto self = shared_from_this();
    const int choice = boardChoice_;
    // While the cached flop is still loading, the old line goes at once rather than after the wait
    // below.
    if (similarFlopBlockView().showSpinner) {
        clearAllCacheStrategy();
        _dropCollection(Street::Flop);
    }
    if (!similarFlopResult_ || similarFlopResult_->path.isEmpty()) {
        co_return;
    }
    // Copied because _querySimilarFlopAgain can replace similarFlopResult_ while this flow waits.
    const SimilarFlopboard similar = *similarFlopResult_;
    QCoro::Task<bool> useIt =
        tabData_->setUsePresolvedFlop(use, CardItem::parseCardItems(presolvedNameOf(similar.path)),
                                      similar.path, similar.bbRanges, similar.ipRanges);
    co_await useIt;
    if (!_isCurrentChoice(choice)) {
        co_return;
    }
    QCoro::Task<void> switchLine = switchBetweenDirectToSimilarFlop();
    co_await switchLine;
    // A cached flop opened without a solve of the tab's own (openPresolvedFlop): leaving it solves the flop.
    if (!use && _isCurrentChoice(choice) && !tabData_->directSolverProxy()) {
        QCoro::Task<void> solve = retryFlopSolve();
        co_await solve;
    }
}

void BaseActionNodeCollectionLogic::changeSingleRaisePot(bool singleRaisePot) {
    tabData_->singleRaisePot = singleRaisePot;
    _notifyActionArea();
    start(_querySimilarFlopAgain());
}

void BaseActionNodeCollectionLogic::changeBbVsUtg(bool bbVsUtg) {
    tabData_->bbVsUtg = bbVsUtg;
    _notifyActionArea();
    start(_querySimilarFlopAgain());
}

QCoro::Task<void> BaseActionNodeCollectionLogic::_querySimilarFlopAgain() {
    const auto self = shared_from_this();
    const int choice = boardChoice_;
    QCoro::Task<SimilarFlopboard> query = tabData_->querySimilarFlopboard();
    SimilarFlopboard similar = co_await query;
    // The answer belongs to the board it was asked for; after a board change it is dropped and
    // similarFlopResult_ stays as it is.
    if (!_isCurrentChoice(choice)) {
        co_return;
    }
    similarFlopResult_ = std::move(similar);
    _notifyActionArea();
    // The cached flop in use follows the new answer, or the tab goes back to its own solve without one.
    if (tabData_->usePresolvedFlop()) {
        QCoro::Task<bool> rebuild = setUsePresolvedFlop();
        co_await rebuild;
    }
}

// Applies the latest match to a tab already on the cached flop. Gives true when the tab is on its
// own solve and nothing needs doing, the tab's answer when a match is taken, and false when the
// tab leaves the cached flop for lack of one.
QCoro::Task<bool> BaseActionNodeCollectionLogic::setUsePresolvedFlop() {
    const auto self = shared_from_this();
    if (!tabData_->usePresolvedFlop()) {
        co_return true;
    }
    const int choice = boardChoice_;
    clearAllCacheStrategy();
    _dropCollection(Street::Flop);
    if (similarFlopResult_ && !similarFlopResult_->path.isEmpty()) {
        const SimilarFlopboard similar = *similarFlopResult_;
        QCoro::Task<bool> useIt =
            tabData_->setUsePresolvedFlop(true, CardItem::parseCardItems(presolvedNameOf(similar.path)),
                                          similar.path, similar.bbRanges, similar.ipRanges);
        const bool used = co_await useIt;
        if (_isCurrentChoice(choice)) {
            // Not awaited: the caller gets its answer without waiting for the first flop node to
            // be shown.
            start(switchBetweenDirectToSimilarFlop());
        }
        co_return used;
    }
    QCoro::Task<bool> leave = tabData_->setUsePresolvedFlop(false, {}, QString(), std::nullopt, std::nullopt);
    co_await leave;
    if (_isCurrentChoice(choice)) {
        start(switchBetweenDirectToSimilarFlop());
    }
    co_return false;
}

// Picks no solver itself: callers set it through tabData_->setUsePresolvedFlop beforehand.
QCoro::Task<void> BaseActionNodeCollectionLogic::switchBetweenDirectToSimilarFlop() {
    const auto self = shared_from_this();
    const int choice = boardChoice_;
    clearAllCacheStrategy();
    _dropCollection(Street::Flop);
    flopCollection_ = _createStreetCollection(Street::Flop, getFlopActivePlayerPos());
    QCoro::Task<void> show = _showFirstFlopNode(choice);
    co_await show;
}

// Unlike changeUsePresolvedFlop(false), this starts no solve when the tab has none of its own.
QCoro::Task<void> BaseActionNodeCollectionLogic::resetOnFailFindSimilarFlop() {
    const auto self = shared_from_this();
    if (!tabData_->usePresolvedFlop()) {
        co_return;
    }
    const int choice = boardChoice_;
    clearAllCacheStrategy();
    _dropCollection(Street::Flop);
    QCoro::Task<bool> leave = tabData_->setUsePresolvedFlop(false, {}, QString(), std::nullopt, std::nullopt);
    co_await leave;
    if (!_isCurrentChoice(choice)) {
        co_return;
    }
    QCoro::Task<void> switchLine = switchBetweenDirectToSimilarFlop();
    co_await switchLine;
}
