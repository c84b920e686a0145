// The reference filters at the largest size (N = 100, R = 30000) with 1000
// particles on every core: the whole run with them against the same run
// without, on the linear study and on the smooth nonlinear one, with the
// exact engine and with the vector engine. And the
// particle filter's own work per particle and step on one thread, with a
// linear system in C++ in place of the compiled formulas.

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/study/ModellingRun.h"
#include "app/study/ReferenceRun.h"
#include "bench/LargestStudy.h"
#include "engine/ParticleFilter.h"
#include "platform/Cp1251.h"
#include "platform/FloatingPoint.h"

namespace {

void Run(benchmark::State& state, const char* a, const char* b) {
    TStudyInput input = LargestStudy(a, b);
    input.References = state.range(0) != 0;
    input.Engine = state.range(1) != 0 ? feVector : feX87;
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

// x(k+1) = 0.9 x + 0.5 V, y = x + 0.5 W.
class TLinearSystem : public TParticleSystem {
public:
    int StateSize() const override { return 1; }
    int NoiseSize() const override { return 1; }
    void Propagate(int, const double* states, const double* noises, double* next, int count) override {
        for (int i = 0; i < count; ++i) next[i] = 0.9 * states[i] + 0.5 * noises[i];
    }
    void Measurement(int, const double* states, double* h, double* r, int count) override {
        for (int i = 0; i < count; ++i) {
            h[i] = states[i];
            r[i] = 0.5;
        }
    }
};

// Steps of one realization with 1000 particles; the figure is per particle and step.
void ParticleStep(benchmark::State& state) {
    TFloatingPointTraps traps;
    TLinearSystem system;
    constexpr int kParticles = 1000, kSteps = 100;
    TParticleFilter filter(system, kParticles, {{0.0}, {1.0}});
    uint32_t realization = 0;
    for (auto _ : state) {
        filter.Start({1, TDrawSample::Training, realization++});
        for (int k = 0; k < kSteps; ++k) filter.Step(k, std::sin(0.1 * k));
        benchmark::DoNotOptimize(filter.Mean()[0]);
    }
    state.counters["per_particle_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kParticles * kSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The run alone (0) or with the reference filters (1); the exact engine (0) or the vector engine (1).
BENCHMARK(Linear)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(SmoothNonlinear)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(ParticleStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
