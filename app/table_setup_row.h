#pragma once

// The table setup row of an analysis tab (seat picker, players, match type, stack depth) and the seat
// drop list the range builder copies from. Both are made once and refreshed from the tab.

#include <QComboBox>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

#include "model/table_position.h"

class QCheckBox;
class QGridLayout;
class TabData;

// The seat pickers' lines: (first line, second line) for a 6- or 9-seat table, with the seats missing from
// `offered` left out.
std::pair<QList<TablePosition>, QList<TablePosition>> seatPickerLines(int maxPlayers, const QList<TablePosition>& offered);

// The stack depths offered while ranges are built.
const QList<qint64>& makingStackDepths();

class TableSetupRow : public QWidget {
    Q_OBJECT

  public:
    // beforeHeroChange runs first whenever a seat's box is clicked (it empties the range chooser's text).
    // stacked: the drop-downs go under the seat picker instead of beside it (the range builder's column).
    TableSetupRow(std::shared_ptr<TabData> tab, std::function<void()> beforeHeroChange, bool stacked = false,
                  QWidget* parent = nullptr);

    // Shows the tab's setup; duringMaking offers the range builder's fixed lists.
    void refresh(bool duringMaking);

    QCheckBox* seatBox(TablePosition seat) const;
    QComboBox* playersBox() const { return players_; }
    QComboBox* matchTypeBox() const { return matchType_; }
    QComboBox* stackDepthBox() const { return stackDepth_; }
    // The seats in picker order, line by line.
    const QList<QList<TablePosition>>& seatLines() const { return lines_; }

  private:
    void rebuildSeats(const QList<QList<TablePosition>>& lines);
    void seatClicked(TablePosition seat, bool checked);
    static void fillCombo(QComboBox* box, const QStringList& labels, const QList<QVariant>& values, const QVariant& current);

    std::shared_ptr<TabData> tab_;
    std::function<void()> beforeHeroChange_;
    QWidget* seats_;
    QGridLayout* seatLayout_;
    QList<QCheckBox*> seatBoxes_;
    QList<TablePosition> seatOrder_;
    QList<QList<TablePosition>> lines_;
    QComboBox* players_;
    QComboBox* matchType_;
    QComboBox* stackDepth_;
    bool refreshing_ = false;
};

// A drop-down of seat names (UTG ... BB) without the excluded seats, showing the page's copy-from seat;
// choosing one stores it there and runs onChosen.
class SeatDropList : public QComboBox {
    Q_OBJECT

  public:
    SeatDropList(TablePosition& copyFromSeat, std::function<void()> onChosen, QWidget* parent = nullptr);

    // Lists the seats without `excluded`; a copy-from seat that is not listed becomes the first entry.
    void refresh(const QList<TablePosition>& excluded);

  private:
    TablePosition& copyFromSeat_;
    std::function<void()> onChosen_;
    bool refreshing_ = false;
};
