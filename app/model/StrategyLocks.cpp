/*
 * Turns the locks placed on a solve into what the solver takes and into text for the page.
 * composeLineLock() merges all locks on one line into a single node lock, later locks overriding
 * earlier ones hand by hand. LockMix holds an action mix in whole percents that add up to 100,
 * with the first action taking up whatever the others leave. The text functions describe a lock's
 * hands and its mix.
 */
#include "model/StrategyLocks.h"

#include <algorithm>
#include <cmath>

#include "utils/tr.h"

namespace {

// The first `shown` names joined, then "+N more" for the rest.
QString namesWithMore(const QStringList& names, int shown) {
    // With five names and `shown` at 3 the text is the first three joined by commas, then "+2
    // more".
    QString text = names.mid(0, shown).join(QStringLiteral(", "));
    if (names.size() > shown) {
        text += QStringLiteral(" ") + trFormat(QT_TRANSLATE_NOOP("Quintor", "+{count} more"), {},
                                               {{QStringLiteral("count"), QString::number(names.size() - shown)}});
    }
    return text;
}

// The same two cards in either order.
bool sameHand(const CardPair& a, const CardPair& b) {
    return a == b || (a.first == b.second && a.second == b.first);
}

}  // namespace

// Returns nothing when no lock is on the line or when the locks there cover none of wholeHands.
// The hand numbers in the result are positions in wholeHands, so that list must come from the
// solver the lock is set on.
std::optional<NodeLock> composeLineLock(const QList<int>& line, const QList<StrategyLock>& locks,
                                        const QList<CardPair>& wholeHands) {
    // Pointers into `locks`, which has to stay unchanged while they are in use.
    QList<const StrategyLock*> atLine;
    for (const StrategyLock& lock : locks) {
        if (lock.line == line) {
            atLine.append(&lock);
        }
    }
    if (atLine.isEmpty()) {
        return std::nullopt;
    }
    const StrategyLock& last = *atLine.last();
    // A last lock without classes or hands covers the whole range and so overrides everything
    // before it. An empty hand list with one mix expresses that.
    if (last.classes.isEmpty() && last.hands.isEmpty()) {
        return NodeLock{line, {}, last.mix};
    }
    QList<std::int32_t> hands;
    QList<const QList<double>*> mixes;
    for (qsizetype h = 0; h < wholeHands.size(); ++h) {
        const QList<double>* mix = nullptr;
        for (const StrategyLock* lock : atLine) {
            // Explicit hands take precedence: classes are looked at only when the lock lists no
            // hands, and a lock with neither covers every hand.
            const bool covers =
                !lock->hands.isEmpty()
                    ? std::any_of(lock->hands.begin(), lock->hands.end(),
                                  [&](const CardPair& kept) { return sameHand(kept, wholeHands[h]); })
                    : lock->classes.isEmpty() ||
                          std::any_of(lock->classes.begin(), lock->classes.end(),
                                      [&](const RangeCardPair& c) { return c.containCardPair(wholeHands[h]); });
            if (covers) {
                // No break here: the loop goes on so that the last covering lock wins. An earlier
                // whole-range lock therefore still applies to the hands a later, narrower one
                // leaves out.
                mix = &lock->mix;
            }
        }
        if (mix != nullptr) {
            hands.append(static_cast<std::int32_t>(h));
            mixes.append(mix);
        }
    }
    if (hands.isEmpty()) {
        return std::nullopt;
    }
    const qsizetype actions = last.mix.size();
    // For one hand the layout below would be the mix itself.
    if (hands.size() == 1) {
        return NodeLock{line, hands, *mixes.first()};
    }
    // One frequency per action and hand: action a of hand k at a * hands + k.
    QList<double> frequencies(actions * hands.size());
    // With 3 hands and 2 actions, action 1 of hand 2 lands at 1 * 3 + 2 = 5. value() gives 0 where
    // a hand's mix is shorter than the last lock's.
    for (qsizetype k = 0; k < hands.size(); ++k) {
        for (qsizetype a = 0; a < actions; ++a) {
            frequencies[a * hands.size() + k] = mixes[k]->value(a);
        }
    }
    return NodeLock{line, hands, frequencies};
}

