// The optimal-filter bound at the largest size (N = 100, R = 30000) on the
// linear study, serial and on every core, and on the smooth nonlinear study;
// at N = 50, R = 30000 on the growth model, whose posteriors are often bimodal,
// with and without its forcing term.

#include <benchmark/benchmark.h>

#include <string>

#include "app/study/ModellingRun.h"
#include "app/study/OptimalBound.h"
#include "bench/LargestStudy.h"
#include "platform/Cp1251.h"

namespace {

void Bound(benchmark::State& state, const char* a, const char* b, int steps = 100) {
    const TStudyInput input = LargestStudy(a, b, steps);
    TSSList constants;
    TModellingResults results;
    if (RunModelling(input, constants, results)) {
        state.SkipWithError("the run failed");
        return;
    }
    TOptimalOptions options;
    options.Threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const TOptimalBound bound =
            ComputeOptimalBound(input, constants, *results.FStates, *results.FMeasurements, options);
        if (!bound.Available()) {
            state.SkipWithError(Cp1251ToUtf8(bound.Unavailable).c_str());
            return;
        }
        state.counters["points"] = bound.GridPoints;
        state.counters["refinement"] = bound.Refinement;
    }
}

void LinearBound(benchmark::State& state) { Bound(state, "0.9 * X + 0.5 * V", "X + 0.5 * W"); }
void SmoothNonlinearBound(benchmark::State& state) {
    Bound(state, "0.8 * X + cos(X) + 0.4 * V", "X * X * X / 10 + 0.5 * W");
}
void GrowthBound(benchmark::State& state) {
    Bound(state, "0.5 * X + 25 * X / (1 + X * X) + 1 + 3.1622776601683795 * V", "X * X / 20 + W", 50);
}

// The same with a forcing term that reads the step number: f, g, h, r change
// from step to step.
void GrowthForcedBound(benchmark::State& state) {
    Bound(state, "0.5 * X + 25 * X / (1 + X * X) + 8 * cos(1.2 * k) + 3.1622776601683795 * V", "X * X / 20 + W", 50);
}

// Threads: 1 = serial, 0 = every core.
BENCHMARK(LinearBound)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(SmoothNonlinearBound)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(GrowthBound)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(GrowthForcedBound)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
