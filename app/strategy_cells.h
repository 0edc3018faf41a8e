#pragma once

// The cells of the analysis page's 13x13 grids, made from the tab's state: the hero's preflop range at
// the current decision, the acting seat's postflop strategy with its EVs, and the range builder's grid.
// Each returns the 169 cells row by row in the grid order.

#include <QList>
#include <functional>
#include <memory>
#include <optional>

#include "model/RangeCardFrequency.h"
#include "poker_hand.h"

class TabData;
class PreflopRangeMakerData;

// The 169 cells, made by makeCell for each class in grid order. A throwing makeCell is logged
// ("createStageHands") and its error passed on.
QList<PokerHandCard> createStageHands(const std::function<PokerHandCard(const RangeCardPair&)>& makeCell);

// The title of the hero's current preflop decision: empty for the big blind without a stage or villain,
// "Hero range raise first in (RFI)  at :  <seat>" without one, else "Hero range <stage> From <villain>  at
// <seat>" (translated).
QString preflopStageTitle(const TabData& tab);

// The record as a cell shows it: one whose four values add up neither to 0 nor to 100 (within 0.01) is
// logged at the level given as "invalid card freq,<record>,reset to fold" and replaced by 100 % fold.
RangeCardFrequency checkedCardFrequency(const RangeCardFrequency& frequency, bool logAsError);

// The hero's range at the current decision (preflop detail, and on later streets while nothing is solved).
QList<PokerHandCard> heroRangeCells(const TabData& tab);

// The acting seat's strategy at the active postflop node, with EVs; hovering a class sets the tab's hovered
// class and pressing one selects or unselects it. redraw runs after every change of the tab.
QList<PokerHandCard> postflopStrategyCells(const std::shared_ptr<TabData>& tab, const std::function<void()>& redraw);

// The range builder's grid: the current decision's records with the builder's selection marked; press
// and drag-enter go to the handlers.
QList<PokerHandCard> rangeBuilderCells(const TabData& tab, const PreflopRangeMakerData& maker,
                                       const PokerHandCard::PressHandler& onPress,
                                       const PokerHandCard::DragEnterHandler& onDragEnter);
