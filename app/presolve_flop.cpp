/*
 * Lets the user pick a game situation and a flop set, queue builds of their solutions and manage
 * the folder that holds them. The choices live in plain members: a click handler changes one and
 * calls refresh, which writes them back to the widgets, refills the list and starts refreshCache.
 * Builds wait in a queue made at the first build; its reports feed the estimates, which the list
 * model reads through a pointer to show the time left. Several methods are coroutines that may
 * resume after the page is gone, so they hold their own copy of the alive_ flag and test it before
 * touching members.
 */
#include "presolve_flop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "CoalescedRefresh.h"
#include "bridge_generated.h"
#include "model/PresolvedFlop.h"
#include "model/match_type_text.h"
#include "native.h"
#include "uis/ConfirmDialog.h"
#include "uis/LinearColorBars.h"
#include "uis/SnackMessages.h"
#include "utils/io.h"
#include "utils/log.h"
#include "utils/times.h"
#include "utils/tr.h"

namespace {

const QList<int> kSeatCounts = {6, 9};
// These values are also the items' data. refresh finds the current one by value, so a stored
// maximum that is not listed here would leave the box with no selection.
const QList<int> kMaxBBs = {5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200, 300, 400};
const QColor kProgressColor{0x4c, 0xaf, 0x50};
const QColor kProgressBackground{0x9e, 0x9e, 0x9e};
constexpr int kProgressBarHeight = 20;
constexpr int kTableHeight = 400;

// The macro merely marks the text for translation. The lookup happens at each use through trText
// or trFormat, so these constants stay right after a change of language.
const char* const kThreeBetPot = QT_TRANSLATE_NOOP("Quintor", "3Bet Pot");
const char* const kSeatCountLabel = QT_TRANSLATE_NOOP("Quintor", "{} Max");
const char* const kSingleRaisePot = QT_TRANSLATE_NOOP("Quintor", "Single Raise Pot");

// Makes the label without text; retranslate and refreshCache fill it in later, so a language
// change needs no new widgets.
QLabel* heading(QWidget* parent) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(16);
    font.setBold(true);
    label->setFont(font);
    label->setContentsMargins(0, 12, 0, 4);
    return label;
}

// An estimate from a fixed size per flop times the number of flops, not a measurement of files on
// disk.
QString sizeOfFlops(qsizetype flops) {
    return QStringLiteral("(") + formatFileSize(static_cast<qint64>(kPresolvedBytesPerFlop * flops)) + u')';
}

}  // namespace

// ---- the building list ------------------------------------------------------------------------------

void BuildListModel::setRows(QList<std::shared_ptr<BuildSnapshot>> rows,
                             const QHash<const BuildSnapshot*, SolveEstimate>* estimates) {
    // The estimates are not copied: the model keeps the pointer and reads the page's table
    // whenever a status is drawn. The table must outlive that use, and null means that no
    // remaining time is shown.
    beginResetModel();
    rows_ = std::move(rows);
    estimates_ = estimates;
    endResetModel();
}

// The order of the tests decides the text: running, succeeded, cancelled, no result yet, and last
// a result that is set but is not success, which shows the error message.
QString BuildListModel::statusText(const BuildSnapshot& build) const {
    if (build.isBuilding == true) {
        const qsizetype total = build.flops.size();
        // Progress is a fraction of the flops: 0.25 of 184 gives 46. Rounding keeps a product such
        // as 45.9999 from showing as 45.
        const qsizetype done = qRound(build.progress * static_cast<double>(total));
        QString text = trFormat(QT_TRANSLATE_NOOP("Quintor", "{} of {} flops"),
                                {QString::number(done), QString::number(total)});
        // The entry appears with the build's first finished flop, made in rememberProgressOf.
        // Until then, or when no positive time can be given, the count stands alone.
        if (estimates_ != nullptr) {
            const auto found = estimates_->find(&build);
            if (found != estimates_->end()) {
                if (const std::optional<double> left = found->secondsLeft(); left && *left > 0) {
                    text += QStringLiteral(", ") +
                            trFormat(QT_TRANSLATE_NOOP("Quintor", "about {} left"), {formatSecondStr(*left)});
                }
            }
        }
        return text;
    }
    if (build.isSuccess == true) {
        // A build of flops that were all solved already takes no whole second: say so rather than nothing.
        const QString time = formatSecondStr(build.totalSeconds);
        return trFormat(QT_TRANSLATE_NOOP("Quintor", "Success,total time: {}"),
                        {time.isEmpty() ? QStringLiteral("0s") : time});
    }
    // Tested before the missing result, so that a build cancelled before it had one does not read
    // as still waiting.
    if (build.isCancelled) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "User Cancel"));
    }
    if (!build.isSuccess) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "Waiting to build"));
    }
    return build.errorMessage;
}

