/*
 * Turns a folder of solved flop files into one table of action frequencies, equity and EV.
 * buildSituationReport checks each file name, starts the library's reads through a bounded queue
 * and passes each reply to flopReportRow, which calls reportNode for the root and for the position
 * after a check. Bad files become entries in the failure list instead of ending the run. Once the
 * reads are done, the action labels of the rows are merged into common columns and put in order by
 * reportActionOrder.
 */
#include "model/SituationReport.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "model/StrategicFlops.h"
#include "solver/Solver.h"

namespace {

// The solver's action kinds in the order the report's columns take them; bets and raises share a place and
// go by size.
enum class KindPlace { Fold, Check, Call, Sized, Allin };

// Sort key of a column label: the place decides first, by the declared order of KindPlace, and the
// percentage only breaks ties within a place. Reordering the enumerators therefore reorders the
// report's columns.
struct LabelKey {
    KindPlace place = KindPlace::Fold;
    qint64 percent = 0;

    bool operator<(const LabelKey& other) const {
        return std::pair(place, percent) < std::pair(other.place, other.percent);
    }
};

LabelKey keyOfLabel(const QString& label) {
    if (label == QLatin1String("Fold")) {
        return {KindPlace::Fold, 0};
    }
    if (label == QLatin1String("Check")) {
        return {KindPlace::Check, 0};
    }
    if (label == QLatin1String("Call")) {
        return {KindPlace::Call, 0};
    }
    if (label == QLatin1String("Allin")) {
        return {KindPlace::Allin, 0};
    }
    // "Bet 33%", "Raise 250%": raises after bets of the same size.
    const qsizetype space = label.indexOf(u' ');
    const qint64 percent = label.mid(space + 1).chopped(1).toLongLong();
    // Doubling the percentage leaves the odd number free for the raise: "Bet 33%" gives 66, "Raise
    // 33%" gives 67 and "Bet 34%" gives 68.
    return {KindPlace::Sized, percent * 2 + (label.startsWith(QLatin1String("Raise")) ? 1 : 0)};
}

// Hands beyond the shorter of the two lists are left out, and a total weight of zero gives 0
// instead of a division by zero. Values 0.5 and 0.8 with weights 1 and 3 give 2.9 / 4 = 0.725.
double weightedMean(const std::vector<double>& values, const std::vector<double>& weights,
                    double& weightSum) {
    double sum = 0;
    weightSum = 0;
    for (std::size_t h = 0; h < values.size() && h < weights.size(); ++h) {
        sum += weights[h] * values[h];
        weightSum += weights[h];
    }
    return weightSum > 0 ? sum / weightSum : 0.0;
}

// The EV values arrive in chips and are divided down to big blinds, whereas pot must already be in
// big blinds. With a pot of 5.5, an equity of 0.5 and an EV of 2.2, the eqr is 2.2 / 2.75 = 0.8.
ReportSeatFigures seatFigures(const std::vector<double>& equity, const std::vector<double>& ev,
                              const std::vector<double>& normalizer, double pot, int chipsPerBigBlind) {
    ReportSeatFigures figures;
    double weight = 0;
    figures.eq = weightedMean(equity, normalizer, weight);
    figures.ev = weightedMean(ev, normalizer, weight) / chipsPerBigBlind;
    figures.eqr = pot > 0 && figures.eq > 0 ? figures.ev / (pot * figures.eq) : 0.0;
    return figures;
}

// "AsKhQd": three different cards, rank then suit, as the cache names its files.
std::optional<QList<CardItem>> flopOfName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^([2-9TJQKA][cdhs]){3}$"));
    if (!pattern.match(name).hasMatch()) {
        return std::nullopt;
    }
    const QList<CardItem> cards = CardItem::parseCardItems(name);
    // The pattern checks the shape alone, so "AsAsKd" gets this far and is turned down here for
    // its repeated card.
    if (cards.size() != 3 || cards[0] == cards[1] || cards[0] == cards[2] || cards[1] == cards[2]) {
        return std::nullopt;
    }
    return cards;
}

// Appends the labels not yet present, keeping the order of first appearance; sorting is left to
// the caller.
void addLabels(QStringList& columns, const QStringList& labels) {
    for (const QString& label : labels) {
        if (!columns.contains(label)) {
            columns.append(label);
        }
    }
}

