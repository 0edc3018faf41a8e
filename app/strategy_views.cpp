/*
 * Draws the two strategy pages of a tab: the preflop page with the hero's range, and the postflop
 * page with the grid, the summary, the hand table, the equity chart and the lock editor. Data
 * flows one way: a press changes the shared tab and then, in most handlers, announces the change,
 * while the refresh methods read the tab and fill the widgets. Postflop, the refresh ends in
 * refreshTable, which chooses between the lock editor and the normal tables. The summary and the
 * chart remember what they last showed, since their figures take work to compute.
 */
#include "strategy_views.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ActionNodeCollection.h"
#include "PostflopActionNode.h"
#include "PreflopActionNode.h"
#include "equity_chart.h"
#include "heat_legend.h"
#include "model/DetailTableRows.h"
#include "model/EquityCurve.h"
#include "model/TabData.h"
#include "model/TableExport.h"
#include "model/double_text.h"
#include "model/enum_text.h"
#include "node_view_bar.h"
#include "poker_hand.h"
#include "postflop_detail_table.h"
#include "quintor_page_state.h"
#include "range_summary_table.h"
#include "solve_progress_panel.h"
#include "strategy_cells.h"
#include "strategy_lock_panel.h"
#include "uis/ScreenBuilders.h"
#include "uis/SnackMessages.h"
#include "uis/StrategyColors.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

QLabel* boldLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The street's name, translated.
QString streetName(TableStage street) {
    switch (street) {
        case TableStage::Preflop:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Preflop"));
        case TableStage::Flop:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Flop"));
        case TableStage::Turn:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Turn"));
        case TableStage::River:
            // River leaves the switch for the final return, so the function has a result on every
            // path.
            break;
    }
    return trText(QT_TRANSLATE_NOOP("Quintor", "River"));
}

// The title of the postflop line of seats still in, for the street of the node on display.
QString activePlayersTitle(TableStage street) {
    switch (street) {
        // Before the flop this line already speaks of the flop, as there is no preflop title for
        // it.
        case TableStage::Preflop:
        case TableStage::Flop:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Flop Active Players: "));
        case TableStage::Turn:
            return trText(QT_TRANSLATE_NOOP("Quintor", "Turn Active Players: "));
        case TableStage::River:
            break;
    }
    return trText(QT_TRANSLATE_NOOP("Quintor", "River Active Players: "));
}

// A grid that keeps between minWidth and maxWidth pixels of width.
PokerHandGrid* makeGrid(QWidget* parent, int minWidth, int maxWidth) {
    auto* grid = new PokerHandGrid(13, parent);
    grid->setMinimumWidth(minWidth);
    grid->setMaximumWidth(maxWidth);
    grid->setFillArea(true);
    return grid;
}

}  // namespace

ActivePlayerChips::ActivePlayerChips(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(6);
}

void ActivePlayerChips::refresh(const std::shared_ptr<TabData>& tab, bool withHero, bool pressable) {
    QStringList texts;
    // One text is made per node and in the same order, so that index i means the same player in
    // both lists further down.
    const std::optional<PreflopNodeList>& nodes = tab->preflopActiveNodes();
    if (nodes) {
        for (const std::shared_ptr<PrelopActionNode>& node : *nodes) {
            QString text = name(node->pos);
            if (withHero && node->pos == tab->heroPos()) {
                text += QStringLiteral(" (") + trText(QT_TRANSLATE_NOOP("Quintor", "Hero")) + u')';
            }
            texts.append(text);
        }
    }
    // Returns when the labels and the tab are as before, which spares deleting and making the
    // chips at every refresh. The old tab is held weakly; if it is gone, lock gives null and the
    // chips are made again.
    if (texts == texts_ && tab_.lock() == tab) {
        return;
    }
    texts_ = texts;
    tab_ = tab;
    // takeAt hands over the layout item but does not delete its widget, so both are deleted here.
    // The stretch at the end has no widget, and deleting a null pointer does nothing.
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; nodes && i < nodes->size(); ++i) {
        // Stays empty when the chips are only for display.
        std::function<void(const QString&)> onTap;
        if (pressable) {
            // The handler lives as long as the chip, so it holds the tab and the node weakly: it
            // does not keep them alive, and a press after either is gone does nothing.
            const std::weak_ptr<TabData> weakTab = tab;
            const std::weak_ptr<PrelopActionNode> weakNode = nodes->at(i);
            onTap = [weakTab, weakNode](const QString&) {
                const auto owner = weakTab.lock();
                const auto node = weakNode.lock();
                if (owner && node) {
                    QuintorPageState::_clickAtActiveNode(*owner, *node);
                }
            };
        }
        RoundedLabel* chip = createActionChip(this, texts_[i], false, onTap, {.horz_padding = 8});
        chip->setObjectName(QStringLiteral("chip_") + name(nodes->at(i)->pos));
        layout_->addWidget(chip);
    }
    // Keeps the chips together at the left. The clearing loop removes this stretch too, so it does
    // not pile up.
    layout_->addStretch(1);
}

