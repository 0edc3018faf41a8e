/*
 * Shows and edits an analysis tab's table setup through seat check boxes and three drop-downs, and
 * offers a separate drop-down for picking one seat. The widgets start out empty; refresh fills
 * them and has to run before they show a choice. User input goes the other way, from the handlers
 * through the tab's setters or into the seat variable the caller supplied. In both classes a
 * refreshing_ flag makes the drop-down handlers ignore activations while refresh rewrites the
 * entries.
 */
#include "table_setup_row.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "PreflopRangeActionNotify.h"
#include "model/HeroPreflopStrategy.h"
#include "model/TabData.h"
#include "model/enum_text.h"
#include "model/match_type_text.h"

namespace {

constexpr int kSeatBoxWidth = 80;

QList<TablePosition> nineSeatOrder() {
    return {TablePosition::UTG, TablePosition::UTG1, TablePosition::UTG2, TablePosition::LJ, TablePosition::HJ,
            TablePosition::CO,  TablePosition::BU,   TablePosition::SB,   TablePosition::BB};
}

}  // namespace

// Any maxPlayers other than 9 gets the six-seat layout. The blinds lead the first line, and
// filtering keeps this order whatever the order of `offered`: with 6 players and only BU, BB and
// SB offered, the result is {SB, BB} and {BU}. Either line can come back empty.
std::pair<QList<TablePosition>, QList<TablePosition>> seatPickerLines(int maxPlayers, const QList<TablePosition>& offered) {
    using P = TablePosition;
    const QList<P> first = maxPlayers == 9 ? QList<P>{P::SB, P::BB, P::UTG, P::UTG1, P::UTG2} : QList<P>{P::SB, P::BB, P::UTG};
    const QList<P> second = maxPlayers == 9 ? QList<P>{P::LJ, P::HJ, P::CO, P::BU} : QList<P>{P::HJ, P::CO, P::BU};
    auto keep = [&offered](const QList<P>& seats) {
        QList<P> kept;
        for (P seat : seats) {
            if (offered.contains(seat)) {
                kept.append(seat);
            }
        }
        return kept;
    };
    return {keep(first), keep(second)};
}

const QList<qint64>& makingStackDepths() {
    static const QList<qint64> depths = {5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200, 300, 400};
    return depths;
}

// The boxes stay without entries and no seats exist until refresh runs. seatLayout_ is built on
// seats_, so seats_ must stay declared before it in the class.
TableSetupRow::TableSetupRow(std::shared_ptr<TabData> tab, std::function<void()> beforeHeroChange, bool stacked,
                             QWidget* parent)
    : QWidget(parent),
      tab_(std::move(tab)),
      beforeHeroChange_(std::move(beforeHeroChange)),
      seats_(new QWidget(this)),
      seatLayout_(new QGridLayout(seats_)),
      players_(new QComboBox(this)),
      matchType_(new QComboBox(this)),
      stackDepth_(new QComboBox(this)) {
    setObjectName(QStringLiteral("tableSetupRow"));
    players_->setObjectName(QStringLiteral("playersBox"));
    matchType_->setObjectName(QStringLiteral("matchTypeBox"));
    stackDepth_->setObjectName(QStringLiteral("stackDepthBox"));
    seatLayout_->setContentsMargins(0, 0, 0, 0);
    seatLayout_->setHorizontalSpacing(0);
    seatLayout_->setVerticalSpacing(2);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(players_);
    boxes->addWidget(matchType_);
    boxes->addWidget(stackDepth_);
    boxes->addStretch(1);
    // The cast gives both branches of the conditional a common type, as the two layout classes do
    // not convert to each other.
    QBoxLayout* layout = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout(this)) : new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(seats_);
    if (!stacked) {
        layout->addSpacing(12);
    }
    layout->addLayout(boxes);
    if (!stacked) {
        layout->addStretch(1);
    }

    connect(players_, &QComboBox::activated, this, [this](int index) {
        const int count = players_->itemData(index).toInt();
        // Qt emits activated even when the user picks the entry already shown, so without the
        // comparison that would reset the range percentages.
        if (refreshing_ || count == tab_->maxPlayerCount()) {
            return;
        }
        tab_->setMaxPlayerCount(count);
        PreflopRangeActionNotify::prelfopRangePercentage().read(tab_->id)->resetAll();
    });
    connect(matchType_, &QComboBox::activated, this, [this](int index) {
        const auto type = static_cast<MatchType>(matchType_->itemData(index).toInt());
        if (!refreshing_ && type != tab_->matchType()) {
            tab_->setMatchType(type);
        }
    });
    connect(stackDepth_, &QComboBox::activated, this, [this](int index) {
        const int depth = stackDepth_->itemData(index).toInt();
        if (!refreshing_ && depth != tab_->maxBB()) {
            tab_->setMaxBB(depth);
        }
    });
}

