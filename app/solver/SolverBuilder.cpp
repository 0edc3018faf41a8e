#include "solver/SolverBuilder.h"

#include <QThread>
#include <algorithm>

#include "model/Setting.h"
#include "model/double_text.h"
#include "model/enum_text.h"
#include "solver/Solver.h"
#include "solver/SolverError.h"
#include "utils/log.h"

namespace {

// The settings keys of one street: bet and raise key of the player in position, then of the player out
// of position.
struct StreetKeys {
    const char* ipBet;
    const char* ipRaise;
    const char* oopBet;
    const char* oopRaise;
};

constexpr StreetKeys kFlopKeys{kIpFlopBetSizeKey, kIpFlopRaiseSizeKey, kOOPFlopBetSizeKey,
                               kOOPFlopRaiseSizeKey};
constexpr StreetKeys kTurnKeys{kIpTurnBetSizeKey, kIpTurnRaiseSizeKey, kOOPTurnBetSizeKey,
                               kOOPTurnRaiseSizeKey};
constexpr StreetKeys kRiverKeys{kIpRiverBetSizeKey, kIpRiverRaiseSizeKey, kOOPRiverBetSizeKey,
                                kOOPRiverRaiseSizeKey};

// Stores the player's sizes of a street when at least one of its two keys is stored; the other falls back
// to the street default.
QCoro::Task<void> mergeStoredSizes(InsertionOrderedMap<TablePosition, BetRaiseSizes>& sizes,
                                   TablePosition pos, const char* betKey, const char* raiseKey,
                                   const BetRaiseSizes& streetDefault) {
    Setting& setting = Setting::instance();
    const std::optional<double> bet = co_await setting.getBetSize(QString::fromLatin1(betKey));
    const std::optional<double> raise = co_await setting.getBetSize(QString::fromLatin1(raiseKey));
    if (bet || raise) {
        sizes.insertOrAssign(pos, BetRaiseSizes{{bet.value_or(streetDefault.first.value(0))},
                                                {raise.value_or(streetDefault.second.value(0))}});
    }
}

const BetRaiseSizes& sizesOf(const InsertionOrderedMap<TablePosition, BetRaiseSizes>& sizes,
                             TablePosition pos, const BetRaiseSizes& streetDefault) {
    const BetRaiseSizes* stored = sizes.find(pos);
    return stored != nullptr ? *stored : streetDefault;
}

}  // namespace

SolverBuilder::SolverBuilder(Natives& natives)
    : natives(&natives), maxThreadCount(std::max(1, QThread::idealThreadCount() - 1)) {}

SolverBuilder& SolverBuilder::setRange(TablePosition pos, QList<RangeCardFrequency> range) {
    ranges.insertOrAssign(pos, std::move(range));
    return *this;
}

SolverBuilder& SolverBuilder::setRake(double rate, double cap) {
    rakeRate = rate;
    rakeCap = cap;
    return *this;
}

SolverBuilder& SolverBuilder::setPosFlopBetRaiseSize(TablePosition pos, QList<double> betSizes,
                                                     QList<double> raiseSizes) {
    flopBetRaiseSizes.insertOrAssign(pos, {std::move(betSizes), std::move(raiseSizes)});
    return *this;
}

SolverBuilder& SolverBuilder::setPosTurnBetRaiseSize(TablePosition pos, QList<double> betSizes,
                                                     QList<double> raiseSizes) {
    turnBetRaiseSizes.insertOrAssign(pos, {std::move(betSizes), std::move(raiseSizes)});
    return *this;
}

SolverBuilder& SolverBuilder::setPosRiverBetRaiseSize(TablePosition pos, QList<double> betSizes,
                                                      QList<double> raiseSizes) {
    riverBetRaiseSizes.insertOrAssign(pos, {std::move(betSizes), std::move(raiseSizes)});
    return *this;
}

