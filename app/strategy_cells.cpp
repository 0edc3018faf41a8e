#include "strategy_cells.h"

#include <algorithm>
#include <cmath>

#include "PostflopActionNode.h"
#include "PreflopRangeActionNotify.h"
#include "model/DetailTableRows.h"
#include "model/TabData.h"
#include "model/enum_text.h"
#include "model/preflop_ranges.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

// The stage names as the titles show them, translated.
[[maybe_unused]] constexpr const char* kStageKeys[] = {
    QT_TRANSLATE_NOOP("Quintor", "RFI"),      QT_TRANSLATE_NOOP("Quintor", "FaceRFI"),
    QT_TRANSLATE_NOOP("Quintor", "Face3Bet"), QT_TRANSLATE_NOOP("Quintor", "Face4Bet"),
    QT_TRANSLATE_NOOP("Quintor", "Face5Bet"), QT_TRANSLATE_NOOP("Quintor", "FaceAllin"),
    QT_TRANSLATE_NOOP("Quintor", "FaceLimp")};

std::optional<RangeCardFrequency> currentRecord(const TabData& tab, const RangeCardPair& pair) {
    const HeroPreflopStrategy& strategy = *tab.heroStrategy();
    return strategy.getCardFreq(pair, tab.heroPos(), strategy.stage(), strategy.vallian());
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
        logError("createStageHands", exceptionText(std::current_exception()));
        throw;
    }
    return cells;
}

QString preflopStageTitle(const TabData& tab) {
    const TablePosition hero = tab.heroPos();
    if (!tab.preflopStage() || !tab.villainPos()) {
        if (hero == TablePosition::BB) {
            return {};
        }
        return trFormat(QT_TRANSLATE_NOOP("Quintor", "Hero range raise first in (RFI)  at :  {}"), {name(hero)});
    }
    const QByteArray stageKey = name(*tab.preflopStage()).toLatin1();
    return trFormat(QT_TRANSLATE_NOOP("Quintor", "Hero range {faceaction} From {vallian}  at {pos}"), {},
                    {{QStringLiteral("faceaction"), trText(stageKey.constData())},
                     {QStringLiteral("vallian"), name(*tab.villainPos())},
                     {QStringLiteral("pos"), name(hero)}});
}

RangeCardFrequency checkedCardFrequency(const RangeCardFrequency& frequency, bool logAsError) {
    const double sum = frequency.raise + frequency.call + frequency.fold + frequency.allin;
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
    const std::optional<QList<RangeCardFrequency>> previous = tab.findCurrentHeroPreflopPrevRange();
    return createStageHands([&](const RangeCardPair& pair) {
        const std::optional<RangeCardFrequency> record = currentRecord(tab, pair);
        if (!record) {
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

QList<PokerHandCard> postflopStrategyCells(const std::shared_ptr<TabData>& tab, const std::function<void()>& redraw) {
    const std::shared_ptr<PostFlopActionNode>& node = tab->activePostflopNode();
    const std::optional<TablePosition> seat = node ? std::optional<TablePosition>(node->pos) : std::nullopt;
    const bool hasStrategy = tab->isSolved() && seat && tab->activeNodeDetails().has_value();
    logInfo(QStringLiteral("current strategy pos:") + (seat ? name(*seat) : QStringLiteral("null")) +
            QStringLiteral(", curstrategy is null:") + (hasStrategy ? QStringLiteral("false") : QStringLiteral("true")));
    const std::weak_ptr<TabData> weak = tab;
    const auto clearHover = [weak, redraw](const PokerHand&) {
        const auto owner = weak.lock();
        if (owner && owner->hoveredCardPair) {
            owner->hoveredCardPair.reset();
            redraw();
        }
    };
    const auto inCategory = tab->selectedCategoryTest();
    return createStageHands([&](const RangeCardPair& pair) {
        const bool selected = tab->selectedCardPair == pair;
        if (!hasStrategy) {
            return PokerHandCard::defaultMaker(pair, clearHover, selected);
        }
        const RangeActionDetail* detail = tab->activeNodeDetails()->find(pair);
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
            return PokerHandCard::foldBeforeCurrentAction(pair, selected, clearHover);
        }
        const RangeCardFrequency frequency = checkedCardFrequency(detail->cardFrequency, false);
        const auto onHover = [weak, redraw, pair](const PokerHand&) {
            const auto owner = weak.lock();
            if (owner && owner->hoveredCardPair != pair) {
                owner->hoveredCardPair = pair;
                redraw();
            }
        };
        const auto onPress = [weak, redraw](const RangeCardPair& pressed, bool) {
            const auto owner = weak.lock();
            if (!owner) {
                return;
            }
            if (owner->selectedCardPair == pressed) {
                owner->selectedCardPair.reset();
            } else {
                owner->selectedCardPair = pressed;
            }
            logInfo(QStringLiteral("select card:") + pressed.toString());
            redraw();
        };
        return PokerHandCard::commonForMaker(frequency, selected, onPress, nullptr, 0, false,
                                             {.onHover = onHover,
                                              .rightBottomText = formatDetailNumber(detail->ev),
                                              .tooltip = frequency.tooltip()});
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
