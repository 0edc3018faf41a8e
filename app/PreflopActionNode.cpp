/*
 * Works out a preflop line from the order of its nodes: options, raise sizes, stage and villain
 * are recomputed from the nodes before the current one, with nothing cached. A click sets the
 * action, then _raise or _answer folds skipped seats, collects the seats that owe an answer,
 * clears what followed, appends new nodes for those seats and reports through onFinish. A seat's
 * first node survives the clearing with its action reset, whereas its further nodes, known by
 * their parent link, are removed and created anew as the raises change.
 */
#include "PreflopActionNode.h"

#include <QSet>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "model/TabData.h"
#include "model/enum_text.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

bool isCallOrRaise(std::optional<PreflopActionType> action) {
    return action == PreflopActionType::Call || action == PreflopActionType::Raise;
}

bool isRaiseOrAllin(std::optional<PreflopActionType> action) {
    return action == PreflopActionType::Raise || action == PreflopActionType::Allin;
}

bool isInAction(std::optional<PreflopActionType> action) {
    return isCallOrRaise(action) || action == PreflopActionType::Allin;
}

std::shared_ptr<PrelopActionNode> asPreflop(const std::shared_ptr<ActionNode>& node) {
    return std::dynamic_pointer_cast<PrelopActionNode>(node);
}

// The preflop nodes before `node`, nearest first.
QList<std::shared_ptr<PrelopActionNode>> nodesBefore(const ActionNode& node) {
    QList<std::shared_ptr<PrelopActionNode>> result;
    for (std::shared_ptr<ActionNode> walk = node.prev(); walk; walk = walk->prev()) {
        if (auto preflop = asPreflop(walk)) {
            result.append(std::move(preflop));
        }
    }
    return result;
}

QString actionName(std::optional<PreflopActionType> action) {
    return action ? name(*action) : QStringLiteral("null");
}

// QT_TRANSLATE_NOOP only marks the text for extraction; blockView does the lookup with trText. The
// final return serves a value outside the enumerators.
const char* actionLabelKey(PreflopActionType action) {
    switch (action) {
        case PreflopActionType::Fold:
            return QT_TRANSLATE_NOOP("Quintor", "Fold");
        case PreflopActionType::Call:
            return QT_TRANSLATE_NOOP("Quintor", "Call");
        case PreflopActionType::Raise:
            return QT_TRANSLATE_NOOP("Quintor", "Raise");
        case PreflopActionType::Allin:
            return QT_TRANSLATE_NOOP("Quintor", "Allin");
    }
    return "";
}

}  // namespace

PrelopActionNode::PrelopActionNode(TablePosition heroPos, TablePosition pos,
                                   const std::shared_ptr<ActionNodeCollection>& collection)
    : ActionNode(heroPos, pos, collection) {}

std::shared_ptr<PrelopActionNode> PrelopActionNode::_self() {
    return std::static_pointer_cast<PrelopActionNode>(shared_from_this());
}

// Changes the value without notifying; the do... methods see to that after the rest of the line
// has been adjusted.
void PrelopActionNode::setAction(std::optional<PreflopActionType> action) {
    if (action == action_) {
        return;
    }
    logInfo("set action for " + name(pos) + " , action:" + actionName(action));
    action_ = action;
}

// Counts across the seats, this one's earlier nodes included: after a raise and a re-raise, the
// opener's second node counts two raises.
PrelopActionNode::ActionCounts PrelopActionNode::_countPrevActions() const {
    ActionCounts counts;
    for (const auto& node : nodesBefore(*this)) {
        if (node->action() == PreflopActionType::Allin) {
            ++counts.allins;
        } else if (node->action() == PreflopActionType::Raise) {
            ++counts.raises;
        }
    }
    return counts;
}

// The order is a contract between blockView and clickButton, which match buttons to actions by
// index. With no raise or all-in before it, a seat other than SB gets Fold, Raise, Allin, and SB
// also gets Call; behind an all-in only Fold and Call remain.
QList<PreflopActionType> PrelopActionNode::availableActions() const {
    const ActionCounts counts = _countPrevActions();
    QList<PreflopActionType> actions{PreflopActionType::Fold};
    if (counts.allins > 0 || counts.raises > 0 || pos == TablePosition::SB) {
        actions.append(PreflopActionType::Call);
    }
    if (counts.allins > 0) {
        return actions;
    }
    // The limit keeps the raise count inside the four stages of _raiseSize: with four raises
    // before it, a seat is offered Fold, Call and Allin.
    if (counts.raises < 4) {
        actions.append(PreflopActionType::Raise);
    }
    actions.append(PreflopActionType::Allin);
    return actions;
}