QVariant BuildListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) {
        return {};
    }
    const BuildSnapshot& build = *rows_[index.row()];
    if (role == kProgressRole) {
        // A valid value here is what tells the delegate to draw a progress bar; other columns and
        // builds that are not running return an empty one.
        return index.column() == Status && build.isBuilding == true ? QVariant(build.progress) : QVariant();
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant(Qt::AlignCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case No:
            return index.row() + 1;
        case Delete:
            // No text, because the delegate draws a button in this cell.
            return {};
        case MaxPlayer:
            return build.maxPlayer;
        case MatchTypeColumn:
            return matchTypeText(build.matchType);
        case MaxBB:
            return QString::number(build.maxBB) + QStringLiteral("BB");
        case IP:
            return name(build.ipPos);
        case PreflopStage:
            return build.is3bet == 1 ? trText(kThreeBetPot) : trText(kSingleRaisePot);
        case FlopCount:
            return static_cast<int>(build.flops.size());
        case Status:
            return statusText(build);
        default:
            return {};
    }
}

QVariant BuildListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    if (section == No) {
        // "No" is also the answer of a question; here it is the row's number.
        static const char* const kNumber[] = QT_TRANSLATE_NOOP3("Quintor", "No", "row number");
        return trText(kNumber[0], kNumber[1]);
    }
    // Indexed by the column enum, so the order must follow it. The first entry is a placeholder,
    // since the row number column has returned above with its own translation context.
    static const char* const kHeaders[ColumnCount] = {
        "",                                         QT_TRANSLATE_NOOP("Quintor", "Delete"),
        QT_TRANSLATE_NOOP("Quintor", "Max Player"), QT_TRANSLATE_NOOP("Quintor", "Match Type"),
        QT_TRANSLATE_NOOP("Quintor", "Max BB"),     QT_TRANSLATE_NOOP("Quintor", "IP"),
        QT_TRANSLATE_NOOP("Quintor", "Preflop Stage"), QT_TRANSLATE_NOOP("Quintor", "Flop Cards Count"),
        QT_TRANSLATE_NOOP("Quintor", "Build Status")};
    return section >= 0 && section < ColumnCount ? trText(kHeaders[section]) : QVariant();
}

namespace {

// Used for both drawing and hit testing, so the clickable area is exactly the visible square. A
// cell 34 high gives min(28, 26) = 26, one 24 high gives 18.
QRect deleteButtonRect(const QRect& cell) {
    const int side = std::min(cell.height() - 6, 26);
    QRect button(0, 0, side, side);
    button.moveCenter(cell.center());
    return button;
}

}  // namespace

