/*
 * Drives one native solver through coroutines and turns its raw answers into values per hand, per
 * hand class and per seat. The native side stands at one node of the game tree; line_ records the
 * path from the root to it, and the cached hand lists belong to that node, so every move updates
 * the one and clears the other. Figures flow from the game result through _toCardValues to
 * _toRangePairValues and on to the range details, with positions in the arrays matched to the hand
 * lists. Calls that read several answers need the node to stay put between their awaits. After
 * dispose, calls that check for it throw.
 */
#include "solver/Solver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/enum_text.h"
#include "solver/SolverError.h"
#include "utils/log.h"

namespace {

QString seatText(const std::optional<TablePosition>& seat) {
    return seat ? toString(*seat) : QStringLiteral("null");
}

QString listText(const QStringList& texts) {
    return "[" + texts.join(", ") + "]";
}

}  // namespace

// Reads the chip figures of a spot. Text that does not parse, or whose top level is not an object,
// throws, with at most 80 characters of it quoted in the message.
SpotFigures SpotFigures::fromJson(const QString& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        throw SolverError("invalid spot from the solver: " + json.left(80).toStdString());
    }
    const QJsonObject spot = document.object();
    const auto whole = [&spot, &json](const char* key, int fallback) {
        const QJsonValue value = spot.value(QLatin1String(key));
        // Only a missing key takes the fallback. A key that is present must hold a whole number of
        // at least 1, so null, 0 and 2.5 are all refused.
        if (value.isUndefined()) {
            return fallback;
        }
        if (!value.isDouble() || value.toDouble() != std::floor(value.toDouble()) || value.toDouble() < 1) {
            throw SolverError(std::string("invalid spot from the solver: \"") + key + "\" in " +
                              json.left(80).toStdString());
        }
        return value.toInt();
    };
    // A missing big blind counts as 1, so dividing by it leaves amounts in chips.
    return SpotFigures{whole("pot", 0), whole("stack", 0), whole("big_blind", 1)};
}

// The natives are held by pointer and not owned, so they must outlive the solver.
Solver::Solver(ArcMutexSolverData solverData, TablePosition ipPos, TablePosition oopPos, Natives& natives,
               ArcResultProgress progress, SpotFigures spot)
    : solverData_(std::move(solverData)),
      ipPos_(ipPos),
      oopPos_(oopPos),
      natives_(&natives),
      progress_(std::move(progress)),
      spot_(spot) {}

// In the coroutines below the exception is kept in the returned task and reaches the caller at its
// co_await.
void Solver::_checkNotDisposed() const {
    if (disposed_) {
        throw SolverError("solver already disposed");
    }
}

// Drops the lists of the node being left. The root lists stay, since they do not depend on where
// the solver stands.
void Solver::_clearHands() {
    oopHands_.clear();
    ipHands_.clear();
}

QCoro::Task<double> Solver::runSolver() {
    // Holds a share of this object until the coroutine ends, so that the members used after a
    // co_await still exist if the owner lets go meanwhile. It works only for a solver owned by a
    // shared_ptr; otherwise the lock is null and holds nothing.
    const auto self = weak_from_this().lock();
    const double result = co_await natives_->runSolver(solverData_);
    logInfo("finish run solver");
    // Reached only when the native run returns; if it throws, solved_ keeps its value.
    solved_ = true;
    co_return result;
}

QCoro::Task<void> Solver::cancel() {
    const auto self = weak_from_this().lock();
    co_await natives_->cancelSolver(progress_);
}

QCoro::Task<void> Solver::stop() {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    co_await natives_->stopSolver(progress_);
}

QCoro::Task<SolveStatus> Solver::getSolveStatus() {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    co_return co_await natives_->getSolveStatus(progress_);
}

QCoro::Task<QString> Solver::getUnsavedReason() {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    co_return co_await natives_->getUnsavedReason(progress_);
}

QCoro::Task<double> Solver::getSolverProgress() {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    co_return co_await natives_->getSolveProgress(progress_);
}

QCoro::Task<QStringList> Solver::getCurrentActions() {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    co_return co_await natives_->getCurrentActions(solverData_);
}

// Translates the native side names into the seats given at construction. Any other answer means
// that neither seat is to act.
QCoro::Task<std::optional<TablePosition>> Solver::getCurrentPlayer() {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    const QString player = co_await natives_->getCurrentPlayer(solverData_);
    if (player == QLatin1String("oop")) {
        co_return oopPos_;
    }
    if (player == QLatin1String("ip")) {
        co_return ipPos_;
    }
    co_return std::nullopt;
}

QCoro::Task<int> Solver::getPotSize() {
    const PotAndBehind chips = co_await getPotAndBehind();
    co_return chips.pot;
}