PreflopDetailView::PreflopDetailView(QuintorPageState& page, std::shared_ptr<TabData> tab, QWidget* parent)
    : QWidget(parent),
      page_(page),
      tab_(std::move(tab)),
      tagLabel_(new QLabel(this)),
      tagBox_(new QComboBox(this)),
      randomBox_(new QCheckBox(this)),
      title_(boldLabel(this)),
      grid_(makeGrid(this, 200, 800)),
      builderBox_(new QCheckBox(this)),
      activeLabel_(new QLabel(this)),
      chips_(new ActivePlayerChips(this)) {
    tagBox_->setObjectName(QStringLiteral("tagBox"));
    randomBox_->setObjectName(QStringLiteral("randomBox"));
    builderBox_->setObjectName(QStringLiteral("builderBox"));
    title_->setObjectName(QStringLiteral("preflopTitle"));
    grid_->setObjectName(QStringLiteral("heroRangeGrid"));

    auto* left = new QVBoxLayout;
    auto* header = new QHBoxLayout;
    header->addWidget(tagLabel_);
    header->addWidget(tagBox_);
    header->addWidget(randomBox_);
    header->addSpacing(12);
    header->addWidget(title_);
    header->addStretch(1);
    left->addLayout(header);
    left->addWidget(grid_, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(builderBox_);
    right->addWidget(activeLabel_);
    right->addWidget(chips_);
    right->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 3);
    layout->addSpacing(12);
    layout->addLayout(right, 1);

    // The activated signal comes only from a user's choice, not from setCurrentIndex, so filling
    // the box in refresh does not set the tag again.
    connect(tagBox_, &QComboBox::activated, this, [this](int index) {
        if (refreshing_) {
            return;
        }
        const QString entry = tagBox_->itemText(index);
        // The blank entry at the top means no tag and is stored as an empty optional rather than
        // as an empty string.
        tab_->setTag(entry.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(entry));
        QuintorPageState::_notifyPostChange(*tab_);
    });
    // Uses clicked rather than toggled, because setChecked in refresh would emit toggled and
    // announce a change nobody made.
    connect(randomBox_, &QCheckBox::clicked, this, [this](bool checked) {
        if (tab_->showRandom != checked) {
            tab_->showRandom = checked;
        }
        QuintorPageState::_notifyPostChange(*tab_);
    });
    // The page carries out the switch, since this view only shows whether a range is being built.
    connect(builderBox_, &QCheckBox::clicked, this,
            [this](bool checked) { page_.setRangeBuilding(*tab_, checked); });
}

