// The action-line logic's part in node locks: naming the node on display by its line, and solving again with
// the locks, after which every node the line shows is read anew.
#include <algorithm>

#include "ActionNodeCollection.h"
#include "BaseActionNodeCollectionLogic.h"
#include "PostflopActionNode.h"
#include "model/TabData.h"
#include "model/enum_text.h"
#include "solver/SolverError.h"
#include "utils/log.h"
#include "utils/tr.h"

// Names the place of the node on display and renews the cached strategies after a solve with
// locks. The text is gathered by walking flop, turn and river in dealing order up to the active
// node or the first undecided one. The new solve reads through a single solver, which is moved to
// each cached node in turn and then back to where it stood, before the active node is shown again.
// A newer board choice or dispose() ends that work after the solve or after a read.
QString BaseActionNodeCollectionLogic::lineTextOfActiveNode() const {
    const std::shared_ptr<PostFlopActionNode>& target = tabData_->activePostflopNode();
    QStringList steps;
    const struct {
        const std::shared_ptr<ActionNodeCollection>& line;
        const std::optional<CardItem>* card;
    } streets[] = {{flopCollection_, nullptr},
                   {turnCollection_, &tabData_->turnCard()},
                   {riverCollection_, &tabData_->riverCard()}};
    for (const auto& street : streets) {
        if (!street.line || street.line->isEmpty()) {
            continue;
        }
        // The card goes in front of its street's decisions, so the text follows the order of play.
        // A street without nodes is skipped together with its card.
        if (street.card != nullptr && *street.card) {
            steps.append((*street.card)->getReadableStr());
        }
        for (std::shared_ptr<ActionNode> walked = street.line->head(); walked; walked = walked->next()) {
            const auto node = std::dynamic_pointer_cast<PostFlopActionNode>(walked);
            if (!node) {
                continue;
            }
            // The target's own action is left out, because the text leads to its decision and not
            // past it. With BB Check played and BU on display it gives "BB Check"; with the first
            // flop node on display it gives "Root".
            if (node == target || !node->selectedAction) {
                return steps.isEmpty() ? trText(QT_TRANSLATE_NOOP("Quintor", "Root")) : steps.join(QStringLiteral(" · "));
            }
            QString action = *node->selectedAction;
            // When the action cannot be formatted, its raw string stays in the text instead of the
            // whole line failing.
            try {
                action = TabData::beatufyActionStr(action, node->potSize);
            } catch (const std::exception&) {
            }
            steps.append(name(node->pos) + u' ' + action);
        }
    }
    // Reached when every node on the lines is decided and none is the target; the text then covers
    // the whole path.
    return steps.isEmpty() ? trText(QT_TRANSLATE_NOOP("Quintor", "Root")) : steps.join(QStringLiteral(" · "));
}

QCoro::Task<void> BaseActionNodeCollectionLogic::solveAgainWithLocks() {
    const auto self = shared_from_this();
    const int choice = boardChoice_;
    QCoro::Task<bool> solving = tabData_->solveAgainWithLocks();
    const bool ran = co_await solving;
    if (!ran || !_isCurrentChoice(choice)) {
        co_return;
    }
    // Every node the line shows is read again at its own line; the solver then goes back where it stood.
    const std::shared_ptr<SolverProxy> runner = tabData_->activeSolverProxy();
    const std::shared_ptr<Solver> solver = runner ? runner->solver : nullptr;
    if (!solver) {
        co_return;
    }
    // Taken before the loop, which moves the solver away from this position.
    const QList<int> back = solver->currentLine();
    std::vector<std::shared_ptr<PostFlopActionNode>> nodes;
    // The nodes are copied out first, because the cache may be cleared during the waits below and
    // iterators into it would then be invalid. For the same reason each node is looked up again
    // before use.
    for (const auto& [node, record] : strategyCache_) {
        nodes.push_back(node);
    }
    for (const std::shared_ptr<PostFlopActionNode>& node : nodes) {
        const auto cached = strategyCache_.find(node);
        if (cached == strategyCache_.end()) {
            continue;
        }
        const QList<int> line = cached->second.line;
        QCoro::Task<void> moving = line.isEmpty() ? solver->moveToRoot() : solver->applyHistory(line);
        co_await moving;
        QCoro::Task<CurrentSolverInfo> reading = runner->readNodeInfo();
        CurrentSolverInfo fresh = co_await reading;
        // Checked before storing, so that figures read for an earlier board do not enter the cache
        // of a newer one.
        if (!_isCurrentChoice(choice)) {
            co_return;
        }
        strategyCache_.insert_or_assign(node, std::move(fresh));
    }
    QCoro::Task<void> returning = back.isEmpty() ? solver->moveToRoot() : solver->applyHistory(back);
    co_await returning;
    // Asked for only now, since the display may have moved during the waits. An active node
    // without a record gets no new figures; the tab is just told to refresh.
    const std::shared_ptr<PostFlopActionNode> active = tabData_->activePostflopNode();
    if (const auto shown = strategyCache_.find(active); shown != strategyCache_.end()) {
        _setActiveNode(active, shown->second);
    } else {
        tabData_->onPostUIChange();
    }
}