QCoro::Task<PotAndBehind> Solver::getPotAndBehind() {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    const I32Array2 amounts = co_await natives_->getTotalBetAmount(solverData_);
    // Both bets add to the pot, but only the larger one counts against the stack. With a pot of
    // 60, a stack of 970 and bets of 20 and 50, the pot is 130 and 920 remain behind.
    co_return PotAndBehind{spot_.startingPot + amounts[0] + amounts[1],
                           spot_.effectiveStack - std::max(amounts[0], amounts[1])};
}

QCoro::Task<GameResultsResponse> Solver::getGameResult() {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    co_return co_await natives_->getGameResult(solverData_);
}

QCoro::Task<QList<int>> Solver::getCardIndex(QStringList cards) {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    const QList<std::int32_t> indices = co_await natives_->getCardsIndex(solverData_, std::move(cards));
    co_return QList<int>(indices.begin(), indices.end());
}

// Moves one action down the tree. The index joins line_, so that applyHistory can later bring the
// solver back here, and the hand lists are dropped because they belong to the node before.
QCoro::Task<bool> Solver::playAction(int actionIndex) {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    const bool played = co_await natives_->playAction(solverData_, actionIndex);
    line_.append(actionIndex);
    _clearHands();
    // The values are not used here, but the task ends only after the native side has produced the
    // result of the new node.
    co_await natives_->getGameResult(solverData_);
    co_return played;
}

QCoro::Task<bool> Solver::dealCard(QString card) {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    const bool dealt = co_await natives_->dealCard(solverData_, card);
    QStringList dealtCard;
    dealtCard.append(card);
    const QList<std::int32_t> index = co_await natives_->getCardsIndex(solverData_, std::move(dealtCard));
    // A dealt card enters the line by its native card index, next to the action indices, because
    // that is the form a history takes. An empty answer gives -1.
    line_.append(index.value(0, -1));
    _clearHands();
    co_await natives_->getGameResult(solverData_);
    co_return dealt;
}

QCoro::Task<void> Solver::moveToRoot() {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    co_await natives_->moveRoot(solverData_);
    // The native move comes first: if it throws, line_ and the hand lists still describe the old
    // node.
    line_.clear();
    _clearHands();
}

QCoro::Task<void> Solver::setNodeLock(NodeLock lock) {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    co_await natives_->setNodeLock(solverData_, std::move(lock));
}

QCoro::Task<bool> Solver::clearNodeLock(QList<int> history) {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    co_return co_await natives_->clearNodeLock(solverData_, std::move(history));
}

QCoro::Task<void> Solver::clearNodeLocks() {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    co_await natives_->clearNodeLocks(solverData_);
}

QCoro::Task<QList<NodeLock>> Solver::getNodeLocks() {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    co_return co_await natives_->getNodeLocks(solverData_);
}

QCoro::Task<void> Solver::applyHistory(QList<int> history) {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    co_await natives_->applyHistory(solverData_, QList<std::int32_t>(history.begin(), history.end()));
    // Replaces the line instead of adding to it, so a history must be given whole, counted from
    // the root.
    line_ = history;
    _clearHands();
    co_await natives_->getGameResult(solverData_);
}

// Loads both players' hands for the current node unless they are there already. Testing one list
// is enough, as the two are filled and cleared together.
QCoro::Task<void> Solver::_initCardItemsIfNeed() {
    if (!ipHands_.isEmpty()) {
        co_return;
    }
    // Both lists are asked for at once.
    QCoro::Task<QStringList> oopRequest = natives_->getPrivateCardStr(solverData_, 0);
    // The native side numbers the players 0 for out of position and 1 for in position; the same
    // order is used for eqrBase.
    QCoro::Task<QStringList> ipRequest = natives_->getPrivateCardStr(solverData_, 1);
    const QStringList oopCards = co_await oopRequest;
    const QStringList ipCards = co_await ipRequest;
    logInfo("card[0].len:" + QString::number(oopCards.size()) +
            ",cards[1].len:" + QString::number(ipCards.size()));
    auto toPairs = [](const QStringList& texts) {
        QList<CardPair> pairs;
        pairs.reserve(texts.size());
        for (const QString& text : texts) {
            // A hand comes as four characters: AhKd splits into Ah and Kd. The order of the list
            // must be kept, since results are matched to hands by position.
            pairs.append(CardPair(CardItem::fromStr(text.mid(0, 2)), CardItem::fromStr(text.mid(2, 2))));
        }
        return pairs;
    };
    oopHands_ = toPairs(oopCards);
    ipHands_ = toPairs(ipCards);
    // An empty line means the solver is at the root, the only place where the root lists may be
    // taken.
    if (line_.isEmpty()) {
        rootOopHands_ = oopHands_;
        rootIpHands_ = ipHands_;
    }
}