void PreflopDetailView::refresh() {
    // Makes the tag handler ignore events until the last line of this method clears the flag.
    refreshing_ = true;
    const QStringList tags = tab_->heroStrategy()->queryCurrentTags();
    tagLabel_->setVisible(!tags.isEmpty());
    tagBox_->setVisible(!tags.isEmpty());
    if (!tags.isEmpty()) {
        tagLabel_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Tag")) + QStringLiteral(":  "));
        // The blank entry takes index 0, ahead of the real tags. With tags A and B the entries are
        // blank, A and B, so tag B selects index 2.
        const QStringList entries = QStringList{QString()} + tags;
        QStringList shown;
        for (int i = 0; i < tagBox_->count(); ++i) {
            shown.append(tagBox_->itemText(i));
        }
        // Filled again only when the entries differ, so an unchanged list is not torn down at each
        // refresh.
        if (shown != entries) {
            tagBox_->clear();
            tagBox_->addItems(entries);
        }
        // A tag missing from the entries gives -1 from indexOf, which max turns into 0, the blank
        // entry.
        tagBox_->setCurrentIndex(tab_->tag() ? std::max(0, static_cast<int>(entries.indexOf(*tab_->tag())))
                                             : 0);
    }
    randomBox_->setText(trFormat(QT_TRANSLATE_NOOP("Quintor", "Show action color based on random:{}"),
                                 {QString::number(tab_->randomNumber())}));
    randomBox_->setChecked(tab_->showRandom);
    title_->setText(preflopStageTitle(*tab_));
    // Whatever goes wrong while the cells are made, the grid is emptied rather than left with the
    // colours of an earlier state.
    try {
        grid_->setCells(heroRangeCells(*tab_));
    } catch (...) {
        grid_->setCells({});
    }

    builderBox_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Build Preflop Range")));
    builderBox_->setChecked(tab_->duringBuildRange());
    // A single remaining player, or no list at all, hides both the title and the chips. The chips
    // are then not refreshed either, and catch up when they are next shown.
    const bool showPlayers = tab_->preflopActiveNodes() && tab_->preflopActiveNodes()->size() > 1;
    activeLabel_->setVisible(showPlayers);
    chips_->setVisible(showPlayers);
    if (showPlayers) {
        activeLabel_->setText(trFormat(QT_TRANSLATE_NOOP("Quintor", "{stage} Active Players: "), {},
                                       {{QStringLiteral("stage"), streetName(tab_->stage)}}));
        chips_->refresh(tab_, true, true);
    }
    refreshing_ = false;
}

