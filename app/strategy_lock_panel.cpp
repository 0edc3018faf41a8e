/*
 * Edits the strategy locks of the node on display, with the tab as the single store of the choice,
 * the mix and the locks. User actions either change the tab directly, as the sliders and the hand
 * picker do, or go to handlers set by the owner, as Lock, Remove and Solve again do. The refresh
 * method then copies the tab's state into every widget, and makes new slider rows only when the
 * actions or the pot differ. A flag tells the sliders' own change signals apart from the user's
 * moves while this copying runs.
 */
#include "strategy_lock_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include "PostflopActionNode.h"
#include "model/TabData.h"
#include "model/enum_text.h"
#include "strategy_lock_hands.h"
#include "strategy_lock_list.h"
#include "utils/tr.h"

QString rootEvChangeText(const TabData& tab) {
    const std::optional<SeatEvs> before = tab.rootEvsBeforeLocks();
    const std::optional<SeatEvs> after = tab.rootEvsAfterLocks();
    // Both sets of figures are needed for a comparison; without either the text is empty, which
    // callers use as the sign to hide their label.
    if (!before || !after) {
        return {};
    }
    QStringList parts;
    for (const SeatEv& now : *after) {
        // Seats are matched by value and not by position, so the two lists may differ in order.
        // The text follows the order of the later figures, and a seat found in only one list is
        // left out.
        for (const SeatEv& earlier : *before) {
            if (earlier.seat == now.seat) {
                parts.append(name(now.seat) + u' ' + QString::number(earlier.ev, 'f', 2) + QStringLiteral(" → ") +
                             QString::number(now.ev, 'f', 2));
            }
        }
    }
    return trFormat(QT_TRANSLATE_NOOP("Quintor", "Root EV (BB) unlocked → locked: {figures}"), {},
                    {{QStringLiteral("figures"), parts.join(QStringLiteral(" · "))}});
}

