#pragma once

// The command line of quintor-presolve: what it reads (as texts, through CLI11) and the checked options
// the build runs with.

#include <CLI/CLI.hpp>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <string>

#include "model/StrategicFlops.h"
#include "model/table_position.h"
#include "model/tables.h"

namespace presolve {

// A bad option value; the message names the option and the value.
class OptionError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Every N-th flop of the list starting at position K (0 <= K < N).
struct Shard {
    int index = 0;
    int count = 1;
};

// The options as typed.
struct RawOptions {
    int players = 6;
    std::string match = "cash";
    int maxBB = 100;
    std::string ip = "utg";
    bool threeBet = false;
    std::string flopSet = "subset";
    std::string flops;
    std::string cacheRoot;
    int threads = 0;
    double target = 0.0;
    std::string shard = "0/1";
    std::string settingsFile;
    std::string documentsDir;
};

struct PresolveOptions {
    int players = 6;
    MatchType matchType = MatchType::Cash;
    int maxBB = 100;
    TablePosition ipPos = TablePosition::UTG;
    bool is3bet = false;
    FlopSet flopSet = FlopSet::Subset184;
    // Flops given on the command line instead of the set's list; they still go into the set's tree.
    QStringList explicitFlops;
    std::optional<QString> cacheRoot;
    std::optional<int> threads;
    std::optional<double> target;
    Shard shard;
    std::optional<QString> settingsFile;
    std::optional<QString> documentsDir;
};

// Declares the options on the parser, bound to `raw`.
void defineOptions(CLI::App& app, RawOptions& raw);

// Checks and converts what was typed; raises OptionError for a bad value.
PresolveOptions resolveOptions(const RawOptions& raw);

// "K/N" with 0 <= K < N; raises OptionError otherwise.
Shard parseShard(const std::string& text);

// The flops of the list that belong to the shard, in list order.
QStringList shardFlops(const QStringList& flops, const Shard& shard);

// The flop list the options name: the explicit flops, else the chosen set.
QStringList chosenFlops(const PresolveOptions& options);

}  // namespace presolve
