// The reference filters at the largest size (N = 100, R = 30000) with 1000
// particles on every core: the whole run with them against the same run
// without, on the linear study and on the smooth nonlinear one.

#include <benchmark/benchmark.h>

#include "app/study/ModellingRun.h"
#include "app/study/ReferenceRun.h"
#include "platform/Cp1251.h"

namespace {

void Run(benchmark::State& state, const char* a, const char* b) {
    TStudyInput input;
    input.Formulas = {a, b, "0.9 * z", "0.81 * P + 0.25", "s", "Q + 0.25", "1"};
    input.Steps = 100;
    input.Iterations = 30000;
    input.References = state.range(0) != 0;
    input.Particles = kDefaultParticles;
    TSSList constants;
    for (auto _ : state) {
        TModellingResults results;
        if (auto failure = RunModelling(input, constants, results)) {
            state.SkipWithError(Cp1251ToUtf8(failure->Message).c_str());
            return;
        }
        if (results.References && !results.References->Filters[0].Available()) {
            state.SkipWithError(Cp1251ToUtf8(results.References->Filters[0].Unavailable).c_str());
            return;
        }
    }
}

void Linear(benchmark::State& state) { Run(state, "0.9 * X + 0.5 * V", "X + 0.5 * W"); }
void SmoothNonlinear(benchmark::State& state) { Run(state, "0.8 * X + cos(X) + 0.4 * V", "X * X * X / 10 + 0.5 * W"); }

// 0: the run alone; 1: with the reference filters.
BENCHMARK(Linear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(SmoothNonlinear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
