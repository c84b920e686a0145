// Painting the plot control: the largest plot of the system (6 x 100, lines
// with markers) into a bitmap, and the trajectory plot's repaint after its
// matrix changed in place, as on every move of the track bar.
#include <cmath>
#include <memory>

#include <QApplication>
#include <benchmark/benchmark.h>

#include "core/Matrix.h"
#include "plot/VelaGraphic.h"

namespace {

constexpr int kSteps = 100;

// Row 0 the steps, then `curves` wavy curves whose shape depends on `seed`.
void FillCurves(TMatrix& data, int seed) {
    for (int k = 0; k < data.Cols(); ++k) {
        data.SetElement(0, k, k);
        for (int r = 1; r < data.Rows(); ++r) data.SetElement(r, k, std::sin(0.1 * k * r + seed) + 0.01 * r * k);
    }
}

void PaintLargestPlot(benchmark::State& state) {
    TMatrix data(6, kSteps, "criteria");
    FillCurves(data, 0);
    TVelaGraphic plot(nullptr);
    plot.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    plot.AutoGrid = false;
    plot.SetGrid(4, 5);
    plot.SetDrawMode(1);
    plot.SetDataMatrix(&data);
    for (auto _ : state) benchmark::DoNotOptimize(plot.CreateBitmap());
    plot.SetDataMatrix(nullptr);
}
BENCHMARK(PaintLargestPlot)->Args({308, 170})->Args({1200, 800})->Unit(benchmark::kMicrosecond);

void TrajectoryRepaint(benchmark::State& state) {
    TMatrix data(5, kSteps, "trajectory");
    FillCurves(data, 0);
    TVelaGraphic plot(nullptr);
    plot.resize(470, 170);
    plot.SetDrawMode(1);
    plot.SetDataMatrix(&data);
    plot.show();
    QCoreApplication::processEvents();
    int realization = 0;
    for (auto _ : state) {
        FillCurves(data, ++realization);
        plot.UpdateReal();
        plot.repaint();
    }
    plot.SetDataMatrix(nullptr);
}
BENCHMARK(TrajectoryRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
