/*
 * Turns two seats' ranges, a board and the persisted settings into a SolverSetup, then feeds that
 * setup to the solver library and wraps the result in a Solver. The work has two halves: setup()
 * touches only the builder and the settings, while buildFrom() touches only the library and the
 * setup it is given, so a setup can be inspected or kept before anything native exists. The
 * builder's own fields are the shared state: reading the settings overwrites several of them, and
 * the conversion to chips and texts then reads them. Seats must therefore be sorted first,
 * settings merged second and texts produced last.
 */
#include "solver/SolverBuilder.h"

#include <QThread>
#include <algorithm>
#include <cmath>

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

// The members are filled by position and all have the same type, so two swapped keys would still
// compile and give one player the other's sizes.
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
    // The maps and defaults arrive by reference and are used after a suspension, so the caller has
    // to await this task while they are alive.
    Setting& setting = Setting::instance();
    const std::optional<double> bet = co_await setting.getBetSize(QString::fromLatin1(betKey));
    const std::optional<double> raise = co_await setting.getBetSize(QString::fromLatin1(raiseKey));
    // A stored key replaces whatever the caller set for this seat and street, even a list of
    // several sizes, with one bet and one raise size. With the flop defaults {0.33} and {0.5}, a
    // stored bet of 0.75 and no stored raise give {0.75} and {0.5}. With neither key stored the
    // entry is left as it was.
    if (bet || raise) {
        sizes.insertOrAssign(pos, BetRaiseSizes{{bet.value_or(streetDefault.first.value(0))},
                                                {raise.value_or(streetDefault.second.value(0))}});
    }
}

// Gives a reference into the map or to the default itself, so neither may change or go away while
// the result is in use.
const BetRaiseSizes& sizesOf(const InsertionOrderedMap<TablePosition, BetRaiseSizes>& sizes,
                             TablePosition pos, const BetRaiseSizes& streetDefault) {
    const BetRaiseSizes* stored = sizes.find(pos);
    return stored != nullptr ? *stored : streetDefault;
}

int toChips(double bigBlinds) {
    return static_cast<int>(std::lround(bigBlinds * SolverBuilder::kChipsPerBigBlind));
}

}  // namespace

// Leaves one hardware thread free but never goes below one: 8 threads give 7, 1 gives 1. The
// setting replaces this number once setup() runs.
SolverBuilder::SolverBuilder(Natives& natives)
    : natives(&natives), maxThreadCount(std::max(1, QThread::idealThreadCount() - 1)) {}

SolverBuilder::SolverBuilder()
    : natives(nullptr), maxThreadCount(std::max(1, QThread::idealThreadCount() - 1)) {}

SolverBuilder& SolverBuilder::setRange(TablePosition pos, QList<RangeCardFrequency> range) {
    ranges.insertOrAssign(pos, std::move(range));
    return *this;
}