// Builds all parts once, with the lock editor and its result labels hidden until refreshTable
// decides. The lock panel is given the member tab_, not the parameter, which is empty after the
// move.
PostflopView::PostflopView(std::shared_ptr<TabData> tab, QWidget* parent)
    : QWidget(parent),
      tab_(std::move(tab)),
      streetLabel_(boldLabel(this)),
      chips_(new ActivePlayerChips(this)),
      stateLabel_(new QLabel(this)),
      potLabel_(new QLabel(this)),
      progress_(new SolveProgressPanel(this)),
      viewBar_(new NodeViewBar(this)),
      grid_(makeGrid(this, 300, 800)),
      legend_(new HeatLegend(this)),
      chart_(new EquityChart(this)),
      summary_(new RangeSummaryTable(this)),
      lowerViews_(new QTabWidget(this)),
      lockPanel_(new StrategyLockPanel(tab_, this)),
      lockEvLabel_(new QLabel(this)),
      changeBox_(new QCheckBox(this)),
      table_(new PostflopDetailTable(this)) {
    changeBox_->setObjectName(QStringLiteral("changeVsUnlocked"));
    changeBox_->hide();
    // The label's text does not count towards the width of the page, so a long line of EVs cannot
    // force the window wider.
    lockEvLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lockPanel_->setObjectName(QStringLiteral("lockPanel"));
    lockEvLabel_->setObjectName(QStringLiteral("lockEvLabel"));
    lockPanel_->hide();
    lockEvLabel_->hide();
    summary_->setObjectName(QStringLiteral("rangeSummary"));
    streetLabel_->setObjectName(QStringLiteral("activePlayersLabel"));
    stateLabel_->setObjectName(QStringLiteral("solveStateLabel"));
    potLabel_->setObjectName(QStringLiteral("potLabel"));
    progress_->setObjectName(QStringLiteral("solveProgress"));
    grid_->setObjectName(QStringLiteral("postflopGrid"));
    table_->setObjectName(QStringLiteral("detailTable"));

    auto* line = new QHBoxLayout;
    line->addWidget(streetLabel_);
    line->addWidget(chips_);
    line->addSpacing(16);
    line->addWidget(potLabel_);
    line->addSpacing(16);
    line->addWidget(stateLabel_);
    line->addStretch(1);
    line->addWidget(viewBar_);

    // The hand table and the equity chart share the space under the summary, one page each.
    lowerViews_->addTab(table_, QString());
    // The order of the two pages is fixed: refreshNodeViews sets their titles by index, 0 for the
    // hands and 1 for the chart.
    lowerViews_->addTab(chart_, QString());
    lowerViews_->setDocumentMode(true);
    auto* tables = new QVBoxLayout;
    tables->addWidget(summary_, 2);
    tables->addWidget(lowerViews_, 3);
    // The factor 5 equals the 2 and 3 of the summary and the lower views. Hidden widgets take no
    // space, so the editor fills the same area that those two give up.
    tables->addWidget(lockPanel_, 5);
    auto* pictures = new QVBoxLayout;
    pictures->addWidget(grid_, 1);
    pictures->addWidget(legend_);
    auto* views = new QHBoxLayout;
    views->addLayout(pictures, 2);
    views->addLayout(tables, 3);
    viewBar_->setObjectName(QStringLiteral("nodeViewBar"));
    legend_->setObjectName(QStringLiteral("heatLegend"));
    chart_->setObjectName(QStringLiteral("equityChart"));
    lowerViews_->setObjectName(QStringLiteral("lowerViews"));
    legend_->hide();

    // Switching the seat drops the selected and the hovered hand, since they filter the hand table
    // and were picked while the other seat was shown. Pressing the seat already on display changes
    // nothing and announces nothing.
    viewBar_->setOnSeat([this](bool other) {
        if (tab_->showOtherSeat != other) {
            tab_->showOtherSeat = other;
            tab_->selectedCardPair.reset();
            tab_->hoveredCardPair.reset();
            QuintorPageState::_notifyPostChange(*tab_);
        }
    });
    viewBar_->setOnMode([this](GridDisplayMode mode) {
        if (tab_->gridMode != mode) {
            tab_->gridMode = mode;
            QuintorPageState::_notifyPostChange(*tab_);
        }
    });
    viewBar_->setOnEdit([this](bool editing) { tab_->setEditingStrategy(editing); });
    connect(changeBox_, &QCheckBox::clicked, this, [this](bool shown) {
        if (tab_->showChangeVsUnlocked != shown) {
            tab_->showChangeVsUnlocked = shown;
            QuintorPageState::_notifyPostChange(*tab_);
        }
    });
    viewBar_->setOnCopy(
        [this](NodeViewBar::Table table) { copyTable(table == NodeViewBar::Table::Summary); });
    viewBar_->setOnSave(
        [this](NodeViewBar::Table table) { saveTable(table == NodeViewBar::Table::Summary); });

    // A second press on the same category takes the filter away; a press on another one replaces
    // it.
    summary_->setOnCategoryPressed([this](const CategoryRow& row) {
        if (tab_->selectedCategory == row.category) {
            tab_->selectedCategory.reset();
        } else {
            tab_->selectedCategory = row.category;
        }
        QuintorPageState::_notifyPostChange(*tab_);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(line);
    auto* outcome = new QHBoxLayout;
    outcome->addWidget(progress_, 1);
    outcome->addWidget(lockEvLabel_, 1);
    outcome->addWidget(changeBox_);
    layout->addLayout(outcome);
    layout->addLayout(views, 1);

    // The tab is held weakly, so the progress panel's handler is not one more owner of it.
    progress_->setOnStop([weak = std::weak_ptr<TabData>(tab_)] {
        if (const std::shared_ptr<TabData> tab = weak.lock()) {
            tab->stopDirectSolve();
        }
    });

    table_->setOnSortPressed([this](int column) {
        const std::optional<TablePosition> seat = tab_->shownSeat();
        // The seat is read at the time of the press, because each seat has its own sort state. The
        // change is announced only when pressDetailColumn returns true.
        if (seat && pressDetailColumn(*tab_, *seat, column)) {
            QuintorPageState::_notifyPostChange(*tab_);
        }
    });
}

// Brings the whole page up to date from the tab: first the line of players, pot and solve state,
// then the grid, and last the tables or the editor through refreshTable.
void PostflopView::refresh() {
    // The street of the node on display, which may lie before the street the hand has reached.
    const std::shared_ptr<PostFlopActionNode>& shownNode = tab_->activePostflopNode();
    const std::shared_ptr<ActionNodeCollection> shownLine = shownNode ? shownNode->collection() : nullptr;
    // Without a node, or when the node has no collection, the tab's own stage names the street.
    streetLabel_->setText(activePlayersTitle(shownLine ? shownLine->street : tab_->stage));
    chips_->refresh(tab_, false, false);
    const bool showPot = tab_->isSolved() && tab_->potSize() > 0;
    potLabel_->setVisible(showPot);
    if (showPot) {
        const int unit = tab_->chipsPerBigBlind();
        potLabel_->setText(trFormat(QT_TRANSLATE_NOOP("Quintor", "Pot {pot} BB · {behind} BB behind"), {},
                                    {{QStringLiteral("pot"), bigBlindsText(tab_->potSize(), unit)},
                                     {QStringLiteral("behind"), bigBlindsText(tab_->behindSize(), unit)}}));
    }
    // Three cases: a running solve shows its label, a tab without a direct solve hides it, and a
    // finished direct solve shows the message only while the presolved flop is still in use.
    if (tab_->isDirectSolveRunning()) {
        stateLabel_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Solving Flop")));
        stateLabel_->show();
        // Starts the once-a-second poll of the solve's figures.
        tab_->getDirectSolverProgress();
    } else if (!tab_->isDirectSolved()) {
        stateLabel_->hide();
    } else {
        stateLabel_->setVisible(tab_->usePresolvedFlop());
        stateLabel_->setText(trText(QT_TRANSLATE_NOOP(
            "Quintor", "The actual flop is solved, it can replace current approximate one")));
    }
    progress_->refresh(*tab_);
    const std::weak_ptr<TabData> weak = tab_;
    // Passed along with the cells so that they can ask for another drawing later. The weak pointer
    // makes a call after the tab is gone harmless.
    const auto redraw = [weak] {
        if (const auto owner = weak.lock()) {
            QuintorPageState::_notifyPostChange(*owner);
        }
    };
    try {
        // A solved tab shows the node's strategy, any other the hero's range, and the narrower
        // minimum applies to the latter. An exception in either leaves an empty grid, and the
        // tables below are still refreshed.
        if (tab_->isSolved()) {
            grid_->setMinimumWidth(300);
            grid_->setCells(postflopStrategyCells(tab_, redraw));
        } else {
            grid_->setMinimumWidth(200);
            grid_->setCells(heroRangeCells(*tab_));
        }
    } catch (...) {
        grid_->setCells({});
    }
    refreshTable();
}

// Returns a reference to the one stored function, so a caller can assign another way of choosing
// the path, and saveTable will use it for every view. The default opens the system's save dialog
// and is made at the first call.
std::function<QString(QWidget*)>& PostflopView::csvPathPicker() {
    static std::function<QString(QWidget*)> picker = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, trText(QT_TRANSLATE_NOOP("Quintor", "Save CSV")),
                                            QString(), QStringLiteral("CSV (*.csv)"));
    };
    return picker;
}

