#pragma once

// A report over the solved flops of a presolved situation folder: per flop, the figures of the
// out-of-position player's first decision (the root) and of the in-position player's decision after a check,
// each flop weighed by how many of the 22,100 flops it stands for under a renaming of suits, so that averages
// over flops are those of a random flop (of the flops the folder's flops stand for).
//
// The figures of a position, from the library's per-hand values there:
// - an action's frequency: the share of the acting player's range that takes it, each hand weighed by its
//   reach (its range weight times its own probability of playing to the position);
// - a player's EQ and EV: averaged over the player's hands with the weight the solver averages by, the reach
//   times the opponent's hands it meets (the normalizer); EV in big blinds, from the position on;
// - EQR: EV / (pot * EQ), the pot at the position in big blinds; 0 when EQ is 0.
// Each file is read through the library's first-position read, which takes only the figures the file keeps
// of the root and the positions one action below it, never its strategies.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

#include "bridge_definitions.h"
#include "model/FlopBoard.h"

// A report that cannot be made at all (the folder is missing); a file that cannot be read is a failure
// within the report instead.
class SituationReportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One player's figures at a position.
struct ReportSeatFigures {
    double eq = 0;   // 0..1
    double ev = 0;   // big blinds
    double eqr = 0;  // ev / (pot * eq)
};

// One position of a flop.
struct ReportNode {
    // The actions of the acting player, as the report labels them (reportActionLabel), in the tree's order.
    QStringList actions;
    QList<double> frequencies;  // per action, 0..1; they add up to 1
    ReportSeatFigures oop;
    ReportSeatFigures ip;
    double pot = 0;  // big blinds

    // The frequency of the action with this label; 0 when the position does not offer it.
    double frequencyOf(const QString& label) const;
};

// One solved flop of the folder.
struct FlopReportRow {
    QString flop;  // the file's name without ".bin", highest card first: "AsKhQd"
    QString path;
    FlopBoard board;
    int weight = 0;  // the flops of the deck it stands for: 4, 12 or 24
    ReportNode root;
    std::optional<ReportNode> afterCheck;  // the in-position player's decision after the root's check
};

// A file of the folder that is left out of the report, with the reason.
struct ReportFailure {
    QString path;
    QString error;
};

struct SituationReport {
    QString folder;
    QList<FlopReportRow> flops;  // in file-name order
    QList<ReportFailure> failures;
    // Every action label of the flops' roots and of their decisions after a check, lined up across flops
    // whose trees differ: checks first, then bets and raises by size, then all-in (reportActionOrder).
    QStringList rootActions;
    QStringList afterCheckActions;

    int totalWeight() const;
};

// The label of a library action text at a position with `potChips` in the pot: "Check", "Call", "Fold",
// "Allin", or the kind and its size as a whole percentage of the pot ("Bet 33%", "Raise 250%"). Actions
// of different flops line up by their label. Throws SituationReportError for a text that is not an action.
QString reportActionLabel(const QString& action, int potChips);

// Whether label a comes before label b in the report's columns: checks, calls and folds, then bets and raises
// by size, then all-in.
bool reportActionOrder(const QString& a, const QString& b);

// The figures of one position from the library's values there; `actor` is the player to act (0 out of
// position, 1 in position) and `actions` the library's action texts. Throws SituationReportError when the
// values do not fit the actions.
ReportNode reportNode(const QStringList& actions, const GameResultsResponse& result, int actor,
                      int chipsPerBigBlind);

// The row of one file from the library's first positions: the root and, when the root offers a check, the
// position after it. The flop is the file's name, as the cache names its files (the similar-flop search
// reads it from there too). Throws SituationReportError (or NativesError) when they cannot be read as a
// flop's.
FlopReportRow flopReportRow(const QString& path, const FirstNodesResponse& first);

// Reads every "<flop>.bin" of the folder (other files are not looked at) through the library, several files
// at a time, and makes the report. A file that fails is a failure of the report (with the library's message),
// as is a file whose name is not a flop or a flop that another file of the folder already stands for.
// Throws SituationReportError("no such folder: ...") for a missing folder.
QCoro::Task<SituationReport> buildSituationReport(QString folder, Natives& natives);
