/*
 * Turns a tab's state into grid cells, one for each hand class. Each grid builder passes
 * createStageHands a function that picks the cell for one class; preflop grids read stored records
 * through currentRecord, the postflop grid reads the details of the shown seat. Action mixes go
 * through checkedCardFrequency before they are drawn. The cell functions run at once and may
 * capture locals by reference, while the postflop hover and press handlers stay with the cells, so
 * they capture by value and reach the tab through a weak pointer. Those handlers change the tab
 * and then call redraw.
 */
#include "strategy_cells.h"

#include <algorithm>
#include <cmath>

#include "PostflopActionNode.h"
#include "PreflopRangeActionNotify.h"
#include "model/DetailTableRows.h"
#include "model/TabData.h"
#include "model/enum_text.h"
#include "model/preflop_ranges.h"
#include "uis/HeatColors.h"
#include "uis/StrategyColors.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

// The stage names as the titles show them, translated.
[[maybe_unused]] constexpr const char* kStageKeys[] = {
    QT_TRANSLATE_NOOP("Quintor", "RFI"),      QT_TRANSLATE_NOOP("Quintor", "FaceRFI"),
    QT_TRANSLATE_NOOP("Quintor", "Face3Bet"), QT_TRANSLATE_NOOP("Quintor", "Face4Bet"),
    QT_TRANSLATE_NOOP("Quintor", "Face5Bet"), QT_TRANSLATE_NOOP("Quintor", "FaceAllin"),
    QT_TRANSLATE_NOOP("Quintor", "FaceLimp")};

// Looks up the record for the hero's seat, the strategy's stage and its opponent. The tab must
// have a hero strategy, since it is dereferenced unchecked; an empty result means there is no
// record for this class.
std::optional<RangeCardFrequency> currentRecord(const TabData& tab, const RangeCardPair& pair) {
    const HeroPreflopStrategy& strategy = *tab.heroStrategy();
    return strategy.getCardFreq(pair, tab.heroPos(), strategy.stage(), strategy.vallian());
}

// A class's strategy against the unlocked solution's at the same node: the cell takes the colour of the action
// that gained most, the stronger the more the mix moved, and names that gain in percentage points.
struct StrategyChange {
    QColor color;
    QString text;
    QString tooltip;
};

// A null before means the class has no entry in the unlocked solution, which gives a grey cell
// with a dash instead of a gain.
StrategyChange strategyChangeOf(const RangeActionDetail& now, const RangeActionDetail* before) {
    const QColor neutral(0x55, 0x55, 0x55);
    if (before == nullptr) {
        return {neutral, QStringLiteral("–"),
                trText(QT_TRANSLATE_NOOP("Quintor", "Not in the unlocked solution's range here"))};
    }
    QStringList lines;
    QString gainer;
    double gain = 0;
    double moved = 0;
    // Only actions of the present strategy are compared; one that is missing from the earlier
    // strategy counts as 0 there.
    for (const auto& [action, frequency] : now.strategy) {
        const double* earlier = before->strategy.find(action);
        const double was = earlier != nullptr ? *earlier : 0.0;
        const double diff = frequency - was;
        // Increases and decreases both count: going from 100 % check to half check, half bet moves
        // 0.5 + 0.5 = 1.0.
        moved += std::abs(diff);
        // The strict comparison keeps the first action on a tie and leaves gainer empty when
        // nothing rose.
        if (diff > gain) {
            gain = diff;
            gainer = action;
        }
        QString label = action;
        // The readable label is optional: if the text cannot be converted, the tooltip line shows
        // the raw action text.
        try {
            label = TabData::beatufyActionStr(action, 0);
        } catch (const std::exception&) {
        }
        lines.append(label + QStringLiteral(": ") + QString::number(std::lround(was * 100)) + QStringLiteral("% → ") +
                     QString::number(std::lround(frequency * 100)) + u'%');
    }
    // Half the mix moved (the classes' total variation at 0.5) gives the full colour.
    const double strength = std::clamp(moved, 0.0, 1.0);
    const QColor target = gainer.isEmpty() ? neutral : actionKindColor(detailActionKindOf(gainer));
    // Linear blend from grey to the action's colour: at strength 0.5 a channel going from 85 to
    // 185 becomes 135.
    const auto mixChannel = [strength](int from, int to) { return static_cast<int>(from + (to - from) * strength); };
    const QColor color(mixChannel(neutral.red(), target.red()), mixChannel(neutral.green(), target.green()),
                       mixChannel(neutral.blue(), target.blue()));
    const long points = std::lround(gain * 100);
    // A gain below half a point rounds to 0 and is shown without a sign, although the cell may
    // already be slightly tinted.
    return {color, points > 0 ? QStringLiteral("+%1").arg(points) : QStringLiteral("0"),
            trText(QT_TRANSLATE_NOOP("Quintor", "Unlocked → locked:")) + u'\n' + lines.join(u'\n')};
}

}  // namespace

