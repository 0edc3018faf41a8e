// Generates the default preflop ranges that ship with the application (assets/ranges/). Run by hand after
// changing the targets or the method; the output is the same on every run. See docs/default-ranges.md.

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "equity_table.h"
#include "hand_scores.h"
#include "raise_sizes.h"
#include "range_file_writer.h"
#include "setting_ranges.h"
#include "table_setting.h"

namespace fs = std::filesystem;
using namespace range_generator;

namespace {

// The seed is a constant because a varying one would feed the equity sampling differently and
// change the generated files from run to run.
constexpr std::uint64_t kSeed = 0x5155494E544F52ULL;

// Selects the stages that get a line in betsize.yaml. It must not accept Face5Bet or FaceAllin,
// because raiseSize throws for both and the run would end there.
bool stageRaises(Stage stage) {
    return stage == Stage::RFI || stage == Stage::FaceLimp || stage == Stage::FaceRFI ||
           stage == Stage::Face3Bet || stage == Stage::Face4Bet;
}

// One line per decision point: the share of the hands reaching it that take each action.
void printSummary(const DecisionPoint& point) {
    double reached = 0.0;
    double raise = 0.0;
    double call = 0.0;
    double allin = 0.0;
    for (int c = 0; c < kClassCount; ++c) {
        // Each class counts by its combos times the share that gets here, so a pair with reach 0.5
        // weighs 3.
        const double combos = allHandClasses()[static_cast<std::size_t>(c)].comboCount() *
                              point.reach[static_cast<std::size_t>(c)];
        const Mix& mix = point.strategy[static_cast<std::size_t>(c)];
        reached += combos;
        raise += combos * mix.raise;
        call += combos * mix.call;
        allin += combos * mix.allin;
    }
    // The percentages have two bases: reach is measured against all starting hands, the three
    // actions against the hands that reach this point. What the actions leave below 100 % is
    // folded.
    std::printf("  %-28s reach %5.1f%%  raise %5.1f%%  call %5.1f%%  allin %5.1f%%\n",
                point.key.fileName().c_str(), 100.0 * reached / natives::kHandCount, 100.0 * raise / reached,
                100.0 * call / reached, 100.0 * allin / reached);
}

// The 13x13 grid: R raise, C call, A all-in by the largest share (lower case below 95 %), . fold.
void printGrid(const DecisionPoint& point) {
    std::printf("  %s\n", point.key.fileName().c_str());
    for (int row = 0; row < 13; ++row) {
        std::printf("   ");
        for (int column = 0; column < 13; ++column) {
            const Mix& mix = point.strategy[static_cast<std::size_t>(row * 13 + column)];
            char letter = '.';
            double top = 0.0;
            // Fold is not among the candidates, so a class that raises 5 % and folds the rest
            // still shows as r. The comparison is strict, so a tie goes to the earlier entry: half
            // raise and half call prints r.
            for (const auto& [share, symbol] :
                 {std::pair{mix.raise, 'R'}, {mix.call, 'C'}, {mix.allin, 'A'}}) {
                if (share > top) {
                    top = share;
                    letter = symbol;
                }
            }
            if (letter != '.' && top < 0.95) {
                letter = static_cast<char>(letter - 'A' + 'a');
            }
            // A class that never gets here prints as a blank, which keeps it apart from the dot of
            // a class that arrives and folds.
            const bool reached = point.reach[static_cast<std::size_t>(row * 13 + column)] > 0.0;
            std::printf(" %c", reached ? letter : ' ');
        }
        std::printf("\n");
    }
}

void writeSetting(const TableSetting& setting, const std::vector<DecisionPoint>& points,
                  const fs::path& root) {
    const fs::path folder = root / setting.folderName();
    fs::create_directories(folder);
    // Old range files go first, since a decision point that is no longer built would otherwise
    // leave its file behind. Only regular .yaml files directly in this folder are removed;
    // sub-folders and other files stay.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".yaml") {
            fs::remove(entry.path());
        }
    }
    std::vector<std::pair<std::string, double>> sizes;
    for (const DecisionPoint& point : points) {
        writeTextFile(folder / point.key.fileName(), rangeFileText(point.strategy));
        // Every point gets a range file, but only raising stages add a size, in the order of the
        // points.
        if (stageRaises(point.key.stage)) {
            sizes.emplace_back(point.key.betSizeKey(), raiseSize(setting, point.key));
        }
    }
    writeTextFile(folder / "betsize.yaml", betSizeFileText(sizes));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Generates the default preflop ranges (assets/ranges/)");
    std::string outDir = QUINTOR_DEFAULT_RANGE_DIR;
    int samples = 10000;
    int threads = 2;
    bool summary = false;
    bool grids = false;
    app.add_option("--out", outDir, "folder that receives one sub-folder per table setting")
        ->capture_default_str();
    app.add_option("--samples", samples, "boards per pair of hand classes")->capture_default_str();
    app.add_option("--threads", threads, "worker threads for the equity table")->capture_default_str();
    app.add_flag("--summary", summary, "print the action shares of every decision point");
    app.add_flag("--grids", grids, "print every decision point as a 13x13 grid");
    // On a bad option or --help this macro returns from main, before any table is computed or file
    // touched.
    CLI11_PARSE(app, argc, argv);

    try {
        const auto started = std::chrono::steady_clock::now();
        // The equity table is the shared input of all settings, so it is computed once. It is
        // declared before the scores, which refer to it, and so outlives them.
        const EquityTable table = EquityTable::compute(samples, threads, kSeed);
        const auto equityDone = std::chrono::steady_clock::now();
        const HandScores scores(table);
        std::size_t files = 0;
        for (const TableSetting& setting : shippedTableSettings()) {
            SettingRanges ranges(setting, scores);
            const std::vector<DecisionPoint> points = ranges.build();
            writeSetting(setting, points, outDir);
            // The extra one counts betsize.yaml.
            files += points.size() + 1;
            if (summary || grids) {
                std::printf("%s\n", setting.folderName().c_str());
                for (const DecisionPoint& point : points) {
                    // When both flags are given, the grid wins and no summary is printed.
                    grids ? printGrid(point) : printSummary(point);
                }
            }
        }
        // The second interval covers everything after the equity table: scoring, building the
        // ranges, writing the files and any printing.
        const auto finished = std::chrono::steady_clock::now();
        const auto seconds = [](auto from, auto to) {
            return std::chrono::duration<double>(to - from).count();
        };
        std::printf("wrote %zu files to %s (equity table %.1f s, ranges %.1f s)\n", files, outDir.c_str(),
                    seconds(started, equityDone), seconds(equityDone, finished));
    } catch (const std::exception& error) {
        // Any standard exception from the steps above ends the run with exit code 1. Folders of
        // settings already finished keep their new files.
        std::cerr << "range_generator: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
