// Painting a whole 13x13 hand grid, as the strategy views repaint it on every change: 169 cells with their
// bands, labels and a selection frame, into an image of the size the analysis page gives the grid.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <random>

#include "poker_hand.h"

namespace {

QList<PokerHandCard> mixedGrid(bool randomMode) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> share(0, 1);
    QList<PokerHandCard> cells;
    for (int index = 0; index < 169; ++index) {
        const int row = index / 13;
        const int column = index % 13;
        const RangeCardPair hand(static_cast<CardValue>(12 - std::min(row, column)),
                                 static_cast<CardValue>(12 - std::max(row, column)), column > row);
        double parts[4] = {share(random), share(random), share(random), share(random)};
        const double sum = parts[0] + parts[1] + parts[2] + parts[3];
        cells.append(PokerHandCard::commonForMaker(
            RangeCardFrequency(hand, 100 * parts[1] / sum, 100 * parts[2] / sum, 100 * parts[3] / sum,
                               100 * parts[0] / sum),
            index == 40, nullptr, nullptr, 57, randomMode));
    }
    return cells;
}

void paintGrid(benchmark::State& state) {
    PokerHandGrid grid;
    grid.setCells(mixedGrid(state.range(0) != 0));
    grid.resize(13 * 48 + 12 * 2, 13 * 48 + 12 * 2);
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(paintGrid)->Arg(0)->Arg(1)->ArgName("random")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
