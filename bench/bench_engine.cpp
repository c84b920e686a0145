// The engine at the largest size (N = 100, R = 30000) on a study that runs
// through there: the whole run, its simulation and each filter with compiled
// formulas, the same pipeline with the formulas as C++ functions, the Gaussian
// source against the loop of 100 uniforms, and the cost of a guarded call.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/study/FilterGroups.h"
#include "app/study/ModellingRun.h"
#include "app/study/RunWorlds.h"
#include "compiler/ExpressionAnalyzer.h"
#include "compiler/FormulaLoop.h"
#include "engine/FilterResult.h"
#include "engine/FilterTable.h"
#include "engine/ModelVariables.h"
#include "engine/Random.h"
#include "engine/Simulation.h"
#include "engine/Statistics.h"
#include "platform/Cores.h"
#include "platform/Cp1251.h"
#include "platform/FloatingPoint.h"
#include "platform/StopSignal.h"
#include "tests/engine/EngineFormulas.h"

namespace {

constexpr int kSteps = 100, kRealizations = 30000;

TStudyInput StableStudy() {
    TStudyInput input;
    input.Formulas = {Cp1251("0.9 * X + 0.5 * V"),
                      Cp1251("X + 0.5 * W"),
                      Cp1251("0.9 * z"),
                      Cp1251("0.81 * P + 0.25"),
                      Cp1251("s"),
                      Cp1251("Q + 0.25"),
                      Cp1251("1")};
    input.Steps = kSteps;
    input.Iterations = kRealizations;
    input.Fixing = true;
    return input;
}

// The seven formulas in compiling order: a, b, tau, theta, h, F, G.
using TFormulaSet = std::array<TCompiledFunction, fiCount>;

const TFormulaSet kCppFormulas = {formulas::LinearA, formulas::LinearB, formulas::LinearTau, formulas::LinearTheta,
                                  formulas::LinearH, formulas::LinearF, formulas::One};

struct TCompiledSet {
    std::array<std::unique_ptr<TExpressionAnalyzer>, fiCount> Compilers;
    TFormulaSet Code{};
};

TCompiledSet& Compiled() {
    static TCompiledSet set = [] {
        TCompiledSet s;
        const TStudyInput input = StableStudy();
        TModelVariables& c = ModelVariables();
        double* cells[fiCount][2] = {{&c.X, &c.V}, {&c.X, &c.W}, {&c.Z, &c.P}, {&c.Z, &c.P},
                                     {&c.S, &c.Q}, {&c.S, &c.Q}, {&c.S, &c.Q}};
        const char* names[fiCount][2] = {{"X", "V"}, {"X", "W"}, {"Z", "P"}, {"Z", "P"},
                                         {"S", "Q"}, {"S", "Q"}, {"S", "Q"}};
        TFloatingPointTraps traps;
        for (int f = 0; f < fiCount; ++f) {
            s.Compilers[f] = std::make_unique<TExpressionAnalyzer>(input.Formulas[f]);
            s.Compilers[f]->BindVariable(names[f][0], cells[f][0]);
            s.Compilers[f]->BindVariable(names[f][1], cells[f][1]);
            s.Code[f] = s.Compilers[f]->Compile();
        }
        return s;
    }();
    return set;
}

long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Argument: the thread count (0: every core the process may use).
void BM_WholeRun(benchmark::State& state) {
    const TStudyInput input = StableStudy();
    TSSList constants;
    TModellingResults results;
    TRunControl control;
    control.Threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (RunModelling(input, constants, results, control)) state.SkipWithError("the run failed");
    }
    state.counters["threads"] = control.Threads ? control.Threads : UsableCores();
    state.counters["peak_MiB"] = PeakResidentKiB() / 1024.0;
    state.counters["matrices_MiB"] = 7.0 * 8 * kSteps * kRealizations / (1 << 20);
}

// The engine's part of a run with a given set of formulas: simulation, state
// statistics, the five filters with their error statistics.
struct TPipeline {
    TMatrix States{kSteps, kRealizations, ""}, Measurements{kSteps, kRealizations, ""};
    std::array<FilterResult, kFilterCount> Results{};
    ~TPipeline() {
        for (auto& r : Results) ReleaseFilterResult(r);
    }

    void Simulate(const TFormulaSet& f) {
        RandomState = 0;
        SimulateSystem(StdGaussRandom, f[fiObject], StdGaussRandom, f[fiMeasure], StdGaussRandom, States, Measurements);
    }
    void Filter(int index, const TFormulaSet& f) {
        ReleaseFilterResult(Results[index]);
        CreateFilterResult(Results[index], kSteps, kRealizations);
        const TWorld world{&ModelVariables(), f[fiObject], f[fiMeasure], f[fiTau], f[fiTheta], f[fiH], f[fiF], f[fiG]};
        TSerialWork work(world);
        FilterTable()[index].Run(work, States, Measurements, *Results[index].Estimates, TFitLog());
        ComputeErrorStatistics(Results[index], States);
    }
    void All(const TFormulaSet& f) {
        Simulate(f);
        TVector mean(kSteps, ""), variance(kSteps, "");
        FillRowMeans(States, mean);
        FillRowVariances(States, variance);
        for (int i = 0; i < kFilterCount; ++i) Filter(i, f);
    }
};