double PrelopActionNode::_raiseSize(int raises) const {
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    if (!owner || !owner->tabData) {
        return 0;
    }
    static constexpr std::array<PreflopStage, 4> kStageByRaises = {
        PreflopStage::RFI, PreflopStage::FaceRFI, PreflopStage::Face3Bet, PreflopStage::Face4Bet};
    // raises must be 0 to 3, as the table is indexed without a range check. A count of 2 picks
    // Face3Bet.
    const PreflopStage stage = kStageByRaises[static_cast<std::size_t>(raises)];
    const std::optional<TablePosition> villain = raises == 0 ? std::nullopt : getPrevActionVallian();
    return owner->tabData->getRaiseSize(pos, stage, villain);
}

double PrelopActionNode::raiseTo() const {
    return _raiseSize(_countPrevActions().raises);
}

QList<PreflopStep> PrelopActionNode::stepsUpToHere() const {
    QList<std::shared_ptr<PrelopActionNode>> line = nodesBefore(*this);
    std::reverse(line.begin(), line.end());
    QList<PreflopStep> steps;
    const auto append = [&steps](const PrelopActionNode& node) {
        // Undecided nodes are left out, and only a raise carries a size; an all-in gets 0.0.
        if (node.action()) {
            const bool raise = *node.action() == PreflopActionType::Raise;
            steps.append({node.pos, *node.action(), raise ? node.raiseTo() : 0.0});
        }
    };
    for (const std::shared_ptr<PrelopActionNode>& node : line) {
        append(*node);
    }
    append(*this);
    return steps;
}

ActionNodeBlockView PrelopActionNode::blockView() {
    ActionNodeBlockView view;
    const bool isHero = pos == heroPos;
    // The stage keys ("RFI", "FaceRFI", ...) are the ones the hero range's title line translates.
    const QString stageName = trText(name(getCurrentStage()).toLatin1().constData());
    view.header = isHero ? name(pos) + " (" + trText(QT_TRANSLATE_NOOP("Quintor", "Hero")) + ") " + stageName
                         : name(pos) + " " + stageName;
    view.headerEmphasised = isHero;
    view.width = 130;
    const int raises = _countPrevActions().raises;
    for (const PreflopActionType action : availableActions()) {
        ActionButtonView button;
        button.label = trText(actionLabelKey(action));
        if (action == PreflopActionType::Raise) {
            button.label += " " + QString::number(_raiseSize(raises), 'f', 1);
            button.emphasised = isHero;
        }
        button.selected = action_ == action;
        view.buttons.append(button);
    }
    return view;
}

void PrelopActionNode::clickButton(int index) {
    const QList<PreflopActionType> actions = availableActions();
    if (index < 0 || index >= actions.size()) {
        return;
    }
    switch (actions[index]) {
        case PreflopActionType::Fold:
            doFold();
            break;
        case PreflopActionType::Call:
            doCall();
            break;
        case PreflopActionType::Raise:
            doRaise();
            break;
        case PreflopActionType::Allin:
            doAllin();
            break;
    }
}

void PrelopActionNode::doRaise() {
    // Choosing the same action again returns early, which spares the later line from being
    // cleared.
    if (action_ == PreflopActionType::Raise) {
        return;
    }
    setAction(PreflopActionType::Raise);
    _raise();
    // _raise does not notify by itself, whereas _answer does, so doCall and doFold have no such
    // call.
    notifyChange();
}

void PrelopActionNode::doAllin() {
    if (action_ == PreflopActionType::Allin) {
        return;
    }
    setAction(PreflopActionType::Allin);
    _raise();
    notifyChange();
}

void PrelopActionNode::doCall() {
    if (action_ == PreflopActionType::Call) {
        return;
    }
    setAction(PreflopActionType::Call);
    _answer();
}

void PrelopActionNode::doFold() {
    if (action_ == PreflopActionType::Fold) {
        return;
    }
    setAction(PreflopActionType::Fold);
    _removeDescendantOfNode();
    _answer();
}

// A raise or all-in reopens the betting. For UTG raise, BTN call, BB raise, the backward walk
// meets BTN, then UTG, and prepending yields UTG, BTN, the order in which they answer. Seats
// behind the raiser that have not entered yet need no new node, as their first node is reset and
// waits.
void PrelopActionNode::_raise() {
    _foldPrevNullAction();
    // Every seat whose latest action before this raise was a call or a raise must answer it.
    QList<TablePosition> responders;
    QSet<TablePosition> seen{pos};
    for (const auto& node : nodesBefore(*this)) {
        if (seen.contains(node->pos)) {
            continue;
        }
        seen.insert(node->pos);
        if (isCallOrRaise(node->action())) {
            responders.prepend(node->pos);
        }
    }
    // Has to run before the append: the fresh responders have parents and would be removed again.
    _setLaterNodesActionToNullAndRemoveItsDescendants();
    _appendResponders(responders);
    _checkIfFinish();
}