// Draws the delete button and the progress bar on top of the standard cell, and leaves the other
// cells to the base class.
void BuildListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.column() == BuildListModel::Delete) {
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        // The base class goes first to lay down the cell's background; the button drawn before it
        // would be covered.
        QStyledItemDelegate::paint(painter, base, index);
        const QRect button = deleteButtonRect(option.rect);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0xf4, 0x43, 0x36));
        painter->drawRoundedRect(button, 4, 4);
        painter->setPen(QPen(Qt::white, 2));
        // The cross takes the middle third of the button: for a side of 26 each edge moves in by
        // 8, leaving 10.
        const QRect cross = button.adjusted(button.width() / 3, button.height() / 3, -button.width() / 3,
                                            -button.height() / 3);
        painter->drawLine(cross.topLeft(), cross.bottomRight());
        painter->drawLine(cross.topRight(), cross.bottomLeft());
        painter->restore();
        return;
    }
    // The test rests on the model's answer, so the rule for when a build counts as running stays
    // in one place.
    const QVariant progress = index.data(BuildListModel::kProgressRole);
    if (index.column() == BuildListModel::Status && progress.isValid()) {
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        base.text.clear();
        QStyledItemDelegate::paint(painter, base, index);
        painter->save();
        const QRect cell = option.rect.adjusted(6, 0, -6, 0);
        const QRectF bar(cell.left(), cell.center().y() - kProgressBarHeight / 2.0 + 1, cell.width(), kProgressBarHeight);
        // Keeps the filled part within the bar even if the reported progress strays outside 0 to
        // 1.
        const double done = std::clamp(progress.toDouble(), 0.0, 1.0);
        LinearColorBars::paint(*painter, bar, {kProgressColor}, {done}, kProgressBackground);
        painter->setPen(Qt::white);
        painter->drawText(bar, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

// Reacts when the left button is released inside the drawn square; other events go to the base
// class. The view passes mouse events here even though the table allows no editing.
bool BuildListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (index.column() == BuildListModel::Delete && event->type() == QEvent::MouseButtonRelease) {
        // The cast is valid because the event type has been tested first.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && deleteButtonRect(option.rect).contains(mouse->position().toPoint())) {
            // Reports just the row. The page does the removal, as the delegate knows neither the
            // queue nor the estimates.
            emit deleteRequested(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- the page ---------------------------------------------------------------------------------------

std::function<QString(QWidget*)>& PresolvedFlopPage::folderPicker() {
    // Kept in a static and returned by reference, so assigning to the result replaces the picker
    // for all pages in the process. flopLists works the same way.
    static std::function<QString(QWidget*)> picker = [](QWidget* parent) {
        return QFileDialog::getExistingDirectory(parent);
    };
    return picker;
}

std::function<QStringList(FlopSet)>& PresolvedFlopPage::flopLists() {
    static std::function<QStringList(FlopSet)> lists = [](FlopSet set) { return strategicFlops(set); };
    return lists;
}

// Builds the widgets from top to bottom and connects them, leaving most texts to retranslate and
// the current values to refresh.
PresolvedFlopPage::PresolvedFlopPage(QWidget* parent) : QWidget(parent) {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(24, 8, 24, 24);
    list->setSpacing(4);

    // Match setting.
    matchHeading_ = heading(content);
    list->addWidget(matchHeading_);
    auto* matchRow = new QHBoxLayout();
    seatCount_ = new QComboBox(content);
    // The number travels as item data. Handlers and refresh go by that data and never by the
    // label, so translating the labels cannot change a choice.
    for (const int seats : kSeatCounts) {
        seatCount_->addItem(trFormat(kSeatCountLabel, {QString::number(seats)}), seats);
    }
    matchType_ = new QComboBox(content);
    for (const MatchType type : {MatchType::Cash, MatchType::MTT}) {
        matchType_->addItem(matchTypeText(type), static_cast<int>(type));
    }
    maxBB_ = new QComboBox(content);
    for (const int bb : kMaxBBs) {
        maxBB_->addItem(QString::number(bb) + QStringLiteral(" BB"), bb);
    }
    matchRow->addWidget(seatCount_);
    matchRow->addWidget(matchType_);
    matchRow->addWidget(maxBB_);
    matchRow->addStretch(1);
    list->addLayout(matchRow);
    // The activated signal fires for the user's choices and not for setCurrentIndex, so refresh
    // can set the box without calling itself again. The check boxes use clicked for the same
    // reason.
    connect(seatCount_, &QComboBox::activated, this, [this](int item) {
        maxPlayer_ = seatCount_->itemData(item).toInt();
        refresh();
    });
    connect(matchType_, &QComboBox::activated, this, [this](int item) {
        matchTypeChoice_ = static_cast<MatchType>(matchType_->itemData(item).toInt());
        refresh();
    });
    connect(maxBB_, &QComboBox::activated, this, [this](int item) {
        maxBBValue_ = maxBB_->itemData(item).toInt();
        refresh();
    });

    // Head-up selection: one of the two is always the in-position seat.
    headUpHeading_ = heading(content);
    list->addWidget(headUpHeading_);
    auto* headUpBox = new QFrame(content);
    headUpBox->setFrameShape(QFrame::StyledPanel);
    auto* headUp = new QVBoxLayout(headUpBox);
    vsUtg_ = new QCheckBox(headUpBox);
    vsButton_ = new QCheckBox(headUpBox);
    headUp->addWidget(vsUtg_);
    headUp->addWidget(vsButton_);
    auto* headUpRow = new QHBoxLayout();
    headUpRow->addWidget(headUpBox);
    headUpRow->addStretch(1);
    list->addLayout(headUpRow);
    // Unchecking one box selects the other seat, so there is no state without a seat. refresh then
    // brings both boxes in line with ipPos_.
    connect(vsUtg_, &QCheckBox::clicked, this, [this](bool checked) {
        ipPos_ = checked ? TablePosition::UTG : TablePosition::BU;
        refresh();
    });
    connect(vsButton_, &QCheckBox::clicked, this, [this](bool checked) {
        ipPos_ = checked ? TablePosition::BU : TablePosition::UTG;
        refresh();
    });

    // Preflop stage: a box's own state follows the click, the other shows the opposite.
    stageHeading_ = heading(content);
    list->addWidget(stageHeading_);
    auto* stageRow = new QHBoxLayout();
    singleRaise_ = new QCheckBox(content);
    threeBet_ = new QCheckBox(content);
    stageRow->addWidget(singleRaise_);
    stageRow->addWidget(threeBet_);
    stageRow->addStretch(1);
    list->addLayout(stageRow);
    connect(singleRaise_, &QCheckBox::clicked, this, [this](bool checked) {
        is3bet_ = checked ? 0 : 1;
        refresh();
    });
    connect(threeBet_, &QCheckBox::clicked, this, [this](bool checked) {
        is3bet_ = checked ? 1 : 0;
        refresh();
    });

    // The cache folder.
    cacheHeading_ = heading(content);
    list->addWidget(cacheHeading_);
    auto* folderRow = new QHBoxLayout();
    cacheDir_ = new QLineEdit(content);
    cacheDir_->setReadOnly(true);
    cacheDir_->setMinimumWidth(300);
    cacheDir_->setMaximumWidth(900);
    selectRoot_ = new QPushButton(content);
    folderRow->addWidget(cacheDir_);
    folderRow->addSpacing(20);
    folderRow->addWidget(selectRoot_);
    folderRow->addStretch(1);
    list->addLayout(folderRow);
    connect(selectRoot_, &QPushButton::clicked, this, [this] { selectRootDirectory(); });

    // The flop set: at most one checked.
    subsetHeading_ = heading(content);
    list->addWidget(subsetHeading_);
    auto* setRow = new QHBoxLayout();
    subset_ = new QCheckBox(content);
    subsetSize_ = new QLabel(sizeOfFlops(subsetStrategicFlops().size()), content);
    fullSet_ = new QCheckBox(content);
    fullSetSize_ = new QLabel(sizeOfFlops(allStrategicFlops().size()), content);
    setRow->addWidget(subset_);
    setRow->addWidget(subsetSize_);
    setRow->addSpacing(30);
    setRow->addWidget(fullSet_);
    setRow->addWidget(fullSetSize_);
    setRow->addStretch(1);
    list->addLayout(setRow);
    // Here unchecking does leave nothing selected, stored as -1; 1 stands for the subset and 2 for
    // the full set. One member holds the choice, so checking one box clears the other at the next
    // refresh.
    connect(subset_, &QCheckBox::clicked, this, [this](bool checked) {
        subsetSelection_ = checked ? 1 : -1;
        refresh();
    });
    connect(fullSet_, &QCheckBox::clicked, this, [this](bool checked) {
        subsetSelection_ = checked ? 2 : -1;
        refresh();
    });

    // Build, and the situation's folder size with its delete button.
    list->addSpacing(10);
    auto* buildRow = new QHBoxLayout();
    build_ = new QPushButton(content);
    deleteCache_ = new QPushButton(content);
    measuring_ = new QLabel(QStringLiteral("…"), content);
    buildRow->addWidget(build_);
    buildRow->addWidget(deleteCache_);
    buildRow->addWidget(measuring_);
    buildRow->addStretch(1);
    list->addLayout(buildRow);
    connect(build_, &QPushButton::clicked, this, [this] { buildPresolvedFlops(); });
    connect(deleteCache_, &QPushButton::clicked, this, [this] { deleteCurrentCache(); });

    // The building list.
    buildingHeading_ = heading(content);
    list->addWidget(buildingHeading_);
    model_ = new BuildListModel(this);
    table_ = new QTableView(content);
    // The model must be set before the Status column gets its own resize mode below, because the
    // header has no sections without it.
    table_->setModel(model_);
    auto* delegate = new BuildListDelegate(table_);
    table_->setItemDelegate(delegate);
    table_->setFixedHeight(kTableHeight);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(34);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(BuildListModel::Status, QHeaderView::Stretch);
    list->addWidget(table_);
    connect(delegate, &BuildListDelegate::deleteRequested, this, [this](int row) { removeRow(row); });
    list->addStretch(1);

    // The content already has its layout at this point, which QScrollArea needs in order to size
    // the widget it takes over.
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // Changes announced by the notifier reach refresh through this object instead of calling it
    // directly.
    coalesced_ = new CoalescedRefresh([this] { refresh(); }, this);
    watch_ = commonChangeNotifier().watch(coalesced_->requester());
    // Comes last because it and refresh touch nearly every widget made above, as well as the
    // model.
    retranslate();
    refresh();
}

// Clears the flag before anything else. Suspended coroutines share the same bool and will see
// false when they resume, even though the member itself is gone by then.
PresolvedFlopPage::~PresolvedFlopPage() {
    *alive_ = false;
    // Builds still queued end with the page: the running solve is cancelled, the rest never start.
    if (queue_) {
        for (const std::shared_ptr<BuildSnapshot>& build : queue_->buildList) {
            queue_->_cancelCurrentSolve(build);
        }
        // The callback captures this page, so a queue that lives on for a moment must not keep it.
        queue_->onFlopFinished = nullptr;
    }
}

// Sets the fixed texts again in the current language. The cache heading and the delete button's
// text include a size, so they are left to refreshCache, which the refresh at the end starts.
void PresolvedFlopPage::retranslate() {
    matchHeading_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Match Setting")));
    headUpHeading_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Head-up Selection")));
    stageHeading_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Preflop Stage Selection")));
    subsetHeading_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Flop Subset Selection")));
    buildingHeading_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Building List")));
    singleRaise_->setText(trText(kSingleRaisePot));
    threeBet_->setText(trText(kThreeBetPot));
    // The texts are rebuilt from the items' data, which keeps the items and the current choice as
    // they are.
    for (int item = 0; item < seatCount_->count(); ++item) {
        seatCount_->setItemText(
            item, trFormat(kSeatCountLabel, {QString::number(seatCount_->itemData(item).toInt())}));
    }
    for (int item = 0; item < matchType_->count(); ++item) {
        matchType_->setItemText(item,
                                matchTypeText(static_cast<MatchType>(matchType_->itemData(item).toInt())));
    }
    vsUtg_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "BB vs UTG")));
    vsButton_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "BB vs Button")));
    subset_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "184 subsets")));
    fullSet_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Full 1755 flops")));
    selectRoot_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Select Root Directory")));
    build_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Build presolved flops")));
    refresh();
}

void PresolvedFlopPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// Bundles the current choices. The subset flag is a parameter because the callers derive it in
// different ways.
PresolvedFlop PresolvedFlopPage::situation(bool isSubset) const {
    return PresolvedFlop(isSubset, maxPlayer_, matchTypeChoice_, maxBBValue_, ipPos_, is3bet_);
}

// With nothing selected (-1) the test against 2 is true, so the folder of the subset is used and
// the field still has a path to show.
QCoro::Task<QString> PresolvedFlopPage::getFlopCacheDir() {
    QCoro::Task<PresolvedFlop> tagging = PresolvedFlop::withCurrentGame(situation(subsetSelection_ != 2));
    const PresolvedFlop tagged = co_await tagging;
    co_return co_await PresolvedFlop::getPresolvedFlopCacheDir(tagged, subsetSelection_ != 2);
}

// The one place where the members are written to the widgets. A click may leave a box in a state
// that does not match its partner, and this puts it right.
void PresolvedFlopPage::refresh() {
    seatCount_->setCurrentIndex(seatCount_->findData(maxPlayer_));
    matchType_->setCurrentIndex(matchType_->findData(static_cast<int>(matchTypeChoice_)));
    maxBB_->setCurrentIndex(maxBB_->findData(maxBBValue_));
    vsUtg_->setChecked(ipPos_ == TablePosition::UTG);
    vsButton_->setChecked(ipPos_ == TablePosition::BU);
    singleRaise_->setChecked(is3bet_ == 0);
    threeBet_->setChecked(is3bet_ == 1);
    subset_->setChecked(subsetSelection_ == 1);
    fullSet_->setChecked(subsetSelection_ == 2);

    // There is no queue before the first build; the list is then empty, and both the table and its
    // heading are hidden.
    const QList<std::shared_ptr<BuildSnapshot>> rows = queue_ ? queue_->buildList : QList<std::shared_ptr<BuildSnapshot>>{};
    model_->setRows(rows, &estimates_);
    buildingHeading_->setVisible(!rows.isEmpty());
    table_->setVisible(!rows.isEmpty());
    // Started but not waited for, so refreshed may be emitted before the folder's size is known.
    refreshCache();
    emit refreshed();
}