// Returns null for a seat the current table does not offer. Relies on seatBoxes_ and seatOrder_
// holding the same seat at the same index.
QCheckBox* TableSetupRow::seatBox(TablePosition seat) const {
    const qsizetype at = seatOrder_.indexOf(seat);
    return at < 0 ? nullptr : seatBoxes_[at];
}

void TableSetupRow::rebuildSeats(const QList<QList<TablePosition>>& lines) {
    // Deleting a box also takes it out of the grid layout, so the new boxes can reuse the same
    // cells.
    qDeleteAll(seatBoxes_);
    seatBoxes_.clear();
    seatOrder_.clear();
    lines_ = lines;
    for (int row = 0; row < lines.size(); ++row) {
        for (int column = 0; column < lines[row].size(); ++column) {
            const TablePosition seat = lines[row][column];
            auto* box = new QCheckBox(name(seat), seats_);
            box->setObjectName(QStringLiteral("seat_") + name(seat));
            box->setFixedWidth(kSeatBoxWidth);
            // clicked, unlike toggled, is not emitted by setChecked, so refresh can set the boxes
            // without changing the hero.
            connect(box, &QCheckBox::clicked, this, [this, seat](bool checked) { seatClicked(seat, checked); });
            seatLayout_->addWidget(box, row, column);
            seatBoxes_.append(box);
            seatOrder_.append(seat);
        }
    }
}

// Qt has already flipped the box when this runs. The previous hero's box is not unchecked here;
// refresh does that by setting each box from the tab.
void TableSetupRow::seatClicked(TablePosition seat, bool checked) {
    if (beforeHeroChange_) {
        beforeHeroChange_();
    }
    if (checked) {
        tab_->setHero(seat);
        PreflopRangeActionNotify::prelfopRangePercentage().read(tab_->id)->resetAll();
    } else if (QCheckBox* box = seatBox(seat)) {
        // Unchecking the hero's own box changes nothing: the box shows the hero again.
        box->setChecked(tab_->heroPos() == seat);
    }
}

void TableSetupRow::fillCombo(QComboBox* box, const QStringList& labels, const QList<QVariant>& values,
                              const QVariant& current) {
    // Entries are rebuilt only if a label or value differs, so an unchanged list is left in place.
    bool same = box->count() == labels.size();
    for (int i = 0; same && i < labels.size(); ++i) {
        same = box->itemText(i) == labels[i] && box->itemData(i) == values[i];
    }
    if (!same) {
        box->clear();
        for (int i = 0; i < labels.size(); ++i) {
            box->addItem(labels[i], values[i]);
        }
    }
    const int at = box->findData(current);
    // A current value outside the list is appended, labelled with the bare value, so the box can
    // still show it. With the 15 making depths and a current depth of 25 the box ends up with 16
    // entries; the next call sees 16 against 15, clears the box and builds it again, which also
    // drops the extra entry once it is no longer current.
    if (at < 0) {
        box->addItem(current.toString(), current);
    }
    box->setCurrentIndex(box->findData(current));
}

