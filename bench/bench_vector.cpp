// One formula of the sine example over a block of 30000 values: the compiled
// x87 code called per value against the vector form (AVX-512, AVX and portable).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "compiler/CompiledFunction.h"
#include "compiler/ExpressionAnalyzer.h"
#include "compiler/VectorFormula.h"
#include "platform/FloatingPoint.h"
#include "platform/LowMemory.h"

namespace {

constexpr std::size_t kBlock = 30000;
const char* const kFormula = "A * sin(X) * exp(-P / 2)";

double* LowCell(double value) { return new (LowAllocate(sizeof(double))) double(value); }

// Members initialise in declaration order, so the cells and the analyzer exist before the
// constructor body runs. All three variables are bound before Compile, and the cells must stay in
// place afterwards because calls read their inputs there.
struct TBlock {
    double* A = LowCell(2.0);
    double* X = LowCell(0);
    double* P = LowCell(0);
    std::vector<double> Xs, Ps, Results;
    TExpressionAnalyzer Analyzer{kFormula};
    TCompiledFunction Function;

    TBlock() : Xs(kBlock), Ps(kBlock), Results(kBlock) {
        // The fixed seed gives every run the same inputs.
        std::mt19937_64 random(1);
        std::uniform_real_distribution<double> x(-3, 3), p(0.1, 1);
        for (std::size_t i = 0; i < kBlock; ++i) Xs[i] = x(random), Ps[i] = p(random);
        Analyzer.BindVariable("A", A);
        Analyzer.BindVariable("X", X);
        Analyzer.BindVariable("P", P);
        Function = Analyzer.Compile();
    }
};

// Built on the first call and shared by all benchmarks here, so drawing the inputs and compiling
// stay outside the timed loops and each form works on the same values.
TBlock& Block() {
    static TBlock block;
    return block;
}

void BM_X87Calls(benchmark::State& state) {
    TBlock& b = Block();
    TFloatingPointTraps traps;
    for (auto _ : state) {
        // CallCompiled is given no inputs: they reach the formula through the bound cells, so both
        // stores must come before the call.
        for (std::size_t i = 0; i < kBlock; ++i) {
            *b.X = b.Xs[i];
            *b.P = b.Ps[i];
            b.Results[i] = CallCompiled(b.Function);
        }
        benchmark::DoNotOptimize(b.Results.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void VectorLoop(benchmark::State& state, const TVectorKernels& kernels) {
    TBlock& b = Block();
    TVectorFormula formula(*b.Analyzer.Root(), kernels);
    // Each source pairs a variable's bound address with its array of values. A gets none, since
    // its cell holds 2.0 throughout.
    const std::vector<TVectorSource> sources{{b.X, b.Xs.data()}, {b.P, b.Ps.data()}};
    TFloatingPointTraps traps;
    for (auto _ : state) {
        // A false result means the block was not computed here, so its time must not pass for a
        // vector figure.
        if (!formula.Run(sources, b.Results.data(), kBlock)) state.SkipWithError("the block was handed back");
        benchmark::DoNotOptimize(b.Results.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void BM_VectorAvx(benchmark::State& state) {
    // Checked before any kernel runs, as an instruction the processor lacks would end the program.
    if (!ProcessorHasAvx()) return state.SkipWithError("no AVX here");
    VectorLoop(state, kAvxVectorKernels);
}

void BM_VectorAvx512(benchmark::State& state) {
    if (!ProcessorHasAvx512()) return state.SkipWithError("no AVX-512 here");
    VectorLoop(state, kAvx512VectorKernels);
}

void BM_VectorPortable(benchmark::State& state) { VectorLoop(state, kPortableVectorKernels); }

}  // namespace

BENCHMARK(BM_X87Calls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VectorAvx512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VectorAvx)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VectorPortable)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