// Runs for a call or a fold. Seats the walk meets before the aggressor acted after that raise and
// owe nothing; callers and raisers beyond it do. With UTG raise, BTN raise, BB fold, the walk
// finds BTN as aggressor and then collects UTG. When UTG then calls from its second node, seen
// already holds UTG, so nobody is added. Without a raise or all-in the list stays empty.
void PrelopActionNode::_answer() {
    _foldPrevNullAction();
    // The seats that called or raised before the last raise or all-in must answer that raise.
    QList<TablePosition> responders;
    QSet<TablePosition> seen{pos};
    bool aggressorFound = false;
    for (const auto& node : nodesBefore(*this)) {
        if (seen.contains(node->pos)) {
            continue;
        }
        seen.insert(node->pos);
        if (aggressorFound) {
            if (isCallOrRaise(node->action())) {
                responders.prepend(node->pos);
            }
        } else if (isRaiseOrAllin(node->action())) {
            aggressorFound = true;
        }
    }
    _setLaterNodesActionToNullAndRemoveItsDescendants();
    _appendResponders(responders);
    _checkIfFinish();
    notifyChange();
}

// Acting from a later seat means the open seats before it were passed over, and they become folds.
// _checkIfFinish counts on this when it looks at the tail only.
void PrelopActionNode::_foldPrevNullAction() {
    for (const auto& node : nodesBefore(*this)) {
        if (!node->action()) {
            node->setAction(PreflopActionType::Fold);
        }
    }
}

void PrelopActionNode::_removeDescendantOfNode() {
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    std::shared_ptr<PrelopActionNode> descendant = child();
    setChild(nullptr);
    while (descendant) {
        std::shared_ptr<PrelopActionNode> following = descendant->child();
        if (owner) {
            owner->removeNode(descendant);
        }
        descendant = std::move(following);
    }
}

void PrelopActionNode::_setLaterNodesActionToNullAndRemoveItsDescendants() {
    QList<std::shared_ptr<PrelopActionNode>> responders;
    for (std::shared_ptr<ActionNode> walk = next(); walk; walk = walk->next()) {
        const std::shared_ptr<PrelopActionNode> node = asPreflop(walk);
        if (!node) {
            continue;
        }
        // A parent marks a node appended as an answer to a raise, which is void now, so the node
        // goes. One without a parent is its seat's first decision and stays, undecided. If BTN
        // turns its raise into a call in UTG raise, BTN raise, BB call, UTG call, then BB is reset
        // and UTG's second node is removed.
        if (node->parent()) {
            responders.append(node);
        } else if (node->action()) {
            node->setAction(std::nullopt);
        }
    }
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    for (const auto& responder : responders) {
        if (const auto before = responder->parent()) {
            before->setChild(nullptr);
        }
        responder->_removeDescendantOfNode();
        if (owner) {
            owner->removeNode(responder);
        }
    }
}

void PrelopActionNode::_appendResponders(const QList<TablePosition>& seats) {
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    if (!owner) {
        return;
    }
    for (const TablePosition seat : seats) {
        auto responder = std::make_shared<PrelopActionNode>(heroPos, seat, owner);
        // Needs no null check, because the lookup throws when a seat has no node. It must precede
        // addNode, or it would find the new node itself.
        const std::shared_ptr<PrelopActionNode> last = _getLastNodeByPos(seat);
        last->setChild(responder);
        responder->setParent(last);
        responder->setChild(nullptr);
        owner->addNode(responder);
    }
}

std::shared_ptr<PrelopActionNode> PrelopActionNode::_getLastNodeByPos(TablePosition seat) const {
    if (const std::shared_ptr<ActionNodeCollection> owner = collection()) {
        const ActionNodeList& nodes = owner->nodes();
        for (auto it = nodes.crbegin(); it != nodes.crend(); ++it) {
            if (auto node = asPreflop(*it); node && node->pos == seat) {
                return node;
            }
        }
    }
    throw std::runtime_error("failed to find last node for pos:" + toString(seat).toStdString());
}

void PrelopActionNode::_checkIfFinish() {
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    if (!owner || !owner->onFinish) {
        return;
    }
    // Earlier open seats have been folded and later ones reset by now, so a decided tail means
    // nobody is left to act.
    const auto last = asPreflop(owner->tail());
    if (!last || !last->action()) {
        const auto stillIn = getCurrentAllCallOrRaiseNodes();
        owner->onFinish(false, ActionNodeList(stillIn.cbegin(), stillIn.cend()));
    } else {
        // All-in seats are in the list passed with false but not in this one, which keeps only
        // seats whose latest action is a call or a raise.
        const auto active = getAllActiveNodePos();
        owner->onFinish(true, ActionNodeList(active.cbegin(), active.cend()));
    }
}

