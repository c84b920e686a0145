#include "engine/Simulation.h"

#include "engine/GaussianSum.h"
#include "engine/ModelVariables.h"
#include "engine/Random.h"

namespace {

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
    return static_cast<uint64_t>(realizations) * (2 * static_cast<uint64_t>(steps)) * kUniformsPerDraw;
}

void SimulateSystem(TColumnWork& work, TMatrix& states, TMatrix& measurements) {
    const uint32_t start = RandomState;
    work.ForColumns(states.Cols(), [&](const TWorld& world, int first, int last) {
        TGeneratorScope generator(JumpAhead(start, GeneratorStepsOfSimulation(states.Rows(), first)));
        SimulateColumns(*world.Cells, StdGaussRandom, world.A, StdGaussRandom, world.B, StdGaussRandom, states,
                        measurements, first, last);
    });
    RandomState = JumpAhead(start, GeneratorStepsOfSimulation(states.Rows(), states.Cols()));
    states.Modified = true;
    measurements.Modified = true;
}
