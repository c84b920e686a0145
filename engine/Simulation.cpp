/*
 * Fills matrices with a row per step and a column per realization, in two ways. One calls the
 * compiled functions realization by realization, passing arguments through shared cells. The other
 * splits the columns into chunks and blocks, draws each block's noises first and then runs a and b
 * over whole rows. Both take a realization's draws in the same order, which lets the second find
 * any realization's first draw by jumping the generator ahead.
 */
#include "engine/Simulation.h"

#include <algorithm>
#include <vector>

#include "engine/FormulaPasses.h"
#include "engine/GaussianSum.h"
#include "engine/ModelVariables.h"
#include "engine/Random.h"

namespace {

// Draws a block of the simulation keeps at once.
constexpr int kDrawsPerBlock = 32768;

void SimulateColumns(TModelVariables& cells, TCompiledFunction initialState, TCompiledFunction a,
                     TCompiledFunction noiseV, TCompiledFunction b, TCompiledFunction noiseW, TMatrix& states,
                     TMatrix& measurements, int first, int last) {
    const int n = states.Rows();
    const std::size_t r = states.Cols();
    double* const x = states.Data();
    double* const y = measurements.Data();
    for (int i = first; i < last; ++i) {
        x[i] = CallCompiled(initialState);
        for (int k = 0; k + 1 < n; ++k) {
            cells.K = k;
            cells.X = x[k * r + i];
            cells.V = CallCompiled(noiseV);
            x[(k + 1) * r + i] = CallCompiled(a);
        }
        // A loop of its own, since drawing W inside the loop above would interleave it with V and
        // change every later draw.
        for (int k = 0; k < n; ++k) {
            cells.K = k;
            cells.X = x[k * r + i];
            cells.W = CallCompiled(noiseW);
            y[k * r + i] = CallCompiled(b);
        }
    }
}

}  // namespace

void SimulateSystem(TCompiledFunction initialState, TCompiledFunction a, TCompiledFunction noiseV, TCompiledFunction b,
                    TCompiledFunction noiseW, TMatrix& states, TMatrix& measurements) {
    SimulateColumns(ModelVariables(), initialState, a, noiseV, b, noiseW, states, measurements, 0, states.Cols());
    states.Modified = true;
    measurements.Modified = true;
}

uint64_t GeneratorStepsOfSimulation(int steps, int realizations) {
    // One draw for x(0), N - 1 for V and N for W make 2N: 3 steps take 1 + 2 + 3 = 6. Widening
    // before multiplying keeps the product from overflowing an int.
    return static_cast<uint64_t>(realizations) * (2 * static_cast<uint64_t>(steps)) * kUniformsPerDraw;
}

void SimulateSystem(TColumnWork& work, TMatrix& states, TMatrix& measurements, std::atomic<int>* simulated) {
    const uint32_t start = RandomState;
    const int n = states.Rows();
    const std::size_t r = states.Cols();
    double* const x = states.Data();
    double* const y = measurements.Data();
    work.ForColumns(states.Cols(), [&](const TWorld& world, int first, int last) {
        // A block's draws, step after step: their rows stay in the cache.
        const int block = PassBlock(world, std::clamp(kDrawsPerBlock / (2 * n), 1, kPassBlock));
        std::vector<double> v(static_cast<std::size_t>(block) * n), w(v.size());
        TGeneratorScope generator(start);
        ForPassBlocks(first, last, block, [&](int from, int to) {
            // Rows of v and w are m apart, not block, so a shorter last block is still contiguous
            // for the passes.
            const int m = to - from;
            // Each realization's draws in its order: x(0), V(0) ... V(N-2), W(0) ... W(N-1).
            generator.State = JumpAhead(start, GeneratorStepsOfSimulation(n, from));
            for (int j = 0; j < m; ++j) {
                x[from + j] = GaussRandom(0.0, 1.0);
                for (int k = 0; k + 1 < n; ++k) v[k * m + j] = GaussRandom(0.0, 1.0);
                for (int k = 0; k < n; ++k) w[k * m + j] = GaussRandom(0.0, 1.0);
            }
            // Row k + 1 is computed from row k, so the steps must run in increasing order; the
            // realizations within a row are independent.
            for (int k = 0; k + 1 < n; ++k)
                Pass(world, fsA, k, Each(x + k * r + from), Each(&v[k * m]), x + (k + 1) * r + from, m);
            for (int k = 0; k < n; ++k)
                Pass(world, fsB, k, Each(x + k * r + from), Each(&w[k * m]), y + k * r + from, m);
        });
        if (simulated) simulated->fetch_add(last - first, std::memory_order_relaxed);
    });
    // The draws above advanced only the scopes' states, so RandomState is moved once here, past
    // all realizations.
    RandomState = JumpAhead(start, GeneratorStepsOfSimulation(states.Rows(), states.Cols()));
    states.Modified = true;
    measurements.Modified = true;
}
