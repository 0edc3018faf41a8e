// Loading a solved spot from the solved-flop cache and reading what the page shows at its root: the time
// from the build (the library loads the solution file) to both seats' grid cells and the acting seat's
// tables; then a click on a node of the flop and on a turn card, each with its tables read. The spot is
// the button's default one (BU opens 2.5, BB calls, Th 9h 8d, 5.5 BB pot, 97.5 BB
// behind) with the program's default settings; it is first solved once, coarsely, into a temporary file (the
// load reads the same amount whatever the accuracy).
//   cached_spot_bench [RUNS]   (QUINTOR_NATIVES_LIBRARY names the solver library when it is not beside the
//   program)

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bridge_generated.h"
#include "model/Setting.h"
#include "native.h"
#include "solver/Solver.h"
#include "solver/SolverBuilder.h"

namespace {

std::shared_ptr<SolverBuilder> defaultButtonSpot(const QJsonObject& spot, const QString& destination) {
    auto builder = std::make_shared<SolverBuilder>(apis());
    builder->setRange(TablePosition::BB,
                      RangeCardFrequency::createCardPairsFromStr(spot.value("oop_range").toString()));
    builder->setRange(TablePosition::BU,
                      RangeCardFrequency::createCardPairsFromStr(spot.value("ip_range").toString()));
    builder->flopCards = CardItem::parseCardItems(spot.value("board").toString());
    builder->linePot = 5.5;
    builder->lineBehind = 97.5;
    builder->destPath = destination;
    return builder;
}

QCoro::Task<int> run(QString spotPath, int runs) {
    QFile file(spotPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(spotPath));
        co_return 2;
    }
    const QJsonObject spot = QJsonDocument::fromJson(file.readAll()).object();
    QTemporaryDir folder;
    const QString solution = folder.filePath(QStringLiteral("spot.bin"));
    co_await apis().initBackend();
    co_await Setting::instance().setMaxSolveThreadNumber(2);
    co_await Setting::instance().setTargetExploitability(0.05);
    {
        const std::shared_ptr<Solver> solver = co_await defaultButtonSpot(spot, solution)->build();
        co_await solver->runSolver();
        co_await solver->dispose();
    }
    std::printf("solution file: %.1f MB\n", static_cast<double>(QFileInfo(solution).size()) / 1e6);
    std::vector<double> loads;
    std::vector<double> totals;
    std::vector<double> flopNodes;
    std::vector<double> turnNodes;
    const auto elapsed = [](const QElapsedTimer& timer) {
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const std::shared_ptr<Solver> solver = co_await defaultButtonSpot(spot, solution)->build();
        co_await solver->runSolver();
        const double loaded = elapsed(timer);
        const auto readNode = [&]() -> QCoro::Task<void> {
            co_await solver->getCurrentActions();
            co_await solver->getPotAndBehind();
            const std::optional<TablePosition> toAct = co_await solver->getCurrentPlayer();
            co_await solver->getCurrentActionFrequencyOfPos(toAct.value_or(TablePosition::BB));
            co_await solver->getCurrentActionFreqOfAllPos();
        };
        co_await readNode();
        totals.push_back(elapsed(timer));
        loads.push_back(loaded);
        // A click on the big blind's check (a node of the flop), then the button's check and a turn card.
        timer.restart();
        co_await solver->playAction(0);
        co_await readNode();
        flopNodes.push_back(elapsed(timer));
        co_await solver->playAction(0);
        timer.restart();
        co_await solver->dealCard(QStringLiteral("2c"));
        co_await readNode();
        turnNodes.push_back(elapsed(timer));
        co_await solver->dispose();
    }
    const auto report = [](const char* what, std::vector<double> times) {
        std::sort(times.begin(), times.end());
        std::printf("%s median %.0f ms, max %.0f ms\n", what, times[times.size() / 2], times.back());
    };
    report("load (build + run of a cached file):", loads);
    report("load and read the root's tables:    ", totals);
    report("then a node of the flop, read:      ", flopNodes);
    report("then a turn card, the node read:    ", turnNodes);
    co_return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString spot = QStringLiteral(QUINTOR_SOURCE_DIR "/natives/bench/spots/default_bu_bb_Th9h8d.json");
    return QCoro::waitFor(run(spot, runs));
}
