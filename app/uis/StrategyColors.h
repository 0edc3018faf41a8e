#pragma once

// The colours every strategy picture shares: one per action kind, and the colour of a hand that is not in
// the range at the current decision.

#include <QColor>

#include "model/DetailTableRows.h"

inline const QColor kHugeRaiseOrBetHeavilyColor{0x7d, 0x1f, 0x1f};  // all-in
inline const QColor kRaiseColor{0xf0, 0x3c, 0x3c};                  // raise or bet
inline const QColor kCallOrLimpColor{0x5a, 0xb9, 0x66};             // call, limp or check
inline const QColor kFoldColorFaceRaise{0x3d, 0x7c, 0xb8};          // fold, or in range without a strategy
inline const QColor kPokerHandBkColor{0x1e, 0x1e, 0x1e};            // folded before the current decision

// The two players of a postflop spot wherever both are drawn together (the equity chart, a range share).
inline const QColor kOutOfPositionColor{0x4a, 0x90, 0xd9};
inline const QColor kInPositionColor{0xe8, 0x9a, 0x2c};

// The colour of an action of that kind.
inline QColor actionKindColor(DetailActionKind kind) {
    switch (kind) {
        case DetailActionKind::CheckOrCall:
            return kCallOrLimpColor;
        case DetailActionKind::BetOrRaise:
            return kRaiseColor;
        case DetailActionKind::Allin:
            return kHugeRaiseOrBetHeavilyColor;
        case DetailActionKind::Fold:
            break;
    }
    return kFoldColorFaceRaise;
}
