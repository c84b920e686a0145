#pragma once
// Monte Carlo simulation of the scalar system
//   x(0) = InitialState(),  x(k+1) = a(x(k), V(k)),  y(k) = b(x(k), W(k)),
// with the step number k in the cell K while a and b are called.

#include <atomic>
#include <cstdint>

#include "compiler/CompiledFunction.h"
#include "core/Matrix.h"
#include "engine/ColumnWork.h"

// N and R come from states (rows, columns); measurements has the same size.
// Realization after realization: its whole trajectory, then its measurements;
// the draws come in the order x(0), V(0) ... V(N-2), W(0) ... W(N-1).
void SimulateSystem(TCompiledFunction initialState, TCompiledFunction a, TCompiledFunction noiseV, TCompiledFunction b,
                    TCompiledFunction noiseW, TMatrix& states, TMatrix& measurements);

// The same with the Gaussian source for x(0), V and W, on the worlds' a and b:
// each chunk of realizations starts a generator of its own where the one above
// would be at its first draw (2N draws per realization), and RandomState ends
// where the one above leaves it. The same doubles for every spread of the work.
// Each chunk done adds its realizations to simulated, when given (relaxed: a
// progress display reads it).
void SimulateSystem(TColumnWork& work, TMatrix& states, TMatrix& measurements, std::atomic<int>* simulated = nullptr);

// The generator steps a simulation of R realizations over N steps takes: 2N
// Gaussian draws per realization.
uint64_t GeneratorStepsOfSimulation(int steps, int realizations);
