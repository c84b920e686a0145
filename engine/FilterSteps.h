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
    TLineFit Correction{};        // MAOF, DUOF, MFOS: prediction error on the correction term
    TLineFit StateOnEstimate{};   // FOS, MFOS: the true state on the estimate
    double ResidualVariance = 0;  // FOS, MFOS: P handed to the prediction, from StateOnEstimate
    TLineFit Prediction{};        // MAOF, DUOF, MFOS: the next true state on the prediction (not in the last step)
};

// Step k's row of a filter's estimates. A matrix of fewer rows than steps is a
// window of the latest steps: step k is its row k mod Rows().
inline double* EstimateRow(TMatrix& estimates, int k) {
    return estimates.Data() + static_cast<std::size_t>(k % estimates.Rows()) * estimates.Cols();
}

// Step k's rows of a filter's N x R matrices: the true states x(k) (null
// without states), the measurements y(k) (a wider measurement matrix keeps its
// own stride) and the estimates the filter fills (EstimateRow); and k, for the
// formulas' cell K.
struct TStepRows {
    const double* X;
    const double* Y;
    double* Estimates;
    int K;
};
TStepRows StepRows(const TMatrix* states, const TMatrix& measurements, TMatrix& estimates, int k);

// FOS and MFOS: the line of the true state on the estimate at step k (in its
// EstimateRow), and its residual variance RowVarianceAbout(states) - Slope * Covariance.
void FitStateOnEstimate(const TMatrix& states, const TMatrix& estimates, int k, TStepFits& fits);