LockMix::LockMix(const QList<double>& frequencies) {
    shares_.resize(frequencies.size());
    // Each action after the first is rounded and capped at what is left, and action 0 gets the
    // remainder, so the sum is exactly 100. For 0.333, 0.333, 0.334 the shares become 34, 33, 33;
    // for 0, 0.6, 0.6 they become 0, 60, 40.
    int rest = 100;
    for (qsizetype a = 1; a < frequencies.size(); ++a) {
        shares_[a] = std::clamp(static_cast<int>(std::lround(frequencies[a] * 100)), 0, rest);
        rest -= shares_[a];
    }
    if (!shares_.isEmpty()) {
        shares_[0] = rest;
    }
}

int LockMix::setShare(int action, int percent) {
    // Action 0 cannot be set directly, since its share is derived from the others.
    if (action <= 0 || action >= size()) {
        return share(action);
    }
    int others = 0;
    for (int a = 1; a < size(); ++a) {
        others += a == action ? 0 : shares_[a];
    }
    // Only action 0 gives way; the other shares stay as they are. With shares 50, 30, 20, asking
    // 90 for action 1 stores 80 and leaves action 0 at 0. The return value is the share stored,
    // which may differ from the one asked for.
    shares_[action] = std::clamp(percent, 0, 100 - others);
    shares_[0] = 100 - others - shares_[action];
    return shares_[action];
}

QList<double> LockMix::frequencies() const {
    QList<double> out;
    for (int share : shares_) {
        out.append(share / 100.0);
    }
    return out;
}


QString lockClassesText(const QList<RangeCardPair>& classes, int shown) {
    if (classes.isEmpty()) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "Whole range"));
    }
    QStringList names;
    for (const RangeCardPair& pair : classes) {
        names.append(pair.toString());
    }
    return namesWithMore(names, shown);
}

QString lockHandsText(const StrategyLock& lock, int shown) {
    // Same precedence as in composeLineLock(): hands first, then classes, then the whole range.
    if (lock.hands.isEmpty()) {
        return lockClassesText(lock.classes, shown);
    }
    QStringList names;
    for (const CardPair& hand : lock.hands) {
        names.append(hand.toString());
    }
    return namesWithMore(names, shown);
}

namespace {

// "Bet 75% 80%": an action as the page labels it and its share.
QList<QString> mixParts(const QStringList& actions, const QList<double>& mix,
                        const std::function<QString(const QString&)>& actionLabel, bool withZero) {
    QList<QString> parts;
    // Stops at the shorter list, so a mix and an action list of different lengths are both read
    // within bounds.
    for (qsizetype a = 0; a < actions.size() && a < mix.size(); ++a) {
        const long share = std::lround(mix[a] * 100);
        // The test is on the rounded share, so a frequency of 0.004 counts as zero and is left out
        // unless withZero is set.
        if (withZero || share != 0) {
            parts.append(actionLabel(actions[a]) + QStringLiteral(" ") + QString::number(share) + u'%');
        }
    }
    return parts;
}

}  // namespace

QString lockMixText(const QStringList& actions, const QList<double>& mix,
                    const std::function<QString(const QString&)>& actionLabel) {
    // Keeps actions at 0%, so each action stays visible in the one-line form.
    return mixParts(actions, mix, actionLabel, true).join(QStringLiteral(" · "));
}

QString lockMixLines(const QStringList& actions, const QList<double>& mix,
                     const std::function<QString(const QString&)>& actionLabel) {
    // One action per line, with actions that round to 0% dropped.
    return mixParts(actions, mix, actionLabel, false).join(u'\n');
}