// Gives all hands a seat holds at the root, whatever node the solver stands on. The first call may
// walk to the root and back; later ones use the stored lists. Other calls on this solver must wait
// for that walk, as they would otherwise read the wrong node.
QCoro::Task<QList<CardPair>> Solver::wholeHandList(TablePosition pos) {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    if (rootIpHands_.isEmpty()) {
        // Read at the root, where no dealt card hides a hand, then back to where the solver stood.
        const QList<int> line = line_;
        // The line was copied first because this call clears it. It also clears the hand lists,
        // which makes the next call load them anew at the root.
        co_await moveToRoot();
        co_await _initCardItemsIfNeed();
        if (!line.isEmpty()) {
            co_await applyHistory(line);
        }
    }
    co_return pos == ipPos_ ? rootIpHands_ : rootOopHands_;
}

QCoro::Task<void> Solver::setDestPath(QString path) {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    co_await natives_->setDestPath(solverData_, std::move(path));
}

QCoro::Task<CardValues> Solver::getCardEvAndEQAndEQRAndWeightAndNormalize(TablePosition pos) {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    // Any seat other than the in-position one is treated as out of position.
    const bool isIp = pos == ipPos_;
    const std::optional<TablePosition> currentPlayer = co_await getCurrentPlayer();
    logInfo("current pos:" + seatText(currentPlayer));
    logInfo("get ev eq for pos:" + toString(pos));
    co_await _initCardItemsIfNeed();
    const GameResultsResponse result = co_await natives_->getGameResult(solverData_);
    const QStringList actions = co_await natives_->getCurrentActions(solverData_);
    logInfo("current actions:" + listText(actions));
    // With nobody to act the optional is empty and equals no seat, so the values come without a
    // strategy.
    co_return _toCardValues(isIp ? ipHands_ : oopHands_, result, isIp, actions, currentPlayer == pos,
                            spot_.bigBlind);
}

QCoro::Task<RangePairValues> Solver::getRangePairEvAndEqAndEqrAndStrategy(TablePosition pos) {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    const CardValues cardValues = co_await getCardEvAndEQAndEQRAndWeightAndNormalize(pos);
    const GameResultsResponse result = co_await getGameResult();
    const QStringList actions = co_await getCurrentActions();
    const std::optional<TablePosition> currentPlayer = co_await getCurrentPlayer();
    // These answers are asked for again after the hand values, and must come from the same node
    // for the action names to match.
    co_return _toRangePairValues(cardValues, actions, result.actionCount, currentPlayer == pos);
}

QCoro::Task<RangeDetails> Solver::getCurrentActionFrequencyOfPos(TablePosition pos) {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    const RangePairValues values = co_await getRangePairEvAndEqAndEqrAndStrategy(pos);
    RangeDetails details;
    for (const auto& [cardPair, value] : values) {
        details.insertOrAssign(cardPair, RangeActionDetail::fromSolver(cardPair, value));
    }
    co_return details;
}

QCoro::Task<SeatRangeDetails> Solver::getCurrentActionFreqOfAllPos() {
    _checkNotDisposed();
    const auto self = weak_from_this().lock();
    SeatRangeDetails all;
    // The seats are read one after the other. The one that is not to act gets values without
    // action frequencies.
    all.insertOrAssign(oopPos_, co_await getCurrentActionFrequencyOfPos(oopPos_));
    all.insertOrAssign(ipPos_, co_await getCurrentActionFrequencyOfPos(ipPos_));
    co_return all;
}

QCoro::Task<void> Solver::dispose() {
    const auto self = weak_from_this().lock();
    logInfo("dispose solver");
    // Set before the first co_await, so calls made while the cancel is under way are already
    // refused.
    disposed_ = true;
    std::exception_ptr cancelFailure;
    try {
        co_await natives_->cancelSolver(progress_);
    } catch (...) {
        // Kept for later, so that a failed cancel does not stop the two handles from being
        // released; the caller still gets the exception at the end.
        cancelFailure = std::current_exception();
    }
    // Released only after the cancel, which still needs the progress handle.
    progress_.dispose();
    solverData_.dispose();
    if (cancelFailure) {
        std::rethrow_exception(cancelFailure);
    }
}

