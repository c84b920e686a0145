#include "engine/Simulation.h"

#include "engine/ModelVariables.h"

void SimulateSystem(TCompiledFunction initialState, TCompiledFunction a, TCompiledFunction noiseV,
                    TCompiledFunction b, TCompiledFunction noiseW, TMatrix& states, TMatrix& measurements) {
    TModelVariables& cells = ModelVariables();
    const int n = states.Rows();
    const int r = states.Cols();
    for (int i = 0; i < r; ++i) {
        states.SetElement(0, i, CallCompiled(initialState));
        for (int k = 0; k + 1 < n; ++k) {
            cells.X = states.GetElement(k, i);
            cells.V = CallCompiled(noiseV);
            states.SetElement(k + 1, i, CallCompiled(a));
        }
        for (int k = 0; k < n; ++k) {
            cells.X = states.GetElement(k, i);
            cells.W = CallCompiled(noiseW);
            measurements.SetElement(k, i, CallCompiled(b));
        }
    }
}
