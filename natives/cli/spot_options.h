// The command-line flags that describe a spot, and how they overlay a
// configuration read from a spot file.
#pragma once

#include <CLI/CLI.hpp>
#include <array>
#include <optional>
#include <string>

#include "natives/solver.h"

namespace natives {

class SpotOptions {
  public:
    // Registers the flags on `app`.
    explicit SpotOptions(CLI::App& app);

    // Applies the flags that were given on top of `config`. General size flags
    // come first, then per-street ones, then per-street-and-player ones.
    void applyTo(SolveConfig& config) const;

    // Threads is the one flag that also applies to a loaded solution.
    std::optional<int> threads() const;

  private:
    template <typename T>
    struct Flag {
        T value{};
        CLI::Option* option = nullptr;
        bool given() const { return option != nullptr && option->count() > 0; }
    };

    Flag<std::string> board_, oopRange_, ipRange_, dest_, storage_;
    Flag<int> pot_, stack_, raiseCap_, threads_, maxIterations_;
    Flag<double> allinThreshold_, rakeRate_, rakeCap_, targetPercent_;
    Flag<bool> addAllin_, compressed_;
    Flag<std::string> bet_, raise_;
    std::array<Flag<std::string>, 3> streetBet_, streetRaise_;
    std::array<std::array<Flag<std::string>, 2>, 3> playerBet_, playerRaise_;
};

}  // namespace natives