QList<PokerHandCard> createStageHands(const std::function<PokerHandCard(const RangeCardPair&)>& makeCell) {
    QList<PokerHandCard> cells;
    cells.reserve(169);
    try {
        for (const QList<RangeCardPair>& row : createAllCardPairsFromLeftAndTopToRightBottom()) {
            for (const RangeCardPair& pair : row) {
                cells.append(makeCell(pair));
            }
        }
    } catch (...) {
        // std::current_exception() holds the error only while it is being handled, so the logging
        // has to stay inside this catch block; the bare throw then passes on the same exception.
        logError("createStageHands", exceptionText(std::current_exception()));
        throw;
    }
    return cells;
}

QString preflopStageTitle(const TabData& tab) {
    const TablePosition hero = tab.heroPos();
    if (!tab.preflopStage() || !tab.villainPos()) {
        // The big blind acts last before the flop, so it has no raise-first-in decision to name.
        if (hero == TablePosition::BB) {
            return {};
        }
        return trFormat(QT_TRANSLATE_NOOP("Quintor", "Hero range raise first in (RFI)  at :  {}"), {name(hero)});
    }
    // The stage's name is itself the translation key. It is only known at run time, so kStageKeys
    // lists the names for the translation tools; a new stage needs an entry there.
    const QByteArray stageKey = name(*tab.preflopStage()).toLatin1();
    return trFormat(QT_TRANSLATE_NOOP("Quintor", "Hero range {faceaction} From {vallian}  at {pos}"), {},
                    {{QStringLiteral("faceaction"), trText(stageKey.constData())},
                     {QStringLiteral("vallian"), name(*tab.villainPos())},
                     {QStringLiteral("pos"), name(hero)}});
}

RangeCardFrequency checkedCardFrequency(const RangeCardFrequency& frequency, bool logAsError) {
    const double sum = frequency.raise + frequency.call + frequency.fold + frequency.allin;
    // A sum of 0 passes unchanged, and the tolerance absorbs floating-point error: 33.33 + 66.66 =
    // 99.99 is about the limit, while 30 + 30 + 30 = 90 becomes 100 % fold.
    if (sum == 0 || std::abs(sum - 100) <= 0.01) {
        return frequency;
    }
    const QString message = QStringLiteral("invalid card freq,") + frequency.toString() + QStringLiteral(",reset to fold");
    if (logAsError) {
        logError(message);
    } else {
        logInfo(message);
    }
    return RangeCardFrequency(frequency.cardPair, 0, 0, 100, 0);
}

QList<PokerHandCard> heroRangeCells(const TabData& tab) {
    // Fetched once, ahead of the loop over the classes, since it does not depend on the class.
    const std::optional<QList<RangeCardFrequency>> previous = tab.findCurrentHeroPreflopPrevRange();
    return createStageHands([&](const RangeCardPair& pair) {
        const std::optional<RangeCardFrequency> record = currentRecord(tab, pair);
        if (!record) {
            // A class without a record is either still in play or already gone. With no previous
            // range to check against, it counts as still in play and gets the default cell;
            // otherwise it must appear in that range, or it is drawn as folded earlier.
            const bool inPrevious =
                !previous || std::any_of(previous->begin(), previous->end(),
                                         [&pair](const RangeCardFrequency& entry) { return entry.cardPair == pair; });
            return inPrevious ? PokerHandCard::defaultMaker(pair, nullptr)
                              : PokerHandCard::foldBeforeCurrentAction(pair, false, nullptr);
        }
        const RangeCardFrequency frequency = checkedCardFrequency(*record, false);
        return PokerHandCard::commonForMaker(frequency, false, nullptr, nullptr, tab.randomNumber(), tab.showRandom,
                                             {.tooltip = frequency.tooltip()});
    });
}