SolverBuilder& SolverBuilder::setRake(double rate, double cap) {
    // Plain assignment goes through CallerSetValue and marks both values as the caller's, which is
    // what keeps the settings from replacing them later.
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

// Writes into the builder's public fields, so thread count and target exploitability set on them
// beforehand are replaced; the rake alone records who set it.
QCoro::Task<void> SolverBuilder::_initFromSetting(TablePosition ipPos, TablePosition oopPos) {
    Setting& setting = Setting::instance();
    maxThreadCount = co_await setting.getMaxSolveThreadNumber();
    bool fromLine = false;
    // Both figures are needed, since a pot from the line with a stack from elsewhere would
    // describe no real spot; the setting is not even read when one is absent.
    if (linePot && lineBehind) {
        fromLine = co_await setting.isPotFromActionLine();
    }
    if (fromLine) {
        startingPot = *linePot;
        effectStack = *lineBehind;
    } else {
        // Only the pot comes from the settings here; effectStack keeps the value it already has.
        startingPot = co_await setting.getStartPotSize();
    }
    if (!rakeRate.setByCaller()) {
        // setDefault leaves the mark unset, so another setup() on the same builder reads the rake
        // again.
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

QCoro::Task<SolverSetup> SolverBuilder::setup() {
    QList<TablePosition> seats;
    for (const auto& entry : ranges) {
        seats.append(entry.first);
    }
    if (seats.size() != 2) {
        throw SolverError("solver builder needs the ranges of exactly two seats, has " +
                          std::to_string(seats.size()));
    }
    // The lower acting order comes first, which makes seats[0] the player out of position.
    std::stable_sort(seats.begin(), seats.end(), [](TablePosition a, TablePosition b) {
        return postflopActingOrder(a) < postflopActingOrder(b);
    });
    SolverSetup out;
    out.oopPos = seats[0];
    out.ipPos = seats[1];
    // Has to follow the sort, because the stored bet sizes are keyed by being in or out of
    // position rather than by seat.
    co_await _initFromSetting(out.ipPos, out.oopPos);

    // Both lookups are dereferenced unchecked: the seats were taken from the keys of this map,
    // which must not lose them while the settings are being read.
    out.ipRange = Solver::toRangeStr(*ranges.find(out.ipPos));
    out.oopRange = Solver::toRangeStr(*ranges.find(out.oopPos));
    out.board = Solver::toCardStr(flopCards);
    const auto streetSizes = [&](const InsertionOrderedMap<TablePosition, BetRaiseSizes>& sizes,
                                 const BetRaiseSizes& streetDefault) {
        const BetRaiseSizes& ip = sizesOf(sizes, out.ipPos, streetDefault);
        const BetRaiseSizes& oop = sizesOf(sizes, out.oopPos, streetDefault);
        return SolverSetup::StreetSizes{Solver::toBetSizeStr(ip.first), Solver::toBetSizeStr(ip.second),
                                        Solver::toBetSizeStr(oop.first), Solver::toBetSizeStr(oop.second)};
    };
    out.flop = streetSizes(flopBetRaiseSizes, defaultFlopBetRaiseSize);
    out.turn = streetSizes(turnBetRaiseSizes, defaultTurnBetRaiseSize);
    out.river = streetSizes(riverBetRaiseSizes, defaultRiverBetRaiseSize);
    out.startingPot = toChips(startingPot);
    out.effectStack = toChips(effectStack);
    out.bigBlind = kChipsPerBigBlind;
    out.threads = maxThreadCount;
    out.rakeRate = rakeRate;
    // Stays fractional, unlike pot and stack: a cap of 20 big blinds becomes 200.0 chips, and 0.25
    // becomes 2.5.
    out.rakeCap = rakeCap * kChipsPerBigBlind;
    out.targetExploitability = targetExploitability;
    // A fixed limit that neither the builder's fields nor the settings change.
    out.maxIterations = 1000;
    out.destPath = destPath;
    co_return out;
}

QCoro::Task<std::shared_ptr<Solver>> SolverBuilder::build() {
    SolverSetup planned = co_await this->setup();
    co_return co_await buildFrom(std::move(planned));
}

// The setup is taken by value so that it lives in the coroutine's frame across every suspension
// below.
QCoro::Task<std::shared_ptr<Solver>> SolverBuilder::buildFrom(SolverSetup setup) {
    logInfo("ippos:" + toString(setup.ipPos) + ",ooppos:" + toString(setup.oopPos));

    if (natives == nullptr) {
        throw SolverError("solver builder has no solver library");
    }
    Natives& api = *natives;
    ArcMutexSolverData solverData = co_await api.createSolver();
    co_await api.setIpRange(solverData, setup.ipRange);
    co_await api.setOopRange(solverData, setup.oopRange);
    co_await api.setFlopCards(solverData, setup.board);

    // Sends one street through the given Natives member, the player in position first (true), then
    // the other (false). It is a coroutine that captures by reference, so each call must be
    // awaited before this scope ends.
    const auto sendSizes = [&](auto setSizes, const SolverSetup::StreetSizes& sizes) -> QCoro::Task<void> {
        co_await (api.*setSizes)(solverData, true, sizes.ipBet, sizes.ipRaise);
        co_await (api.*setSizes)(solverData, false, sizes.oopBet, sizes.oopRaise);
    };
    co_await sendSizes(&Natives::setFlopBetSize, setup.flop);
    co_await sendSizes(&Natives::setTurnBetSizes, setup.turn);
    co_await sendSizes(&Natives::setRiverBetSizes, setup.river);

    co_await api.setStartingPot(solverData, setup.startingPot);
    co_await api.setEffectStack(solverData, setup.effectStack);
    co_await api.setMaxThreadCount(solverData, setup.threads);
    co_await api.setRakeRate(solverData, setup.rakeRate);
    co_await api.setRakeCap(solverData, setup.rakeCap);
    logInfo("target :" + doubleToShortestText(setup.targetExploitability));
    co_await api.setTargetExploitability(solverData, static_cast<float>(setup.targetExploitability));
    if (setup.destPath && !setup.destPath->isEmpty()) {
        // Not waited for: the library runs the calls on one solver in order, so the path is in place
        // before the build.
        api.setDestPath(solverData, *setup.destPath);
    }
    co_await api.setMaxNumIterations(solverData, setup.maxIterations);
    co_await api.setBigBlind(solverData, setup.bigBlind);
    ArcResultProgress progress = co_await api.buildSolver(solverData);
    // A solution file that was loaded brings its own spot: the pot, stack and chip unit come from the library.
    const SpotFigures spot = SpotFigures::fromJson(co_await api.getSpot(solverData));
    // Solver keeps a pointer to the Natives object, which therefore has to outlive it; the builder
    // itself is no longer needed.
    co_return std::make_shared<Solver>(std::move(solverData), setup.ipPos, setup.oopPos, api,
                                       std::move(progress), spot);
}
