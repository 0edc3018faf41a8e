// The static helpers of TabData on the solver's action texts ("Check:0", "Bet:7", "Raise:21", ...).
#include <cmath>
#include <stdexcept>

#include "model/TabData.h"
#include "utils/tr.h"

// Sorts action texts by their case-sensitive prefix and turns them into translated labels. The
// prefix tests look at the bare word, so "Call" passes as well as "Call:0", while the label method
// also requires the colon. Bets and raises share one helper that reads the amount and relates it
// to the pot. A text that fits no prefix, or a bet or raise whose amount is not a whole number,
// ends in the same std::invalid_argument.
bool TabData::isFold(const QString& action) {
    return action.startsWith(QStringLiteral("Fold"));
}

bool TabData::isCheck(const QString& action) {
    return action.startsWith(QStringLiteral("Check"));
}

bool TabData::isCall(const QString& action) {
    return action.startsWith(QStringLiteral("Call"));
}

bool TabData::isAllin(const QString& action) {
    return action.startsWith(QStringLiteral("Allin"));
}

// Entries are compared whole, so "chance" must be an entry of its own; one such entry is enough,
// even among other actions.
bool TabData::isChanceOrTerminal(const QStringList& actions) {
    return actions.contains(QStringLiteral("chance")) || actions.contains(QStringLiteral("terminal"));
}

namespace {

std::invalid_argument invalidAction(const QString& action) {
    return std::invalid_argument("invalid action:" + action.toStdString());
}

// "Bet 35%": the amount after the prefix as a whole percentage of the pot.
QString sizedLabel(const QString& action, qsizetype prefixLength, const char* wordKey, int pot) {
    bool ok = false;
    const qint64 amount = action.mid(prefixLength).trimmed().toLongLong(&ok);
    if (!ok) {
        throw invalidAction(action);
    }
    const QString word = trText(wordKey);
    // Without a positive pot there is no meaningful percentage, so the raw amount is shown:
    // "Bet:7" with pot 0 gives the word for a bet followed by 7.
    if (pot <= 0) {
        return word + " " + QString::number(amount);
    }
    // Halves round away from zero: 13 of 40 is "33%".
    return word + " " + QString::number(std::llround(static_cast<double>(amount) * 100.0 / pot)) + "%";
}

}  // namespace

QString TabData::beatufyActionStr(const QString& action, int pot) {
    if (action.startsWith(QStringLiteral("Check:"))) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "Check"));
    }
    if (action.startsWith(QStringLiteral("Call:"))) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "Call"));
    }
    if (action.startsWith(QStringLiteral("Bet:"))) {
        // 4 is the length of "Bet:", so the helper parses what follows it: "Bet:7" in a pot of 20
        // is 7 * 100 / 20, shown as 35%.
        return sizedLabel(action, 4, QT_TRANSLATE_NOOP("Quintor", "Bet"), pot);
    }
    if (action.startsWith(QStringLiteral("Raise:"))) {
        return sizedLabel(action, 6, QT_TRANSLATE_NOOP("Quintor", "Raise"), pot);
    }
    if (action.startsWith(QStringLiteral("Allin:"))) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "Allin"));
    }
    if (action.startsWith(QStringLiteral("Fold:"))) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "Fold"));
    }
    throw invalidAction(action);
}