void PostflopView::copyTable(bool summary) {
    const QAbstractItemModel& model =
        summary ? static_cast<const QAbstractItemModel&>(*summary_->summaryModel()) : *table_->detailModel();
    QGuiApplication::clipboard()->setText(tableAsTabText(model));
    showSnackMessages(trText(QT_TRANSLATE_NOOP("Quintor", "Copied to the clipboard")), this);
}

void PostflopView::saveTable(bool summary) {
    QString path = csvPathPicker()(this);
    // An empty path means that the dialog was cancelled, so nothing is written and no message
    // appears.
    if (path.isEmpty()) {
        return;
    }
    // The check ignores case: "range" becomes "range.csv", "range.CSV" stays as it is, and
    // "range.txt" becomes "range.txt.csv".
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".csv");
    }
    const QAbstractItemModel& model =
        summary ? static_cast<const QAbstractItemModel&>(*summary_->summaryModel()) : *table_->detailModel();
    try {
        // The success message follows inside the same block, so it appears only if the writing did
        // not throw. A failure is both logged and shown with its reason.
        saveTableAsCsv(model, path);
        showSnackMessages(
            trFormat(QT_TRANSLATE_NOOP("Quintor", "Saved {path}"), {}, {{QStringLiteral("path"), path}}),
            this);
    } catch (const std::exception& error) {
        logError(QStringLiteral("save csv"), QString::fromUtf8(error.what()));
        showSnackMessages(trText(QT_TRANSLATE_NOOP("Quintor", "The CSV file could not be saved")) +
                              QStringLiteral(": ") + QString::fromUtf8(error.what()),
                          this);
    }
}