namespace {

// The hands of a class that the board leaves possible.
int classComboCount(const RangeCardPair& pair, const QList<CardItem>& board) {
    const auto onBoard = [&board](CardValue value, CardSuit suit) {
        return std::any_of(board.begin(), board.end(),
                           [&](const CardItem& card) { return card.value() == value && card.suit() == suit; });
    };
    constexpr CardSuit kSuits[] = {CardSuit::spades, CardSuit::hearts, CardSuit::diamonds, CardSuit::clubs};
    int count = 0;
    for (int first = 0; first < 4; ++first) {
        for (int second = 0; second < 4; ++second) {
            // Picks the suit combinations that form the class. Pairs take each unordered pair of
            // suits once (6), suited classes need equal suits (4), the others different suits
            // (12). With the ace of hearts on the board, AA keeps 3, AKs 3 and AKo 9.
            const bool valid = pair.isPair() ? first < second : pair.suit() == (first == second);
            if (valid && !onBoard(pair.strong(), kSuits[first]) && !onBoard(pair.weak(), kSuits[second])) {
                ++count;
            }
        }
    }
    return count;
}

// A class's figures as its tooltip gives them; the strategy's parts follow for the seat to act.
QString classFiguresText(const RangeCardPair& pair, const RangeActionDetail& detail, bool toAct) {
    QStringList lines = {pair.toString(),
                         trText(QT_TRANSLATE_NOOP("Quintor", "Combos")) + u' ' + QString::number(detail.combos, 'f', 2),
                         QStringLiteral("EQ ") + formatDetailPercent(detail.eq * 100),
                         QStringLiteral("EV ") + formatDetailNumber(detail.ev),
                         QStringLiteral("EQR ") + formatDetailPercent(detail.eqr * 100)};
    if (toAct) {
        lines.append(checkedCardFrequency(detail.cardFrequency, false).tooltip());
    }
    return lines.join(u'\n');
}

}  // namespace