// Builds the fixed widgets without any texts or slider rows; both come with the first refresh,
// which also lets later refreshes set the texts again.
StrategyLockPanel::StrategyLockPanel(std::shared_ptr<TabData> tab, QWidget* parent)
    : QWidget(parent),
      tab_(std::move(tab)),
      title_(new QLabel(this)),
      choice_(new QLabel(this)),
      wholeRange_(new QPushButton(this)),
      handsHint_(new QLabel(this)),
      hands_(new LockHandPicker(this)),
      sliderRows_(new QVBoxLayout),
      lock_(new QPushButton(this)),
      listTitle_(new QLabel(this)),
      list_(new StrategyLockList(this)),
      solveAgain_(new QPushButton(this)),
      ev_(new QLabel(this)) {
    title_->setObjectName(QStringLiteral("lockTitle"));
    choice_->setObjectName(QStringLiteral("lockChoice"));
    wholeRange_->setObjectName(QStringLiteral("lockWholeRange"));
    handsHint_->setObjectName(QStringLiteral("lockHandsHint"));
    hands_->setObjectName(QStringLiteral("lockHands"));
    handsHint_->setWordWrap(true);
    lock_->setObjectName(QStringLiteral("lockButton"));
    list_->setObjectName(QStringLiteral("lockList"));
    solveAgain_->setObjectName(QStringLiteral("solveAgainButton"));
    ev_->setObjectName(QStringLiteral("lockEvChange"));
    for (QLabel* heading : {title_, listTitle_}) {
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    choice_->setWordWrap(true);
    ev_->setWordWrap(true);

    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(choice_, 1);
    choiceRow->addWidget(wholeRange_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(lock_);
    auto* again = new QHBoxLayout;
    again->addWidget(ev_, 1);
    again->addWidget(solveAgain_);

    sliderRows_->setSpacing(2);
    // The editor scrolls when the page is short: it never makes the page taller.
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    // Lets the content follow the width of the scroll area, so the sliders and the list use the
    // whole panel.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll, 1);
    // Solve again and the EVs stay in view below the scrolling part.
    outer->addLayout(again);
    layout->addWidget(title_);
    layout->addLayout(choiceRow);
    layout->addWidget(handsHint_);
    layout->addWidget(hands_);
    layout->addLayout(sliderRows_);
    layout->addLayout(buttons);
    layout->addWidget(listTitle_);
    layout->addWidget(list_, 1);

    connect(wholeRange_, &QPushButton::clicked, this, [this] {
        // An empty class list stands for the whole range, so a press clears it; with nothing
        // chosen there is nothing to do.
        if (!tab_->lockClasses.isEmpty()) {
            tab_->lockClasses.clear();
            tab_->setEditingStrategy(true);
        }
    });
    // The press goes to the tab alone. The ticks follow when a refresh passes the tab's left-out
    // hands to the picker.
    hands_->setOnToggle([this](const CardPair& hand) { tab_->toggleLockHand(hand); });
    connect(lock_, &QPushButton::clicked, this, [this] {
        if (onLock_) {
            onLock_();
        }
    });
    connect(solveAgain_, &QPushButton::clicked, this, [this] {
        if (onSolveAgain_) {
            onSolveAgain_();
        }
    });
}

void StrategyLockPanel::setOnRemove(std::function<void(int)> handler) {
    list_->setOnRemove(std::move(handler));
}

QString StrategyLockPanel::shareText(int action) const {
    // QList::value gives a null pointer for an index outside the list, so an unknown action yields
    // an empty text.
    return values_.value(action) ? values_[action]->text() : QString();
}

void StrategyLockPanel::rebuildSliders(const QStringList& actions, int pot) {
    // With the same actions and pot the existing sliders stay. This matters during a drag: moving
    // a slider leads back here through refresh, and deleting the slider that is still sending its
    // signal would crash.
    if (actions == sliderActions_ && pot == sliderPot_) {
        return;
    }
    sliderActions_ = actions;
    sliderPot_ = pot;
    // Deleting a row also deletes its labels and slider, which are its children, and takes it out
    // of the layout. The lists below then hold dangling pointers and must be cleared before they
    // are used again.
    for (QWidget* row : rows_) {
        delete row;
    }
    rows_.clear();
    names_.clear();
    values_.clear();
    sliders_.clear();
    for (qsizetype a = 0; a < actions.size(); ++a) {
        auto* row = new QWidget(this);
        auto* name = new QLabel(row);
        auto* slider = new QSlider(Qt::Horizontal, row);
        auto* value = new QLabel(row);
        QString label = actions[a];
        // The label already holds the raw action, which stays in place when the formatter throws.
        try {
            label = TabData::beatufyActionStr(actions[a], pot);
        } catch (const std::exception&) {
        }
        name->setText(label);
        name->setMinimumWidth(90);
        slider->setRange(0, 100);
        slider->setSingleStep(1);
        slider->setPageStep(5);
        slider->setObjectName(QStringLiteral("lockSlider_%1").arg(a));
        // The first action takes what the others leave: its slider shows the rest.
        slider->setEnabled(a > 0);
        value->setMinimumWidth(40);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(name);
        line->addWidget(slider, 1);
        line->addWidget(value);
        // Copied for the lambda, so each slider keeps its own index after the loop has moved on.
        const int action = static_cast<int>(a);
        connect(slider, &QSlider::valueChanged, this, [this, action](int v) { moveSlider(action, v); });
        sliderRows_->addWidget(row);
        rows_.append(row);
        names_.append(name);
        values_.append(value);
        sliders_.append(slider);
    }
}

// Stores a user's move and shows the whole mix again. If slider 1 is dragged to 30, the tab gets
// share 30 for action 1, and refresh then sets the other sliders to the shares the mix now holds.
// Their valueChanged signals end at the guard instead of being stored as further moves.
void StrategyLockPanel::moveSlider(int action, int value) {
    if (refreshing_) {
        return;
    }
    tab_->lockMix.setShare(action, value);
    refresh();
}

void StrategyLockPanel::refresh() {
    // Must be set before any slider is touched: setValue emits valueChanged just as a drag does.
    refreshing_ = true;
    const std::shared_ptr<PostFlopActionNode>& node = tab_->activePostflopNode();
    // The node's own actions come first, then the tab's current ones. With neither the list is
    // empty, no slider is made and Lock stays disabled.
    const QStringList actions =
        node && !node->actions.isEmpty() ? node->actions : tab_->currentActions().value_or(QStringList{});
    const int pot = node && node->potSize > 0 ? node->potSize : tab_->potSize();
    title_->setText(trFormat(QT_TRANSLATE_NOOP("Quintor", "Lock {seat}'s strategy at this node"), {},
                             {{QStringLiteral("seat"), node ? name(node->pos) : QString()}}));
    choice_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Hands:")) + u' ' + lockClassesText(tab_->lockClasses));
    choice_->setToolTip(trText(QT_TRANSLATE_NOOP("Quintor", "Press classes on the grid to choose them")));
    wholeRange_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Whole range")));
    wholeRange_->setEnabled(!tab_->lockClasses.isEmpty());
    const bool chosen = !tab_->lockClasses.isEmpty();
    handsHint_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Single hands: press a hand to leave it out of the lock")));
    handsHint_->setVisible(chosen);
    // Without chosen classes the model gets an empty list, and the picker and its hint are hidden.
    hands_->handModel()->setHands(chosen ? tab_->lockHandsOfChoice() : QList<CardPair>{}, tab_->lockHandsLeftOut);
    hands_->setVisible(chosen);
    rebuildSliders(actions, pot);
    for (int a = 0; a < sliders_.size(); ++a) {
        sliders_[a]->setValue(tab_->lockMix.share(a));
        values_[a]->setText(QString::number(tab_->lockMix.share(a)) + u'%');
    }
    lock_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Lock")));
    const std::optional<QString> block = tab_->strategyEditBlock();
    // The mix must have one share per action: two shares left from another node do not fit three
    // actions here. The choice must also still contain a hand after those left out.
    lock_->setEnabled(!block && tab_->lockMix.size() == actions.size() && !actions.isEmpty() &&
                      tab_->lockChoiceHasHands());
    // When editing is blocked, the tooltip gives the reason; otherwise it is cleared.
    lock_->setToolTip(block.value_or(QString()));
    listTitle_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Locks")));
    list_->lockModel()->setLocks(tab_->strategyLocks());
    solveAgain_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Solve again")));
    // Needs at least one lock and a finished direct solve, with none running and no presolved flop
    // in use.
    solveAgain_->setEnabled(!tab_->strategyLocks().isEmpty() && !tab_->isDirectSolveRunning() &&
                            tab_->isDirectSolved() && !tab_->usePresolvedFlop());
    const QString ev = rootEvChangeText(*tab_);
    ev_->setText(ev);
    ev_->setVisible(!ev.isEmpty());
    // Cleared last, so that moves by the user count again.
    refreshing_ = false;
}
