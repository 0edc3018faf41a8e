/*
 * Keeps a tab's table setup and preflop position in step with its strategy object, its two solver
 * runners and the screens. A changed setup value leads to _initPreflopOnStatusChange, which
 * replaces the strategy object before anything uses it and then clears what was built on the old
 * one. Moves along the preflop line pass through setPreflopStage, which drops both solves and
 * notifies. When the line reaches the flop, its raises and seats choose the cached situation for
 * the similar-flop query. Solver progress returns through a weak callback that falls silent once
 * the tab is disposed.
 */
#include "model/TabData.h"

#include <QRandomGenerator>
#include <algorithm>
#include <chrono>

#include "PreflopActionNode.h"
#include "model/enum_text.h"
#include "model/match_type_text.h"
#include "utils/log.h"

namespace {

qint64 microsecondsSinceEpoch() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// make_shared needs a public constructor, while the private Passkey keeps outside code from naming
// its argument. Shared ownership matters because _changeCallback relies on weak_from_this.
std::shared_ptr<TabData> TabData::fromNum(NotifierFamily<PostFlopNotify>& notifyContext) {
    return std::make_shared<TabData>(Passkey{}, notifyContext);
}

// The strategy object's literals repeat the setup fields' defaults in the header, so both must
// change together.
TabData::TabData(Passkey, NotifierFamily<PostFlopNotify>& notifyContext)
    : id(QString::number(microsecondsSinceEpoch())),
      notifyContext_(notifyContext),
      heroStrategy_(
          std::make_shared<HeroPreflopStrategy>(false, MatchType::Cash, 100, 6, TablePosition::UTG)) {}

const std::map<TablePosition, int>& TabData::postFlopActionOrder() {
    // Built once, on the first call, and shared by all tabs.
    static const std::map<TablePosition, int> order = [] {
        std::map<TablePosition, int> table;
        for (const TablePosition seat : enumValues<TablePosition>()) {
            table[seat] = postflopActingOrder(seat);
        }
        return table;
    }();
    return order;
}

void TabData::sortPoitionForPostFlop(QList<TablePosition>& seats) {
    if (seats.size() <= 1) {
        return;
    }
    const auto& order = postFlopActionOrder();
    // A seat missing from the table makes at() throw std::out_of_range; equal seats keep their
    // relative order.
    std::stable_sort(seats.begin(), seats.end(),
                     [&order](TablePosition a, TablePosition b) { return order.at(a) < order.at(b); });
}

QString TabData::getName() const {
    // QT_TRANSLATE_NOOP only marks the pattern for translation and leaves it unchanged; the names
    // in braces match the keys listed below.
    return trFormat(QT_TRANSLATE_NOOP("Quintor", "{match} {players}Max {bb}BB No.{no}"), {},
                    {{QStringLiteral("match"), matchTypeText(matchType_)},
                     {QStringLiteral("players"), QString::number(maxPlayerCount_)},
                     {QStringLiteral("bb"), QString::number(maxBB_)},
                     {QStringLiteral("no"), QString::number(tabNo)}});
}

// ---- setup ------------------------------------------------------------------------------------------------

void TabData::setMaxBB(int maxBB) {
    // Choosing the same value again must not cost the user the board and the solves, which the
    // rebuild drops.
    if (maxBB == maxBB_) {
        return;
    }
    maxBB_ = maxBB;
    _initPreflopOnStatusChange();
}

void TabData::setMatchType(MatchType matchType) {
    if (matchType == matchType_) {
        return;
    }
    matchType_ = matchType;
    _initPreflopOnStatusChange();
}

void TabData::setMaxPlayerCount(int count) {
    if (count == maxPlayerCount_) {
        return;
    }
    maxPlayerCount_ = count;
    _initPreflopOnStatusChange();
}

void TabData::setHero(TablePosition hero) {
    heroPos_ = hero;
    // Set before the rebuild, whose notification would otherwise show the views the old street.
    stage = TableStage::Preflop;
    _initPreflopOnStatusChange();
}

void TabData::setTag(std::optional<QString> tag) {
    if (tag == tag_) {
        return;
    }
    if (tag) {
        tag = tag->trimmed();
        if (tag->size() < 2) {
            tag.reset();
        }
    }
    tag_ = std::move(tag);
    _initPreflopOnStatusChange();
}

void TabData::setDuringBuildRange(bool duringBuildRange) {
    if (duringBuildRange == duringBuildRange_) {
        return;
    }
    duringBuildRange_ = duringBuildRange;
    rangeToCopy.reset();
    _initPreflopOnStatusChange();
}

void TabData::resetPreflopRandom() {
    QRandomGenerator generator(static_cast<quint64>(microsecondsSinceEpoch()));
    const int drawn = static_cast<int>(generator.bounded(100));
    // bounded(100) gives 0 to 99 and 0 becomes 1, so 1 takes two of the hundred draws and 99 is
    // the highest.
    randomNumber_ = drawn == 0 ? 1 : drawn;
}

void TabData::_initPreflopOnStatusChange() {
    resetPreflopRandom();
    currentPreflopNode_.reset();
    // Must precede resetPreflopStage, which moves whatever strategy object is installed to RFI.
    heroStrategy_ = std::make_shared<HeroPreflopStrategy>(duringBuildRange_, matchType_, maxBB_,
                                                          maxPlayerCount_, heroPos_, tag_);
    resetPreflopStage();
    _disposeDirectSolver();
    _disposePresolvedSolver();
    _clearPostSolverStage();
    resetFlop();
}

// ---- preflop ----------------------------------------------------------------------------------------------

void TabData::setPreflopStage(PreflopStage stage, std::optional<TablePosition> villain) {
    heroStrategy_->setPrelopStage(stage, villain);
    onPrevFlopChange();
}

void TabData::setPreflopStageAndVallianPos(std::shared_ptr<PrelopActionNode> node,
                                           std::optional<PreflopStage> stage,
                                           std::optional<TablePosition> villain) {
    currentPreflopNode_ = std::move(node);
    preflopStage_ = stage;
    villainPos_ = villain;
    // With a stage given, listeners hear twice: here, and again from setPreflopStage, which also
    // disposes both runners. Without one, the strategy object and the runners stay as they are.
    notifyUINeedChange();
    if (stage) {
        setPreflopStage(*stage, villain);
    }
}

void TabData::resetPreflopStage() {
    preflopStage_.reset();
    villainPos_.reset();
    currentPreflopNode_.reset();
    setPreflopStage(PreflopStage::RFI, std::nullopt);
}

void TabData::onPrevFlopChange() {
    _disposeDirectSolver();
    _disposePresolvedSolver();
    onPostUIChange();
}

void TabData::setPreflopActiveNodes(std::optional<PreflopNodeList> nodes) {
    // Nodes compare by pointer, so a list of new node objects for the same seats counts as a
    // change.
    if (nodes == preflopActiveNodes_) {
        return;
    }
    preflopActiveNodes_ = std::move(nodes);
    _setSimilarFlopSituationFromLine();
    onPostUIChange();
}

// Any count other than two leaves both flags as they were. The nodes must not be null.
void TabData::_setSimilarFlopSituationFromLine() {
    if (!preflopActiveNodes_ || preflopActiveNodes_->size() != 2) {
        return;
    }
    std::optional<TablePosition> other;
    for (const std::shared_ptr<PrelopActionNode>& node : *preflopActiveNodes_) {
        // If neither seat is the big blind, the later one in the list decides.
        if (node->pos != TablePosition::BB) {
            other = node->pos;
        }
    }
    const QList<PreflopStep> line = preflopLineSteps();
    const auto raiseCount = std::count_if(line.begin(), line.end(), [](const PreflopStep& step) {
        return step.action == PreflopActionType::Raise || step.action == PreflopActionType::Allin;
    });
    // The cached situations are single-raised and 3-bet pots of the big blind against the first seat or
    // the button: the nearest one to the line on the screen.
    singleRaisePot = raiseCount <= 1;
    if (other) {
        // The comparison is strict: a seat acting before CO selects UTG, while CO itself and the
        // button select the button.
        bbVsUtg = postflopActingOrder(*other) < postflopActingOrder(TablePosition::CO);
    }
}

double TabData::getRaiseSize(TablePosition pos, PreflopStage stage,
                             std::optional<TablePosition> vallianPos) const {
    return heroStrategy_->getRaiseSize(pos, stage, vallianPos);
}

std::optional<QList<RangeCardFrequency>> TabData::findCurrentHeroPreflopPrevRange() const {
    if (!currentPreflopNode_) {
        return std::nullopt;
    }
    const std::shared_ptr<PrelopActionNode> previous = currentPreflopNode_->parent();
    if (!previous) {
        return std::nullopt;
    }
    // Stage, seat and villain come from the parent node, but the range comes from the strategy
    // object now installed, so it follows the present setup.
    return heroStrategy_->getRanges(previous->getCurrentStage(), previous->pos,
                                    previous->getCurrentVallian());
}

// ---- notifications ----------------------------------------------------------------------------------------

void TabData::onPostUIChange() {
    notifyContext_.read(id)->onChange();
}

void TabData::notifyUINeedChange() {
    // Runner progress can still arrive after the page has gone; onPostUIChange itself has no such
    // check.
    if (!disposed) {
        onPostUIChange();
    }
}

void TabData::setCompareRanges(TablePosition, std::optional<PreflopStage>, std::optional<TablePosition>) {
    onPostUIChange();
}

void TabData::dispose() {
    // Set first, so that a change callback fired while the runners are being disposed no longer
    // notifies.
    disposed = true;
    _disposeDirectSolver();
    _disposePresolvedSolver();
}

std::function<void()> TabData::_changeCallback() {
    // A strong pointer would form a cycle, tab to runner to callback to tab, and keep the tab
    // alive. Once the tab is gone, lock() gives null and the call does nothing.
    return [weak = weak_from_this()] {
        if (const std::shared_ptr<TabData> tab = weak.lock()) {
            tab->notifyUINeedChange();
        }
    };
}