void TableSetupRow::refresh(bool duringMaking) {
    // Any early return added below must clear this flag first, or the drop-downs would ignore the
    // user from then on.
    refreshing_ = true;
    const int maxPlayers = tab_->maxPlayerCount();
    const QList<TablePosition> offered = maxPlayers == 9 ? nineSeatOrder() : getMax6TablePostion();
    auto [first, second] = seatPickerLines(maxPlayers, offered);
    QList<QList<TablePosition>> lines;
    // With one line empty, the remaining seats go in a single row rather than leaving a blank one.
    if (first.isEmpty() || second.isEmpty()) {
        lines = {first + second};
    } else {
        lines = {first, second};
    }
    // Boxes are recreated only when the seats change, for example on going from 6 to 9 players;
    // otherwise just their check marks are updated.
    if (lines != lines_) {
        rebuildSeats(lines);
    }
    for (int i = 0; i < seatBoxes_.size(); ++i) {
        seatBoxes_[i]->setChecked(seatOrder_[i] == tab_->getCurrentHeroPos());
    }

    QList<qint64> counts = duringMaking ? QList<qint64>{6, 9} : HeroPreflopStrategy::allPlayerSets();
    QStringList countLabels;
    QList<QVariant> countValues;
    for (qint64 count : counts) {
        countLabels.append(trFormat(QT_TRANSLATE_NOOP("Quintor", "{} Max"), {QString::number(count)}));
        countValues.append(static_cast<int>(count));
    }
    fillCombo(players_, countLabels, countValues, maxPlayers);

    fillCombo(matchType_, {matchTypeText(MatchType::Cash), matchTypeText(MatchType::MTT)},
              {static_cast<int>(MatchType::Cash), static_cast<int>(MatchType::MTT)},
              static_cast<int>(tab_->matchType()));

    const QList<qint64>& depths = duringMaking ? makingStackDepths() : HeroPreflopStrategy::allBBSets();
    QStringList depthLabels;
    QList<QVariant> depthValues;
    for (qint64 depth : depths) {
        depthLabels.append(QString::number(depth) + QStringLiteral(" BB"));
        depthValues.append(static_cast<int>(depth));
    }
    fillCombo(stackDepth_, depthLabels, depthValues, tab_->maxBB());
    refreshing_ = false;
}

// Keeps a reference to the caller's seat, which must outlive this widget.
SeatDropList::SeatDropList(TablePosition& copyFromSeat, std::function<void()> onChosen, QWidget* parent)
    : QComboBox(parent), copyFromSeat_(copyFromSeat), onChosen_(std::move(onChosen)) {
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (refreshing_) {
            return;
        }
        // The entry's text is its only data, so parseTablePosition has to understand what name()
        // produces.
        if (const std::optional<TablePosition> seat = parseTablePosition(itemText(index))) {
            copyFromSeat_ = *seat;
            if (onChosen_) {
                onChosen_();
            }
        }
    });
}

void SeatDropList::refresh(const QList<TablePosition>& excluded) {
    refreshing_ = true;
    QStringList names;
    for (TablePosition seat : nineSeatOrder()) {
        if (!excluded.contains(seat)) {
            names.append(name(seat));
        }
    }
    // If UTG is the stored seat and gets excluded, UTG1 replaces it when still listed. This writes
    // to the caller's variable without running onChosen_. With all nine seats excluded the stored
    // seat stays as it is.
    if (!names.contains(name(copyFromSeat_)) && !names.isEmpty()) {
        copyFromSeat_ = *parseTablePosition(names.first());
    }
    QStringList shown;
    for (int i = 0; i < count(); ++i) {
        shown.append(itemText(i));
    }
    if (shown != names) {
        clear();
        addItems(names);
    }
    // For an empty list indexOf gives -1, which leaves the box with no selection.
    setCurrentIndex(static_cast<int>(names.indexOf(name(copyFromSeat_))));
    refreshing_ = false;
}