// Shows the folder's path first and its size once measured. It can run several times at once, as
// each refresh starts another run.
QCoro::Task<> PresolvedFlopPage::refreshCache() {
    // The copy is taken before the first wait, because afterwards reading alive_ from a destroyed
    // page would itself be invalid.
    const std::shared_ptr<bool> alive = alive_;
    const QString folder = co_await getFlopCacheDir();
    if (!*alive) {
        co_return;
    }
    cacheDir_->setText(folder);
    // The whole path shows: the field grows with it (up to a limit), and its tooltip holds it too.
    cacheDir_->setToolTip(folder);
    // Text width plus 16 pixels of room, held between 300 and 900: a path 500 wide gives 516, one
    // 1000 wide gives 900.
    cacheDir_->setMinimumWidth(std::clamp(cacheDir_->fontMetrics().horizontalAdvance(folder) + 16, 300, 900));
    // The old size belongs to the previous folder or state, so it is dropped and the delete button
    // hidden until the new measurement is in.
    cacheBytes_.reset();
    const bool chosen = subsetSelection_ != -1;
    measuring_->setVisible(chosen);
    deleteCache_->setVisible(false);
    const qint64 bytes = co_await getFolderSizeByBytes(folder);
    // If the field now shows another folder, a later refresh has moved on and this size is stale.
    // It is thrown away, and the later run finishes the display.
    if (!*alive || folder != cacheDir_->text()) {
        co_return;
    }
    cacheBytes_ = bytes;
    const QString heading = trText(QT_TRANSLATE_NOOP("Quintor", "Flop Cache Directory"));
    // An empty folder shows the plain heading, without a total of zero.
    cacheHeading_->setText(bytes > 0 ? heading + QStringLiteral("(") + trText(QT_TRANSLATE_NOOP("Quintor", "Total")) +
                                           u' ' + formatFileSize(bytes) + u')'
                                     : heading);
    measuring_->setVisible(false);
    // Deleting is offered only with a flop set selected and something in the folder.
    deleteCache_->setVisible(chosen && bytes > 0);
    deleteCache_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Delete Cache")) + QStringLiteral(" (") +
                          formatFileSize(bytes) + u')');
}