QList<PokerHandCard> postflopStrategyCells(const std::shared_ptr<TabData>& tab, const std::function<void()>& redraw) {
    const std::shared_ptr<PostFlopActionNode>& node = tab->activePostflopNode();
    const std::optional<TablePosition> seat = tab->shownSeat();
    const RangeDetails* details = tab->shownSeatDetails();
    // Without an active node this is false, so the views meant for the player to act, including
    // lock editing, stay off.
    const bool toAct = node && seat == node->pos;
    logInfo(QStringLiteral("current strategy pos:") + (seat ? name(*seat) : QStringLiteral("null")) +
            QStringLiteral(", curstrategy is null:") + (details ? QStringLiteral("false") : QStringLiteral("true")));
    // Handlers hold the tab weakly and lock it on each call, so cells that outlive the tab neither
    // keep it alive nor touch it afterwards.
    const std::weak_ptr<TabData> weak = tab;
    const auto clearHover = [weak, redraw](const PokerHand&) {
        const auto owner = weak.lock();
        // Redraws only when a hover was actually set, which avoids a redraw for each event over an
        // empty cell.
        if (owner && owner->hoveredCardPair) {
            owner->hoveredCardPair.reset();
            redraw();
        }
    };
    const auto inCategory = tab->selectedCategoryTest();
    const GridDisplayMode mode = tab->gridMode;
    // One scale is computed over the whole range, so colours can be compared between cells. The
    // empty scale is never read, because without details the cells return early.
    const HeatScale scale = details ? heatScaleOf(*details, mode) : HeatScale{};
    const QList<CardItem> board = tab->shownBoard();
    // The other seat's range in its own colour (the solve lists the out-of-position seat first).
    const bool outOfPosition = details != nullptr && tab->activeNodeAllPosDetails()->begin()->first == *seat;
    const QColor seatColor = outOfPosition ? kOutOfPositionColor : kInPositionColor;
    // In edit mode a press chooses classes for a lock; the chosen ones are drawn selected.
    const bool editing = tab->editingStrategy && toAct;
    // Null switches the comparison view off: the player to act must be shown, the option on and an
    // unlocked solution available.
    const RangeDetails* unlocked = toAct && tab->showChangeVsUnlocked ? tab->unlockedStrategyAtShownNode() : nullptr;
    return createStageHands([&](const RangeCardPair& pair) {
        // The highlight follows the set of classes to lock while editing, and the single selected
        // class otherwise.
        const bool selected = editing ? tab->lockClasses.contains(pair) : tab->selectedCardPair == pair;
        if (details == nullptr) {
            return PokerHandCard::defaultMaker(pair, clearHover, selected);
        }
        const RangeActionDetail* detail = details->find(pair);
        if (selected) {
            logInfo(QStringLiteral("pos:") + name(*seat) + QStringLiteral(" curstrategy:") +
                    (detail ? detail->toString() : QStringLiteral("null")));
        }
        // A class without a live hand, or without a hand of the selected category, is drawn out of the range.
        const bool holdsCategory =
            detail != nullptr && std::any_of(detail->cardItems.begin(), detail->cardItems.end(),
                                             [&](const CardPairActionDetail& hand) {
                                                 return inCategory(hand.cardFreq.cardPair);
                                             });
        if (detail == nullptr || !holdsCategory) {
            // Empty cells get clearHover as their hover handler, so moving onto one drops the
            // class hovered before. They receive no press handler and cannot be selected or
            // locked.
            return PokerHandCard::foldBeforeCurrentAction(pair, selected, clearHover);
        }
        const auto onHover = [weak, redraw, pair](const PokerHand&) {
            const auto owner = weak.lock();
            // Repeated events over the same class change nothing, so they cause no redraw.
            if (owner && owner->hoveredCardPair != pair) {
                owner->hoveredCardPair = pair;
                redraw();
            }
        };
        // The editing flag is captured by value: the cells keep the press behaviour they were
        // built with, so they must be rebuilt when edit mode is switched.
        const auto onPress = [weak, redraw, editing](const RangeCardPair& pressed, bool) {
            const auto owner = weak.lock();
            if (!owner) {
                return;
            }
            if (editing) {
                owner->toggleLockClass(pressed);
                redraw();
                return;
            }
            // Pressing the selected class again clears the selection; pressing another one
            // replaces it.
            if (owner->selectedCardPair == pressed) {
                owner->selectedCardPair.reset();
            } else {
                owner->selectedCardPair = pressed;
            }
            logInfo(QStringLiteral("select card:") + pressed.toString());
            redraw();
        };
        const QString tooltip = classFiguresText(pair, *detail, toAct);
        // The views are tried in a fixed order: the comparison with the unlocked solution comes
        // before a heat map, the heat map before the other player's range share, and the plain
        // action mix is what remains.
        if (unlocked != nullptr) {
            const StrategyChange change = strategyChangeOf(*detail, unlocked->find(pair));
            return PokerHandCard::wholeCell(
                pair, change.color, selected, onPress,
                {.onHover = onHover, .rightBottomText = change.text, .tooltip = tooltip + u'\n' + change.tooltip});
        }
        if (mode != GridDisplayMode::Strategy) {
            // The same mode must feed the scale, the value and its text, or the colour and the
            // number would describe different figures.
            const double value = gridModeValue(*detail, mode);
            return PokerHandCard::wholeCell(pair, heatColor(scale.fraction(value)), selected, onPress,
                                            {.onHover = onHover,
                                             .rightBottomText = gridModeText(value, mode),
                                             .tooltip = tooltip});
        }
        if (!toAct) {
            // The other player's range: the share of the class's possible hands that reach the node.
            const int possible = classComboCount(pair, board);
            // If the board leaves 3 hands of a class and their combos sum to 1.5, the share is 50
            // %. A class with no possible hand gives 0 instead of dividing by zero, and the clamp
            // keeps the result within 0 to 100.
            const double share = possible > 0 ? std::clamp(detail->combos / possible, 0.0, 1.0) * 100 : 0.0;
            return PokerHandCard::rangeShare(pair, share, seatColor, kPokerHandBkColor, selected, onPress,
                                             {.onHover = onHover,
                                              .rightBottomText = formatDetailNumber(detail->ev),
                                              .tooltip = tooltip});
        }
        const RangeCardFrequency frequency = checkedCardFrequency(detail->cardFrequency, false);
        // The random number is passed as 0 and switched off here, unlike in heroRangeCells, which
        // takes both from the tab.
        return PokerHandCard::commonForMaker(frequency, selected, onPress, nullptr, 0, false,
                                             {.onHover = onHover,
                                              .rightBottomText = formatDetailNumber(detail->ev),
                                              .tooltip = tooltip});
    });
}

QList<PokerHandCard> rangeBuilderCells(const TabData& tab, const PreflopRangeMakerData& maker,
                                       const PokerHandCard::PressHandler& onPress,
                                       const PokerHandCard::DragEnterHandler& onDragEnter) {
    return createStageHands([&](const RangeCardPair& pair) {
        const RangeCardFrequency frequency =
            checkedCardFrequency(currentRecord(tab, pair).value_or(RangeCardFrequency(pair, 0, 0, 100, 0)), true);
        return PokerHandCard::commonForMaker(frequency, maker.isCardPairSelected(pair), onPress, onDragEnter, 0, false,
                                             {.tooltip = frequency.tooltip()});
    });
}
