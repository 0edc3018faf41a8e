#pragma once

// Shared by the solver tests: the process-wide binding over the freshly built libnatives, a temporary
// settings store, and small spots described once for the builder and for the engine itself, so that the
// values read through the binding can be compared with what the engine gives directly.

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <memory>
#include <string>

#include "bridge_generated.h"
#include "model/RangeCardFrequency.h"
#include "model/Setting.h"
#include "model/table_position.h"
#include "native.h"
#include "natives/solver.h"
#include "solver/Solver.h"
#include "solver/SolverBuilder.h"
#include "test_support.h"

// The binding over the library this build produced (the build passes its path).
inline NativesImpl& builtApis() {
    qputenv("QUINTOR_NATIVES_LIBRARY", QByteArray(QUINTOR_TEST_NATIVES_LIBRARY));
    return apis();
}

// A temporary working directory that also holds the settings file.
class TempSettings {
  public:
    TempSettings() {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, cwd_.filePath("settings"));
    }
    QString filePath(const QString& name) const { return cwd_.filePath(name); }

  private:
    TempWorkingDir cwd_;
};

// A heads-up spot: BB (out of position) against BU, ranges in the range-builder notation.
struct Spot {
    QString board;
    QString bbRange;
    QString buRange;
    int effectStack = 95;
};

// A river: both players may bet 100% and raise 200% (the river defaults).
inline Spot riverSpot() {
    return {"QsJh2h8d3c", "AA,KK,QQ,AKs,AKo,T9s,A5s:0.5", "QQ,JJ,TT,AQs,AQo,KQs,98s:0.75"};
}

// A turn with narrow ranges, so that a few hundred iterations take little time.
inline Spot turnSpot() {
    return {"QsJh2h8d", "AA,QQ,AKs,T9s", "JJ,TT,AQs,KQs"};
}

// The builder for a spot; the board goes in as it is (three to five cards).
inline std::shared_ptr<SolverBuilder> builderFor(const Spot& spot, Natives& natives) {
    auto builder = std::make_shared<SolverBuilder>(natives);
    builder->setRange(TablePosition::BB, RangeCardFrequency::createCardPairsFromStr(spot.bbRange));
    builder->setRange(TablePosition::BU, RangeCardFrequency::createCardPairsFromStr(spot.buRange));
    builder->flopCards = CardItem::parseCardItems(spot.board);
    builder->effectStack = spot.effectStack;
    return builder;
}

// The engine configuration that a builder for the spot sends with an empty settings store, apart from
// the values the test stores: one thread and a target out of reach, so both solves run the same 1000
// iterations and agree exactly.
inline void storeExactSolveSettings() {
    waitForTask(Setting::instance().setMaxSolveThreadNumber(1));
    waitForTask(Setting::instance().setTargetExploitability(1e-9));
}

inline natives::SolveConfig engineConfigFor(const Spot& spot) {
    natives::SolveConfig c;
    c.board = spot.board.toStdString();
    c.oopRange = Solver::toRangeStr(RangeCardFrequency::createCardPairsFromStr(spot.bbRange)).toStdString();
    c.ipRange = Solver::toRangeStr(RangeCardFrequency::createCardPairsFromStr(spot.buRange)).toStdString();
    // The builder sends amounts in tenths of a big blind.
    c.tree.startingPot = 20 * SolverBuilder::kChipsPerBigBlind;
    c.tree.effectiveStack = spot.effectStack * SolverBuilder::kChipsPerBigBlind;
    c.bigBlind = SolverBuilder::kChipsPerBigBlind;
    c.tree.sizes[0] = {natives::StreetSizes{"33%", "50%"}, natives::StreetSizes{"33%", "50%"}};
    c.tree.sizes[1] = {natives::StreetSizes{"66%", "100%"}, natives::StreetSizes{"66%", "100%"}};
    c.tree.sizes[2] = {natives::StreetSizes{"100%", "200%"}, natives::StreetSizes{"100%", "200%"}};
    c.tree.rakeRate = 0.05;
    c.tree.rakeCap = 20.0 * SolverBuilder::kChipsPerBigBlind;
    c.threads = 1;
    c.targetExploitability = static_cast<float>(1e-9);
    c.maxIterations = 1000;
    return c;
}