// Creates the build's estimate at its first report and passes each report on to it, the first one
// included.
void PresolvedFlopPage::rememberProgressOf(const BuildSnapshot& build, const FlopBuildReport& report) {
    auto found = estimates_.find(&build);
    if (found == estimates_.end()) {
        // What this build has to solve: the flop just reported unless it was cached, and every later flop
        // without a solution file.
        int toSolve = report.outcome == FlopBuildOutcome::Cached ? 0 : 1;
        // Say the first of 184 flops was solved and 50 of the 183 after it have files: 1 + 133 =
        // 134 are left to count. Cached flops are excluded because they take almost no time and
        // would distort the estimate.
        for (const QString& flop : build.flops.mid(report.index + 1)) {
            toSolve += QFileInfo::exists(QDir(build.cacheDir).filePath(flop + PresolvedFlop::kSolutionFileSuffix)) ? 0 : 1;
        }
        found = estimates_.insert(&build, SolveEstimate(toSolve));
    }
    found->onFlopFinished(report);
}

// Adds a build of the chosen situation and flop set to the queue, making the queue first if
// needed.
QCoro::Task<> PresolvedFlopPage::buildPresolvedFlops() {
    if (subsetSelection_ == -1) {
        showSnackMessages(trText(QT_TRANSLATE_NOOP("Quintor", "Please select subset first")), this);
        co_return;
    }
    const std::shared_ptr<bool> alive = alive_;
    // One queue serves all later builds of this page. If creating it throws, the message is shown
    // and queue_ stays empty, so the next press tries again.
    if (!queue_) {
        try {
            queue_ = PresolveQueue::create(apis());
        } catch (const std::exception& error) {
            logError("cannot start a presolve build", error.what());
            showSnackMessages(QString::fromUtf8(error.what()), this);
            co_return;
        }
        // Set once, together with the queue. It captures the page, which is why the destructor
        // clears it.
        queue_->onFlopFinished = [this](const BuildSnapshot& build, const FlopBuildReport& report) {
            rememberProgressOf(build, report);
        };
    }
    // Nothing selected has already returned above, so anything but 1 is the full set.
    const FlopSet set = subsetSelection_ == 1 ? FlopSet::Subset184 : FlopSet::Full1755;
    // The choices are read here, before the wait, so clicks made while the snapshot is being
    // prepared do not alter this build.
    QCoro::Task<std::shared_ptr<BuildSnapshot>> making =
        PresolveQueue::createSnapshot(situation(set == FlopSet::Subset184), flopLists()(set));
    const std::shared_ptr<BuildSnapshot> snapshot = co_await making;
    if (!*alive) {
        co_return;
    }
    queue_->_addSnapshot(snapshot);
    refresh();
}

