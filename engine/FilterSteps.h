#pragma once
// Steps that several filters share, each in the filters' own order of
// formula calls, and what the filters fit across the realizations.

#include "compiler/CompiledFunction.h"
#include "core/Matrix.h"
#include "engine/LineFit.h"
#include "engine/World.h"

// Every realization starts from the same prior: s := M[x](0), q := D[x](0).
struct TPrior {
    double Mean;      // RowMean(states, 0)
    double Variance;  // RowVariance(states, 0)
};
TPrior PriorOf(const TMatrix& states);
void StartFromPrior(const TPrior& prior, double* s, double* q, int realizations);

// What a filter fits across all realizations in one step, between its
// per-realization phases; each filter fills the members it uses.
struct TStepFits {
    TLineFit Correction{};       // MAOF, DUOF, MFOS: prediction error on the correction term
    TLineFit StateOnEstimate{};  // FOS, MFOS: the true state on the estimate
    double ResidualVariance = 0; // FOS, MFOS: P handed to the prediction, from StateOnEstimate
    TLineFit Prediction{};       // MAOF, DUOF, MFOS: the next true state on the prediction (not in the last step)
};

// The AOF correction term of realizations [first, last), K * (y - h) with the
// gain G*Q / F, into d, and the prediction error x - s into c. Reads the step's
// true states x and measurements y; calls the world's h, G and F.
void CorrectionTerms(const TWorld& world, const double* x, const double* y, const double* s, const double* q,
                     double* c, double* d, int first, int last);

// FOS and MFOS: the line of the true state on the estimate at step k, and its
// residual variance RowVarianceAbout(states) - Slope * Covariance.
void FitStateOnEstimate(const TMatrix& states, const TMatrix& estimates, int k, TStepFits& fits);