const TFormulaSet& FormulasOf(const benchmark::State& state) { return state.range(0) ? Compiled().Code : kCppFormulas; }

// Argument 0: C++ functions; 1: compiled formulas; 2: compiled formulas with
// the faults masked, the pipeline's price for trapping them.
void BM_Pipeline(benchmark::State& state) {
    const TFormulaSet& f = FormulasOf(state);
    TPipeline pipeline;
    std::optional<TFloatingPointTraps> traps;
    if (state.range(0) != 2) traps.emplace();
    for (auto _ : state) pipeline.All(f);
    static const char* const labels[] = {"C++ functions", "compiled formulas", "compiled formulas, faults masked"};
    state.SetLabel(labels[state.range(0)]);
}

void BM_Simulation(benchmark::State& state) {
    const TFormulaSet& f = FormulasOf(state);
    TPipeline pipeline;
    TFloatingPointTraps traps;
    for (auto _ : state) pipeline.Simulate(f);
    state.SetLabel(state.range(0) ? "compiled formulas" : "C++ functions");
}

void BM_Filter(benchmark::State& state) {
    const TFormulaSet& f = Compiled().Code;
    const int index = static_cast<int>(state.range(0));
    TPipeline pipeline;
    TFloatingPointTraps traps;
    pipeline.Simulate(f);
    for (auto _ : state) pipeline.Filter(index, f);
    state.SetLabel(std::string(FilterTable()[index].Key));
}

// One filter as a run on several threads does it: on its own pool of
// threads worlds (arguments: filter, threads), so that the part that does not
// shrink with more threads (the fits between the phases) shows.
void BM_FilterOnThreads(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
    const TStudyInput input = StableStudy();
    TRunWorlds worlds(threads);
    TFloatingPointTraps traps;
    for (int f = 0; f < fiCount; ++f) worlds.Compile(f, input.Formulas[f], TSSList(), [] {});
    TPipeline pipeline;
    pipeline.Simulate(Compiled().Code);
    const std::atomic<bool> stop{false};
    TStopWatch watch(stop);
    const std::unique_ptr<TColumnWork> work = MakeColumnWork(worlds.Worlds(), 0, threads, watch, kRealizations);
    FilterResult& record = pipeline.Results[index];
    for (auto _ : state) {
        ReleaseFilterResult(record);
        RunFilterOn(*work, index, pipeline.States, pipeline.Measurements, record, TFitLog());
    }
    state.SetLabel(std::string(FilterTable()[index].Key));
}

double GaussByUniforms() {
    double sum = 0.0;
    for (int j = 0; j < 100; ++j) sum += UniformRandom();
    return (sum - 50.0) / std::sqrt(100.0 / 12.0);
}

void BM_GaussNaiveLoop(benchmark::State& state) {
    RandomState = 0;
    for (auto _ : state) benchmark::DoNotOptimize(GaussByUniforms());
}

void BM_GaussRandom(benchmark::State& state) {
    RandomState = 0;
    for (auto _ : state) benchmark::DoNotOptimize(GaussRandom(0.0, 1.0));
}

// A compiled formula called through the guarded helper against a bare call.
void BM_FormulaCall(benchmark::State& state) {
    const TCompiledFunction a = Compiled().Code[fiObject];
    TFloatingPointTraps traps;
    if (state.range(0)) {
        for (auto _ : state) benchmark::DoNotOptimize(CallCompiled(a));
    } else {
        for (auto _ : state) benchmark::DoNotOptimize(static_cast<double>(a()));
    }
    state.SetLabel(state.range(0) ? "CallCompiled" : "bare call");
}

// The same formula over a block of 256 values in its loop (compiler/FormulaLoop.h):
// the time per value, against BM_FormulaCall's time per call.
void BM_FormulaLoop(benchmark::State& state) {
    const TExpressionAnalyzer& analyzer = *Compiled().Compilers[fiObject];
    TModelVariables& c = ModelVariables();
    const TFormulaLoop loop(TCodeBytes(analyzer.Code(), analyzer.Code() + analyzer.CodeSize()), &c.X, &c.V);
    constexpr int kValues = 256;
    std::vector<double> x(kValues, 0.5), v(kValues, 0.25), out(kValues);
    TFloatingPointTraps traps;
    for (auto _ : state) {
        loop.Run(x.data(), 1, v.data(), 1, out.data(), kValues);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

}  // namespace

BENCHMARK(BM_WholeRun)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Pipeline)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Simulation)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Filter)->DenseRange(0, kFilterCount - 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FilterOnThreads)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kFilterCount - 1, 1), {1, 2, 3, 4, 8, 15}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_GaussNaiveLoop);
BENCHMARK(BM_GaussRandom);
BENCHMARK(BM_FormulaCall)->Arg(1)->Arg(0);
BENCHMARK(BM_FormulaLoop);

BENCHMARK_MAIN();
