#pragma once
// The five filters. Each reads the simulated states and measurements (N x R)
// and fills every element of estimates (N x R) with its estimate of x(k) in
// realization i. Formulas reach their arguments through ModelVariables(); the
// cells keep the last values a filter wrote. A floating-point fault ends the
// filter and reaches the caller as EInvalidOp, EZeroDivide or EOverflow.

#include "compiler/CompiledFunction.h"
#include "core/Matrix.h"

// Absolutely optimal filter: every realization on its own with the structural functions.
void RunAOF(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
            TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates);

// Modified absolutely optimal filter: the correction and the predicted mean refitted per step.
void RunMAOF(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
             TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates);

// Two-step conditionally optimal filter: the noise-free a and b with two fits per step.
void RunDUOF(const TMatrix& states, const TMatrix& measurements, TCompiledFunction a, TCompiledFunction b,
             TMatrix& estimates);

// Filter of optimal structure: the prediction starts from the state fitted on the estimate.
void RunFOS(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
            TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates);

// Modified filter of optimal structure: as the FOS, with the correction and predicted mean fitted.
void RunMFOS(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
             TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates);