// Reads kept this many at a time: enough to keep every thread of the library busy, few enough that the
// replies waiting on the event loop stay small.
constexpr qsizetype kPendingReads = 8;

// Keeps the path beside its running read, so that a failure can still name its file.
struct PendingRead {
    QString path;
    QCoro::Task<FirstNodesResponse> reply;
};

}  // namespace

double ReportNode::frequencyOf(const QString& label) const {
    const qsizetype index = actions.indexOf(label);
    return index >= 0 ? frequencies[index] : 0.0;
}

int SituationReport::totalWeight() const {
    int total = 0;
    for (const FlopReportRow& row : flops) {
        total += row.weight;
    }
    return total;
}

QString reportActionLabel(const QString& action, int potChips) {
    const qsizetype colon = action.indexOf(u':');
    // A text without a colon, or with nothing before it, fails here; toLongLong then clears ok
    // when the part after the colon is not a whole number.
    bool ok = colon > 0;
    const qint64 amount = ok ? action.mid(colon + 1).toLongLong(&ok) : 0;
    const QString kind = action.left(colon);
    // The amount must parse but is dropped for these kinds: "Check:0" becomes "Check".
    if (ok && (kind == QLatin1String("Fold") || kind == QLatin1String("Check") ||
               kind == QLatin1String("Call") || kind == QLatin1String("Allin"))) {
        return kind;
    }
    // A sized action needs a positive pot to be a percentage of; with an empty pot it falls
    // through to the throw.
    if (ok && potChips > 0 && (kind == QLatin1String("Bet") || kind == QLatin1String("Raise"))) {
        // Halves round away from zero: 13 of 40 is 33%.
        return kind + u' ' + QString::number(std::llround(static_cast<double>(amount) * 100.0 / potChips)) +
               u'%';
    }
    throw SituationReportError("not an action of the solver: " + action.toStdString());
}

bool reportActionOrder(const QString& a, const QString& b) {
    return keyOfLabel(a) < keyOfLabel(b);
}

ReportNode reportNode(const QStringList& actions, const GameResultsResponse& result, int actor,
                      int chipsPerBigBlind) {
    const std::vector<double>& reach = actor == 0 ? result.oopWeights : result.ipWeights;
    const std::size_t hands = reach.size();
    // The loops below index the strategy without bounds checks and rely on this test. Values lie
    // action by action, hand h of action a at a * hands + h: with 3 hands, hand 2 of action 1 is
    // at 5.
    if (result.actionCount != actions.size() || result.strategy.size() != hands * actions.size()) {
        throw SituationReportError("the solver's values do not fit the actions " +
                                   actions.join(',').toStdString());
    }
    ReportNode node;
    const int potChips = result.eqrBase[0];
    node.pot = static_cast<double>(potChips) / chipsPerBigBlind;
    double reachSum = 0;
    for (const double r : reach) {
        reachSum += r;
    }
    for (qsizetype a = 0; a < actions.size(); ++a) {
        double taken = 0;
        for (std::size_t h = 0; h < hands; ++h) {
            taken += reach[h] * result.strategy[static_cast<std::size_t>(a) * hands + h];
        }
        // Reaches 1 and 0.5 with probabilities 0.2 and 0.8 give (0.2 + 0.4) / 1.5 = 0.4. When no
        // hand reaches the position, each frequency is 0.
        const double frequency = reachSum > 0 ? taken / reachSum : 0.0;
        // Two sizes that round to one label count as one action.
        const QString label = reportActionLabel(actions[a], potChips);
        if (const qsizetype seen = node.actions.indexOf(label); seen >= 0) {
            node.frequencies[seen] += frequency;
        } else {
            node.actions.append(label);
            node.frequencies.append(frequency);
        }
    }
    node.oop = seatFigures(result.oopEquity, result.oopEv, result.oopNormalizer, node.pot, chipsPerBigBlind);
    node.ip = seatFigures(result.ipEquity, result.ipEv, result.ipNormalizer, node.pot, chipsPerBigBlind);
    return node;
}

