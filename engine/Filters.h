#pragma once
// The five filters. Each reads the simulated states and measurements (N x R)
// and fills every element of estimates (N x R) with its estimate of x(k) in
// realization i. Formulas reach their arguments through ModelVariables(), and
// the step number k through its K while step k is corrected and its estimate
// carried to step k+1; the cells keep the last values a filter wrote. A
// floating-point fault ends the filter and reaches the caller as EInvalidOp,
// EZeroDivide or EOverflow, placed at its formula, step and realization
// (engine/FaultPlace.h).
//
// Each filter is a sequence of per-realization phases and, between them, the
// fits across all realizations (engine/FilterSteps.h). The forms with a
// TColumnWork run the phases on its worlds (their cells and formulas) and give
// the same doubles and the same first fault for every spread of the work.
// What a filter fits (its prior, its lines) goes through log: fitted as always
// by default, also kept by a recording log, or replayed frozen from one.

#include "compiler/CompiledFunction.h"
#include "core/Matrix.h"
#include "engine/ColumnWork.h"
#include "engine/FilterFits.h"

void RunAOFIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
              const TFitLog& log = {});
void RunMAOFIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
               const TFitLog& log = {});
void RunDUOFIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
               const TFitLog& log = {});
void RunFOSIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
              const TFitLog& log = {});
void RunMFOSIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
               const TFitLog& log = {});

// Absolutely optimal filter: every realization on its own with the structural functions.
void RunAOF(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
            TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates, const TFitLog& log = {});

// Modified absolutely optimal filter: the correction and the predicted mean refitted per step.
void RunMAOF(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
             TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates,
             const TFitLog& log = {});

// Two-step conditionally optimal filter: the noise-free a and b with two fits per step.
void RunDUOF(const TMatrix& states, const TMatrix& measurements, TCompiledFunction a, TCompiledFunction b,
             TMatrix& estimates, const TFitLog& log = {});

// Filter of optimal structure: the prediction starts from the state fitted on the estimate.
void RunFOS(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
            TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates, const TFitLog& log = {});

// Modified filter of optimal structure: as the FOS, with the correction and predicted mean fitted.
void RunMFOS(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
             TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates,
             const TFitLog& log = {});