// Updates the view bar, the legend and the chart for the node on display. Without details for the
// shown seat, the bar and the legend are hidden and the chart keeps its old curves.
void PostflopView::refreshNodeViews() {
    const RangeDetails* details = tab_->shownSeatDetails();
    const bool solvedNode = details != nullptr;
    viewBar_->setVisible(solvedNode);
    // Set at every refresh, as the constructor adds the pages without titles.
    lowerViews_->setTabText(0, trText(QT_TRANSLATE_NOOP("Quintor", "Hands")));
    lowerViews_->setTabText(1, trText(QT_TRANSLATE_NOOP("Quintor", "Equity chart")));
    if (!solvedNode) {
        legend_->hide();
        return;
    }
    viewBar_->refresh(*tab_);
    // Must come before the revision check below: the display mode or the seat can change at the
    // same node, and both alter the scale.
    legend_->setScale(tab_->gridMode, heatScaleOf(*details, tab_->gridMode));
    // The chart draws every seat of the node whatever the seat or mode on display, so its curves
    // depend on the revision alone.
    if (chartRevision_ == tab_->nodeRevision()) {
        return;
    }
    chartRevision_ = tab_->nodeRevision();
    // The seats in the solve's order, out of position first, each in its own colour at every node.
    QList<EquityChart::Series> series;
    const QColor colors[] = {kOutOfPositionColor, kInPositionColor};
    int index = 0;
    for (const auto& [seat, seatDetails] : *tab_->activeNodeAllPosDetails()) {
        // The remainder keeps the index inside the two colours: the first seat gets colour 0, the
        // second colour 1, and a third would start again at 0.
        series.append({name(seat), colors[index++ % 2], equityCurveOf(seatDetails)});
    }
    chart_->setSeries(std::move(series));
}

// The caller must have checked that there is an active node, since it is used here without a test.
// Both the summary and the hand table take their columns from this result, so they agree on the
// actions and the pot.
std::pair<QStringList, int> PostflopView::shownActionsAndPot() const {
    // The node's own actions and pot: while its action is played the solver's current ones are unknown for a
    // moment. The player not to act has no actions.
    const std::shared_ptr<PostFlopActionNode>& node = tab_->activePostflopNode();
    const bool ownActions = !node->actions.isEmpty();
    const int pot = ownActions && node->potSize > 0 ? node->potSize : tab_->potSize();
    // An empty optional also differs from the node's seat, so without a shown seat the action list
    // is empty too.
    if (tab_->shownSeat() != node->pos) {
        return {QStringList{}, pot};
    }
    return {ownActions ? node->actions : tab_->currentActions().value_or(QStringList{}), pot};
}

void PostflopView::refreshSummary() {
    const std::shared_ptr<PostFlopActionNode>& node = tab_->activePostflopNode();
    const RangeDetails* details = tab_->shownSeatDetails();
    const QList<CardItem> board = tab_->shownBoard();
    // The board needs at least the three flop cards, and the seat its details; otherwise the
    // summary is hidden and its key left alone.
    if (details == nullptr || board.size() < 3) {
        summary_->hide();
        return;
    }
    // Names what the figures depend on. When the board grows from three to four cards, the size
    // alone makes the key differ and the figures are computed again.
    const FiguresKey key{tab_->nodeRevision(), tab_->showOtherSeat, board.size()};
    // An equal key is not enough: the lock editor hides the summary without touching the key, and
    // a hidden summary has to go on to the call of show at the end.
    if (key == summaryKey_ && summary_->isVisible()) {
        return;
    }
    summaryKey_ = key;
    const auto [actions, pot] = shownActionsAndPot();
    // The cast comes before the division, which would otherwise drop the fraction: 15 chips at 10
    // per big blind are 1.5 and not 1.
    const double potInBigBlinds = static_cast<double>(pot) / tab_->chipsPerBigBlind();
    summary_->summaryModel()->setFigures(summarizeRange(*details, actions, potInBigBlinds),
                                         categorizeRange(*details, actions, board), actions, pot);
    summary_->show();
}