FlopReportRow flopReportRow(const QString& path, const FirstNodesResponse& first) {
    const QString flop = QFileInfo(path).completeBaseName();
    const std::optional<QList<CardItem>> cards = flopOfName(flop);
    if (!cards) {
        throw SituationReportError("the file name is not a flop");
    }
    if (first.nodes.isEmpty()) {
        throw SituationReportError("the file gives no root");
    }
    const int chipsPerBigBlind = SpotFigures::fromJson(first.spotJson).bigBlind;
    FlopReportRow row{flop, path, FlopBoard(*cards), suitRenamingCount(*cards), {}, std::nullopt};
    const FirstNodeResponse& root = first.nodes.front();
    row.root = reportNode(root.actions, root.result, 0, chipsPerBigBlind);
    const qsizetype check = root.actions.indexOf(QStringLiteral("Check:0"));
    // The node list holds the root first and then one node per root action in the same order, so
    // the position after action i is at i + 1. A root without a check, or a list too short for it,
    // leaves afterCheck empty.
    if (check >= 0 && check + 1 < first.nodes.size()) {
        const FirstNodeResponse& afterCheck = first.nodes[check + 1];
        row.afterCheck = reportNode(afterCheck.actions, afterCheck.result, 1, chipsPerBigBlind);
    }
    return row;
}

// The folder is taken by value because the coroutine can outlive the caller's string; natives is
// held by reference and must live until the task ends.
QCoro::Task<SituationReport> buildSituationReport(QString folder, Natives& natives) {
    const QDir dir(folder);
    if (!dir.exists()) {
        throw SituationReportError("no such folder: " + folder.toStdString());
    }
    SituationReport report;
    report.folder = dir.absolutePath();
    QHash<QString, QString> pathOfKey;  // the flops already taken, by suit isomorphism
    std::deque<PendingRead> pending;
    // Awaits the oldest read, so rows are appended in the order the files were queued, whichever
    // reply arrives first. The entry is moved out of the queue before the await, so nothing refers
    // into the deque while the coroutine is suspended.
    const auto finishFirst = [&report, &pending]() -> QCoro::Task<void> {
        PendingRead read = std::move(pending.front());
        pending.pop_front();
        try {
            report.flops.append(flopReportRow(read.path, co_await std::move(read.reply)));
        } catch (const std::exception& error) {
            report.failures.append({read.path, QString::fromStdString(error.what())});
        }
    };
    // Sorting by name gives the rows their order and decides which of several equivalent flops is
    // kept: the first by name.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.bin")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString path = file.absoluteFilePath();
        const std::optional<QList<CardItem>> cards = flopOfName(file.completeBaseName());
        if (!cards) {
            report.failures.append({path, QStringLiteral("the file name is not a flop")});
            continue;
        }
        const QString key = suitIsomorphismKey(*cards);
        if (pathOfKey.contains(key)) {
            report.failures.append(
                {path, "the same flop as " + pathOfKey.value(key) + " under a renaming of suits"});
            continue;
        }
        pathOfKey.insert(key, path);
        pending.push_back({path, natives.readFirstNodes(path)});
        // Once eight reads are waiting, the oldest must finish before another file is started.
        if (static_cast<qsizetype>(pending.size()) >= kPendingReads) {
            co_await finishFirst();
        }
    }
    while (!pending.empty()) {
        co_await finishFirst();
    }
    // Name failures are recorded at once but read failures only when their reply is awaited, so
    // the list is out of order until sorted by path.
    std::sort(report.failures.begin(), report.failures.end(),
              [](const ReportFailure& a, const ReportFailure& b) { return a.path < b.path; });
    for (const FlopReportRow& row : report.flops) {
        addLabels(report.rootActions, row.root.actions);
        if (row.afterCheck) {
            addLabels(report.afterCheckActions, row.afterCheck->actions);
        }
    }
    // Labels were collected flop by flop, so a size first seen in a later flop sits at the end
    // until this sort moves it among the others.
    std::stable_sort(report.rootActions.begin(), report.rootActions.end(), reportActionOrder);
    std::stable_sort(report.afterCheckActions.begin(), report.afterCheckActions.end(), reportActionOrder);
    co_return report;
}
