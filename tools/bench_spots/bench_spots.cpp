// bench-spots: the spots a player solves most, as the program builds them from its own defaults: the
// shipped ranges of 6-max 100 BB cash (the big blind's calling range with the settings' default filter),
// the pot and stack of the line (open at the library's size, big blind calls; chips are tenths of a big
// blind) and the configuration SolverBuilder sends with the default settings. Writes them as spot files, or
// checks that the files in a folder are still what the program would solve.
//
//   bench-spots --out natives/bench/spots      (regenerate after the ranges or the defaults changed)
//   bench-spots --check natives/bench/spots    (a test of the build)
#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QSettings>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "config_json.h"
#include "model/HeroPreflopStrategy.h"
#include "model/SituationGame.h"
#include "solver/SolverBuilder.h"

namespace {

struct DefaultSpot {
    const char* file;
    TablePosition raiser;  // opens, and the big blind calls
    const char* flop;
};

const DefaultSpot kSpots[] = {
    {"default_utg_bb_QsJh2h.json", TablePosition::UTG, "QsJh2h"},
    {"default_bu_bb_Th9h8d.json", TablePosition::BU, "Th9h8d"},
    {"default_bu_bb_7s5s2h.json", TablePosition::BU, "7s5s2h"},
};

// The benchmarks run on 2 threads; the settings' own count depends on the machine.
constexpr int kBenchThreads = 2;
constexpr int kTableDepth = 100;

// The spot as the program would send it to the solver, in the spot file format: the situation's game as the
// tab and the presolve build solve it (the opener raises to the library's size, the big blind calls).
QCoro::Task<std::string> spotJson(const DefaultSpot& spot) {
    QCoro::Task<SituationGameResult> reading = situationGame(6, MatchType::Cash, kTableDepth, spot.raiser, false);
    const SituationGameResult situation = co_await reading;
    if (!situation.game) throw std::runtime_error("the range library has no range for the default spots");
    SolverBuilder builder;
    applySituationGame(builder, *situation.game, spot.raiser, kTableDepth, MatchType::Cash);
    builder.flopCards = CardItem::parseCardItems(QString::fromLatin1(spot.flop));
    const SolverSetup setup = co_await builder.setup();

    natives::SolveConfig config;
    config.board = setup.board.toStdString();
    config.oopRange = setup.oopRange.toStdString();
    config.ipRange = setup.ipRange.toStdString();
    const SolverSetup::StreetSizes* streets[3] = {&setup.flop, &setup.turn, &setup.river};
    for (int street = 0; street < 3; ++street) {
        config.tree.sizes[street][0] = {streets[street]->oopBet.toStdString(),
                                        streets[street]->oopRaise.toStdString()};
        config.tree.sizes[street][1] = {streets[street]->ipBet.toStdString(),
                                        streets[street]->ipRaise.toStdString()};
    }
    config.tree.startingPot = setup.startingPot;
    config.tree.effectiveStack = setup.effectStack;
    config.tree.rakeRate = setup.rakeRate;
    config.tree.rakeCap = setup.rakeCap;
    config.threads = kBenchThreads;
    config.targetExploitability = setup.targetExploitability;
    config.maxIterations = setup.maxIterations;
    co_return natives::configToJson(config) + "\n";
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

QCoro::Task<int> run(std::filesystem::path folder, bool check) {
    co_await HeroPreflopStrategy::initPreflopRanges();
    int stale = 0;
    for (const DefaultSpot& spot : kSpots) {
        const std::string json = co_await spotJson(spot);
        const std::filesystem::path path = folder / spot.file;
        if (!check) {
            writeFile(path, json);
            std::cout << "wrote " << path.string() << "\n";
        } else if (readFile(path) != json) {
            ++stale;
            std::cout << path.string() << " is not what the program solves now; regenerate it with "
                      << "bench-spots --out " << folder.string() << "\n";
        }
    }
    co_return stale == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    CLI::App cli{"bench-spots: the benchmark spots the program builds from its defaults"};
    std::string outFolder;
    std::string checkFolder;
    auto* out = cli.add_option("--out", outFolder, "Write the spot files into this folder");
    auto* check =
        cli.add_option("--check", checkFolder, "Check the spot files in this folder (exit 1 if stale)");
    out->excludes(check);
    cli.require_option(1);
    CLI11_PARSE(cli, argc, argv);

    // The built-in defaults only: a private, empty settings store instead of the user's.
    QTemporaryDir settings;
    if (!settings.isValid()) {
        std::cerr << "bench-spots: cannot create a temporary folder for the settings\n";
        return 2;
    }
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    try {
        return QCoro::waitFor(run(check->count() > 0 ? checkFolder : outFolder, check->count() > 0));
    } catch (const std::exception& e) {
        std::cerr << "bench-spots: " << e.what() << "\n";
        return 2;
    }
}