// Row numbers come from the drawn table, so the row is checked against the queue's present list.
QCoro::Task<> PresolvedFlopPage::removeRow(int row) {
    if (!queue_ || row < 0 || row >= queue_->buildList.size()) {
        co_return;
    }
    // Held by pointer rather than by row, because the list can change during the wait.
    const std::shared_ptr<BuildSnapshot> build = queue_->buildList[row];
    QCoro::Task<> removing = queue_->removeSnapshot(build);
    co_await removing;
    // The estimates are keyed by address. Holding the build until its entry is gone ensures that a
    // new build at the same address cannot inherit the old estimate.
    estimates_.remove(build.get());
}

// Asks first, then deletes the solution files of the current situation and measures again.
QCoro::Task<> PresolvedFlopPage::deleteCurrentCache() {
    const std::shared_ptr<bool> alive = alive_;
    QCoro::Task<DialogResult> asking =
        showConfirmDialog(this, trText(QT_TRANSLATE_NOOP("Quintor", "Delete Cache")),
                          trText(QT_TRANSLATE_NOOP("Quintor", "Are you sure to delete this cache?")),
                          trText(QT_TRANSLATE_NOOP("Quintor", "Yes")), trText(QT_TRANSLATE_NOOP("Quintor", "No")));
    const DialogResult answer = co_await asking;
    // The question can stay open for long, so the page may be gone by the time it is answered;
    // anything but Ok changes nothing.
    if (answer != DialogResult::Ok || !*alive) {
        co_return;
    }
    // Worked out after the answer, from the choices in force at that moment.
    const QString folder = co_await getFlopCacheDir();
    // Only the files the program wrote: a cache root the user chose may hold their own files.
    PresolvedFlop::deleteSituationFiles(folder);
    PresolvedFlop::clearCachePresovledFlops();
    // Deleting does not end the need for the check: the wait for the folder was another chance for
    // the page to go. The refresh then updates the size and hides the delete button if nothing is
    // left.
    if (*alive) {
        refresh();
    }
}

// Changes the root under which the folders of the situations lie. An empty choice means the dialog
// was cancelled and leaves the root alone.
QCoro::Task<> PresolvedFlopPage::selectRootDirectory() {
    const QString chosen = folderPicker()(this);
    if (chosen.isEmpty()) {
        co_return;
    }
    // Finished before the refresh, which works out the folder again and should find the new root.
    co_await PresolvedFlop::setFlopCacheRootDir(chosen);
    PresolvedFlop::clearCachePresovledFlops();
    refresh();
}