// Open nodes count as the latest too, so an awaited answer hides the seat's earlier raise.
// Prepending restores list order.
QList<std::shared_ptr<PrelopActionNode>> PrelopActionNode::_latestNodeOfEachSeat() const {
    QList<std::shared_ptr<PrelopActionNode>> latest;
    const std::shared_ptr<ActionNodeCollection> owner = collection();
    if (!owner) {
        return latest;
    }
    QSet<TablePosition> seen;
    const ActionNodeList& nodes = owner->nodes();
    for (auto it = nodes.crbegin(); it != nodes.crend(); ++it) {
        const auto node = asPreflop(*it);
        if (!node || seen.contains(node->pos)) {
            continue;
        }
        seen.insert(node->pos);
        latest.prepend(node);
    }
    return latest;
}

QList<std::shared_ptr<PrelopActionNode>> PrelopActionNode::getAllActiveNodePos() const {
    QList<std::shared_ptr<PrelopActionNode>> active;
    for (const auto& node : _latestNodeOfEachSeat()) {
        if (isCallOrRaise(node->action())) {
            active.append(node);
        }
    }
    return active;
}

QList<std::shared_ptr<PrelopActionNode>> PrelopActionNode::getCurrentAllCallOrRaiseNodes() const {
    QList<std::shared_ptr<PrelopActionNode>> stillIn;
    for (const auto& node : _latestNodeOfEachSeat()) {
        if (isInAction(node->action())) {
            logInfo("active pos:" + toString(node->pos));
            stillIn.append(node);
        } else if (!node->action() && node->parent() && isInAction(node->parent()->action())) {
            // A seat that raised and now faces a re-raise has an open latest node; its parent's
            // action shows that it is still in. An open first node has no parent and is left out.
            logInfo("pre active pos:" + toString(node->pos) + ",awaiting to action");
            stillIn.append(node);
        }
    }
    return stillIn;
}

std::shared_ptr<PrelopActionNode> PrelopActionNode::getLastHeroNode() const {
    if (const std::shared_ptr<ActionNodeCollection> owner = collection()) {
        const ActionNodeList& nodes = owner->nodes();
        for (auto it = nodes.crbegin(); it != nodes.crend(); ++it) {
            if (auto node = asPreflop(*it); node && node->pos == heroPos) {
                return node;
            }
        }
    }
    return nullptr;
}

PreflopStage PrelopActionNode::getCurrentStage() const {
    const ActionCounts counts = _countPrevActions();
    // An all-in outranks the raise count, so one raise followed by an all-in is FaceAllin, not
    // FaceRFI.
    if (counts.allins >= 1) {
        return PreflopStage::FaceAllin;
    }
    switch (counts.raises) {
        case 0: {
            // Only the node directly before is looked at: FaceLimp needs SB's call right in front
            // of BB and no raise in the line.
            const auto before = asPreflop(prev());
            const bool facesLimp = pos == TablePosition::BB && before && before->pos == TablePosition::SB &&
                                   before->action() == PreflopActionType::Call;
            return facesLimp ? PreflopStage::FaceLimp : PreflopStage::RFI;
        }
        case 1:
            return PreflopStage::FaceRFI;
        case 2:
            return PreflopStage::Face3Bet;
        case 3:
            return PreflopStage::Face4Bet;
        case 4:
            return PreflopStage::Face5Bet;
        default:
            return PreflopStage::FaceAllin;
    }
}

// A raiser wins over a nearer caller: with UTG raise and BTN call, BB gets UTG. The nearest caller
// counts only when the line has no raise or all-in, and folds alone give nothing.
std::optional<TablePosition> PrelopActionNode::getCurrentVallian() const {
    std::optional<TablePosition> nearestCaller;
    for (const auto& node : nodesBefore(*this)) {
        if (isRaiseOrAllin(node->action())) {
            return node->pos;
        }
        if (!nearestCaller && node->action() == PreflopActionType::Call) {
            nearestCaller = node->pos;
        }
    }
    return nearestCaller;
}

// Skips this seat's own raises and ignores callers, so _raiseSize gets the seat whose raise is
// being topped. For CO raise, BTN raise, CO's second node gets BTN.
std::optional<TablePosition> PrelopActionNode::getPrevActionVallian() const {
    for (const auto& node : nodesBefore(*this)) {
        if (node->pos != pos && isRaiseOrAllin(node->action())) {
            return node->pos;
        }
    }
    return std::nullopt;
}
