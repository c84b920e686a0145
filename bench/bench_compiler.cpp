// Cost of one call of the default object equation: compiled, as an ordinary
// C++ function called through a TCompiledFunction pointer, and inline C++.

#include <benchmark/benchmark.h>

#include "compiler/CompiledFunction.h"
#include "compiler/ExpressionAnalyzer.h"
#include "platform/FloatingPoint.h"
#include "platform/LowMemory.h"

namespace {

double* LowCell() { return new (LowAllocate(sizeof(double))) double(0); }
double* const kXCell = LowCell();
double* const kVCell = LowCell();

long double DefaultEquation() { return 0.2L * *kXCell * *kXCell + 0.8L * *kVCell; }

// The engine's way: store the arguments into the cells, then call; the calls
// do not depend on each other's results.
void CallLoop(benchmark::State& state, TCompiledFunction function) {
    TFloatingPointTraps traps;
    double x = 0.5;
    for (auto _ : state) {
        *kXCell = x;
        *kVCell = 0.25;
        benchmark::DoNotOptimize(CallCompiled(function));
        x += 1e-9;
    }
}

void BM_Compiled(benchmark::State& state) {
    TExpressionAnalyzer analyzer("0.2 * X * X + 0.8 * V");
    analyzer.BindVariable("X", kXCell);
    analyzer.BindVariable("V", kVCell);
    CallLoop(state, analyzer.Compile());
}

void BM_FunctionPointer(benchmark::State& state) {
    TCompiledFunction function = DefaultEquation;
    benchmark::DoNotOptimize(function);
    CallLoop(state, function);
}

void BM_InlineCxx(benchmark::State& state) {
    TFloatingPointTraps traps;
    double x = 0.5;
    for (auto _ : state) {
        *kXCell = x;
        *kVCell = 0.25;
        benchmark::DoNotOptimize(static_cast<double>(0.2L * *kXCell * *kXCell + 0.8L * *kVCell));
        x += 1e-9;
    }
}

}  // namespace

BENCHMARK(BM_Compiled);
BENCHMARK(BM_FunctionPointer);
BENCHMARK(BM_InlineCxx);
BENCHMARK_MAIN();