// Decides what fills the right side of the page. The editor comes first and ends the method;
// otherwise the summary is refreshed and the hand table passes a row of checks, each of which
// hides the lower views when something it needs is absent.
void PostflopView::refreshTable() {
    refreshNodeViews();
    const QString evChange = rootEvChangeText(*tab_);
    lockEvLabel_->setText(evChange);
    // The edit switch alone does not open the editor: the tab must also be solved and the node
    // must have its details. If one is lost while editing, the normal tables come back.
    const bool editing = tab_->editingStrategy && tab_->isSolved() && tab_->activeNodeAllPosDetails();
    // The editor shows the same EV text itself, so this label gives way to it.
    lockEvLabel_->setVisible(!evChange.isEmpty() && !editing);
    changeBox_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Change vs unlocked")));
    // The text is empty unless there are EVs from both before and after the locks, so it also
    // tells whether there is a change to show.
    changeBox_->setVisible(!evChange.isEmpty());
    changeBox_->setChecked(tab_->showChangeVsUnlocked);
    lockPanel_->setVisible(editing);
    if (editing) {
        // Both are hidden because the editor takes their place. They return by themselves at the
        // first refresh after editing ends.
        summary_->hide();
        lowerViews_->hide();
        lockPanel_->refresh();
        return;
    }
    // Runs before the checks on the hand table, since the summary decides on its own whether to
    // show or hide.
    refreshSummary();
    const std::shared_ptr<PostFlopActionNode>& node = tab_->activePostflopNode();
    const std::optional<TablePosition> seat = tab_->shownSeat();
    if (!tab_->isSolved() || !node || !seat) {
        lowerViews_->hide();
        return;
    }
    if (!tab_->activeNodeAllPosDetails()) {
        logInfo("td.activeNodeAllPosRangeDetail is null");
        lowerViews_->hide();
        return;
    }
    // The seat's rows must be in place before they are filtered and counted below; a false result
    // means there is nothing to list.
    if (!ensureDetailRows(*tab_, *seat)) {
        lowerViews_->hide();
        return;
    }
    // A selected hand wins over the one under the pointer, so moving the mouse does not change the
    // table while a selection holds. With neither, the filter is empty.
    const std::optional<RangeCardPair> filter =
        tab_->selectedCardPair ? tab_->selectedCardPair : tab_->hoveredCardPair;
    QList<CardPairActionDetail> rows = filteredDetailRows(*tab_, *seat, filter);
    // The category narrows what the hand filter has left, so a row must meet both to stay. The
    // test is fetched once and then applied to each row.
    if (tab_->selectedCategory) {
        const auto inCategory = tab_->selectedCategoryTest();
        rows.removeIf(
            [&inCategory](const CardPairActionDetail& row) { return !inCategory(row.cardFreq.cardPair); });
    }
    if (filter) {
        logInfo(QStringLiteral("total :") + QString::number(tab_->detailRows[*seat].size()) +
                QStringLiteral(" filteredCaritems:") + QString::number(rows.size()) +
                QStringLiteral(",selected card:") +
                (tab_->selectedCardPair ? tab_->selectedCardPair->toString() : QStringLiteral("null")));
    }
    // The sort column is marked ascending while the press counter is odd.
    const DetailSortState sort = tab_->detailSortStates[*seat];
    const auto [actions, pot] = shownActionsAndPot();
    // The rows are moved into the table, so their count had to be logged before this call. A press
    // counter of 1 or 3 gives the ascending mark, a counter of 2 does not.
    table_->showRows(std::move(rows), actions, pot, sort.columnIndex, sort.clickCount % 2 == 1);
    lowerViews_->show();
}