// Pairs the native arrays with the hands by position and converts chips to big blinds. All sizes
// are checked before anything is read, so a result from another node with a different number of
// hands throws instead of being misread.
CardValues Solver::_toCardValues(const QList<CardPair>& hands, const GameResultsResponse& result, bool isIp,
                                 const QStringList& actions, bool isPlayerToAct, int chipsPerBigBlind) {
    const auto& ev = isIp ? result.ipEv : result.oopEv;
    const auto& equity = isIp ? result.ipEquity : result.oopEquity;
    const auto& eqr = isIp ? result.ipEqr : result.oopEqr;
    const auto& weights = isIp ? result.ipWeights : result.oopWeights;
    const auto& normalizer = isIp ? result.ipNormalizer : result.oopNormalizer;
    // The pot the equity realisation is measured against, in big blinds like the EVs.
    const double eqrBase = static_cast<double>(result.eqrBase[isIp ? 1 : 0]) / chipsPerBigBlind;
    const auto handCount = static_cast<std::size_t>(hands.size());
    for (const auto* list : {&ev, &equity, &eqr, &weights, &normalizer}) {
        if (list->size() != handCount) {
            throw NativesError(
                "game result does not match the private hands: " + std::to_string(list->size()) +
                " values for " + std::to_string(handCount) + " hands");
        }
    }
    // Zero for the seat that is not to act, so the loop over actions below adds nothing for it.
    const int actionCount = isPlayerToAct ? result.actionCount : 0;
    if (isPlayerToAct &&
        (actions.size() < actionCount || result.strategy.size() != handCount * actionCount)) {
        throw NativesError("game result strategy does not match the current actions");
    }
    // Older libraries give no action EVs.
    const bool withActionEv = isPlayerToAct && !result.actionEv.empty();
    if (withActionEv && result.actionEv.size() != result.strategy.size()) {
        throw NativesError("game result action EVs do not match the strategy");
    }

    CardValues values;
    for (std::size_t i = 0; i < handCount; ++i) {
        CardSolverValue value;
        value.ev = ev[i] / chipsPerBigBlind;
        value.eq = equity[i];
        value.eqr = eqr[i];
        value.weight = weights[i];
        value.normalizer = normalizer[i];
        value.eqrBase = eqrBase;
        for (int j = 0; j < actionCount; ++j) {
            // The strategy lists all hands for the first action, then all for the second, and so
            // on. With 3 hands, hand 2 under action 1 is at 1 * 3 + 2 = 5. Action EVs share this
            // layout.
            const std::size_t at = static_cast<std::size_t>(j) * handCount + i;
            value.action2strategy[actions[j]] = result.strategy[at];
            if (withActionEv) {
                value.action2ev[actions[j]] = result.actionEv[at] / chipsPerBigBlind;
            }
        }
        values.insertOrAssign(hands[static_cast<qsizetype>(i)], std::move(value));
    }
    return values;
}

// Gathers single hands into classes such as all suited combinations of two ranks. It needs two
// passes, because the limit for a live hand depends on the largest weight of all.
RangePairValues Solver::_toRangePairValues(const CardValues& cardValues, const QStringList& actions,
                                           int actionCount, bool isPlayerToAct) {
    RangePairValues classes;
    double largestReach = 0;
    for (const auto& [hand, value] : cardValues) {
        largestReach = std::max(largestReach, value.weight);
    }
    const double liveReach = largestReach * kLiveReachShare;
    for (const auto& [hand, value] : cardValues) {
        // A hand that cannot reach the node (folded earlier, never in the range) has no strategy here.
        if (value.weight <= liveReach) {
            continue;
        }
        const CardItem& a = hand.first;
        const CardItem& b = hand.second;
        // Pairs are marked suited although their suits differ, so that all combinations of a pair
        // share one class.
        const bool suited = a.value() == b.value() || a.suit() == b.suit();
        const RangeCardPair cardPair(a.value(), b.value(), suited);
        if (!classes.contains(cardPair)) {
            classes.insertOrAssign(cardPair, RangeCardSolverValue(value.eqrBase));
        }
        RangeCardSolverValue& sum = *classes.find(cardPair);
        sum.suits.append({hand, value});
        // These are sums weighted by the normalizer, not averages. EVs of 2 and 4 with normalizers
        // 3 and 1 add up to 10 over 4, a mean of 2.5. The weight below is a plain sum, and the
        // single hands stay in suits.
        sum.ev += value.ev * value.normalizer;
        sum.eq += value.eq * value.normalizer;
        sum.normalizer += value.normalizer;
        sum.weight += value.weight;
        if (isPlayerToAct) {
            for (int j = 0; j < actionCount && j < actions.size(); ++j) {
                const double* frequency = value.action2strategy.find(actions[j]);
                if (frequency == nullptr) {
                    // A missing frequency is an error, while a missing action EV is skipped,
                    // because the library may not supply those.
                    throw SolverError(
                        ("hand " + hand.toString() + " has no strategy for action " + actions[j])
                            .toStdString());
                }
                sum.action2strategy[actions[j]] += *frequency * value.normalizer;
                if (const double* actionEv = value.action2ev.find(actions[j])) {
                    sum.action2ev[actions[j]] += *actionEv * value.normalizer;
                }
            }
        }
    }
    return classes;
}
