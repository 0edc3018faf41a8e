#pragma once

// Collects what one postflop solve needs, merges in the persisted settings and drives the library
// through the fixed configuration sequence that ends with a built Solver. A builder is used for one build.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "bridge_definitions.h"
#include "model/RangeCardFrequency.h"
#include "model/insertion_ordered_map.h"
#include "model/poker_card.h"
#include "model/table_position.h"

class Solver;

// A value that remembers whether the caller has ever assigned it.
template <typename T>
class CallerSetValue {
  public:
    explicit CallerSetValue(T initial) : value_(std::move(initial)) {}
    CallerSetValue& operator=(T value) {
        value_ = std::move(value);
        setByCaller_ = true;
        return *this;
    }
    operator const T&() const { return value_; }
    const T& value() const { return value_; }
    bool setByCaller() const { return setByCaller_; }
    // Changes the value without marking it as the caller's.
    void setDefault(T value) { value_ = std::move(value); }

  private:
    T value_;
    bool setByCaller_ = false;
};

// Bet sizes and raise sizes of one player on one street, as fractions of the pot.
using BetRaiseSizes = std::pair<QList<double>, QList<double>>;

// Everything a build sends to the library, in the library's texts: what the solve will be.
struct SolverSetup {
    // Size texts of one street ("0.33", "0.5"), as the library takes them.
    struct StreetSizes {
        QString ipBet;
        QString ipRaise;
        QString oopBet;
        QString oopRaise;
    };

    TablePosition oopPos = TablePosition::BB;
    TablePosition ipPos = TablePosition::BB;
    QString oopRange;
    QString ipRange;
    QString board;
    StreetSizes flop;
    StreetSizes turn;
    StreetSizes river;
    // In chips; bigBlind chips make one big blind.
    int startingPot = 0;
    int effectStack = 0;
    int bigBlind = 1;
    int threads = 1;
    double rakeRate = 0;
    double rakeCap = 0;  // chips
    double targetExploitability = 0;
    int maxIterations = 0;
    std::optional<QString> destPath;
};

class SolverBuilder {
  public:
    explicit SolverBuilder(Natives& natives);
    // A builder that only gives its setup(); build() fails without a library.
    SolverBuilder();

    Natives* natives;
    InsertionOrderedMap<TablePosition, QList<RangeCardFrequency>> ranges;
    QList<CardItem> flopCards;
    InsertionOrderedMap<TablePosition, BetRaiseSizes> flopBetRaiseSizes;
    InsertionOrderedMap<TablePosition, BetRaiseSizes> turnBetRaiseSizes;
    InsertionOrderedMap<TablePosition, BetRaiseSizes> riverBetRaiseSizes;
    BetRaiseSizes defaultFlopBetRaiseSize{{0.33}, {0.5}};
    BetRaiseSizes defaultTurnBetRaiseSize{{0.66}, {1.0}};
    BetRaiseSizes defaultRiverBetRaiseSize{{1.0}, {2.0}};
    // The solve plays in tenths of a big blind, so that the pots of a preflop line (5.5 BB) are whole chips.
    static constexpr int kChipsPerBigBlind = 10;

    // Pot and stack at the flop, in big blinds. The stack is the table depth until the caller sets the line's
    // figures: with linePot and lineBehind set and the settings' "pot and stack from the action line" on,
    // the solve takes them; otherwise it takes the settings' start pot and effectStack.
    double startingPot = 20;
    double effectStack = 100;
    std::optional<double> linePot;
    std::optional<double> lineBehind;
    std::optional<QString> destPath;
    // A rake the caller sets (here or through setRake) stays through build; otherwise build takes the
    // settings' rake.
    CallerSetValue<double> rakeRate{0.05};
    CallerSetValue<double> rakeCap{20.0};  // big blinds
    double targetExploitability = 0.003;
    int maxThreadCount;

    SolverBuilder& setRange(TablePosition pos, QList<RangeCardFrequency> range);
    SolverBuilder& setRake(double rate, double cap);
    SolverBuilder& setPosFlopBetRaiseSize(TablePosition pos, QList<double> betSizes,
                                          QList<double> raiseSizes);
    SolverBuilder& setPosTurnBetRaiseSize(TablePosition pos, QList<double> betSizes,
                                          QList<double> raiseSizes);
    SolverBuilder& setPosRiverBetRaiseSize(TablePosition pos, QList<double> betSizes,
                                           QList<double> raiseSizes);

    // Sorts the two seats (the first to act after the flop is out of position), merges the settings,
    // sends the configuration and builds. The solver is positioned at the root, not yet solved. Any
    // failed call ends the build with that call's exception; handles already made are released. The
    // builder must stay alive until the build completes.
    QCoro::Task<std::shared_ptr<Solver>> build();
    // Builds the game a setup describes as build() does, without reading the settings again.
    QCoro::Task<std::shared_ptr<Solver>> buildFrom(SolverSetup setup);

    // What build() would send, with the seats sorted and the settings merged, without calling the library.
    QCoro::Task<SolverSetup> setup();

  private:
    // Reads threads, pot, rake (unless the caller set it), target and the stored bet sizes.
    QCoro::Task<void> _initFromSetting(TablePosition ipPos, TablePosition oopPos);
};