QCoro::Task<void> SolverBuilder::_initFromSetting(TablePosition ipPos, TablePosition oopPos) {
    Setting& setting = Setting::instance();
    maxThreadCount = co_await setting.getMaxSolveThreadNumber();
    startingPot = co_await setting.getStartPotSize();
    if (!rakeRate.setByCaller()) {
        rakeRate.setDefault(co_await setting.getRakeRate());
    }
    if (!rakeCap.setByCaller()) {
        rakeCap.setDefault(co_await setting.getRakeCap());
    }
    targetExploitability = co_await setting.getTargetExploitability();

    co_await mergeStoredSizes(flopBetRaiseSizes, ipPos, kFlopKeys.ipBet, kFlopKeys.ipRaise,
                              defaultFlopBetRaiseSize);
    co_await mergeStoredSizes(flopBetRaiseSizes, oopPos, kFlopKeys.oopBet, kFlopKeys.oopRaise,
                              defaultFlopBetRaiseSize);
    co_await mergeStoredSizes(turnBetRaiseSizes, ipPos, kTurnKeys.ipBet, kTurnKeys.ipRaise,
                              defaultTurnBetRaiseSize);
    co_await mergeStoredSizes(turnBetRaiseSizes, oopPos, kTurnKeys.oopBet, kTurnKeys.oopRaise,
                              defaultTurnBetRaiseSize);
    co_await mergeStoredSizes(riverBetRaiseSizes, ipPos, kRiverKeys.ipBet, kRiverKeys.ipRaise,
                              defaultRiverBetRaiseSize);
    co_await mergeStoredSizes(riverBetRaiseSizes, oopPos, kRiverKeys.oopBet, kRiverKeys.oopRaise,
                              defaultRiverBetRaiseSize);
}

QCoro::Task<std::shared_ptr<Solver>> SolverBuilder::build() {
    QList<TablePosition> seats;
    for (const auto& entry : ranges) {
        seats.append(entry.first);
    }
    if (seats.size() != 2) {
        throw SolverError("solver builder needs the ranges of exactly two seats, has " +
                          std::to_string(seats.size()));
    }
    std::stable_sort(seats.begin(), seats.end(), [](TablePosition a, TablePosition b) {
        return postflopActingOrder(a) < postflopActingOrder(b);
    });
    const TablePosition oopPos = seats[0];
    const TablePosition ipPos = seats[1];
    logInfo("ippos:" + toString(ipPos) + ",ooppos:" + toString(oopPos));

    co_await _initFromSetting(ipPos, oopPos);

    Natives& api = *natives;
    ArcMutexSolverData solverData = co_await api.createSolver();
    co_await api.setIpRange(solverData, Solver::toRangeStr(*ranges.find(ipPos)));
    co_await api.setOopRange(solverData, Solver::toRangeStr(*ranges.find(oopPos)));
    co_await api.setFlopCards(solverData, Solver::toCardStr(flopCards));

    const auto sendSizes = [&](auto setSizes, const InsertionOrderedMap<TablePosition, BetRaiseSizes>& sizes,
                               const BetRaiseSizes& streetDefault) -> QCoro::Task<void> {
        const BetRaiseSizes& ip = sizesOf(sizes, ipPos, streetDefault);
        co_await (api.*setSizes)(solverData, true, Solver::toBetSizeStr(ip.first),
                                 Solver::toBetSizeStr(ip.second));
        const BetRaiseSizes& oop = sizesOf(sizes, oopPos, streetDefault);
        co_await (api.*setSizes)(solverData, false, Solver::toBetSizeStr(oop.first),
                                 Solver::toBetSizeStr(oop.second));
    };
    co_await sendSizes(&Natives::setFlopBetSize, flopBetRaiseSizes, defaultFlopBetRaiseSize);
    co_await sendSizes(&Natives::setTurnBetSizes, turnBetRaiseSizes, defaultTurnBetRaiseSize);
    co_await sendSizes(&Natives::setRiverBetSizes, riverBetRaiseSizes, defaultRiverBetRaiseSize);

    co_await api.setStartingPot(solverData, startingPot);
    co_await api.setEffectStack(solverData, effectStack);
    co_await api.setMaxThreadCount(solverData, maxThreadCount);
    co_await api.setRakeRate(solverData, rakeRate);
    co_await api.setRakeCap(solverData, rakeCap);
    logInfo("target :" + doubleToShortestText(targetExploitability));
    co_await api.setTargetExploitability(solverData, static_cast<float>(targetExploitability));
    if (destPath && !destPath->isEmpty()) {
        // Not waited for: the library runs the calls on one solver in order, so the path is in place
        // before the build.
        api.setDestPath(solverData, *destPath);
    }
    co_await api.setMaxNumIterations(solverData, 1000);
    ArcResultProgress progress = co_await api.buildSolver(solverData);
    co_return std::make_shared<Solver>(std::move(solverData), ipPos, oopPos, api, std::move(progress),
                                       startingPot);
}
