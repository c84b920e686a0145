/*
 * Supplies step pieces the filters share: the common starting prior, step k's row pointers, and
 * the state's line on the estimate with its residual variance.
 */
#include "engine/FilterSteps.h"

#include "engine/Statistics.h"

TPrior PriorOf(const TMatrix& states) { return {RowMean(states, 0), RowVariance(states, 0)}; }

void StartFromPrior(const TPrior& prior, double* s, double* q, int realizations) {
    for (int i = 0; i < realizations; ++i) {
        s[i] = prior.Mean;
        q[i] = prior.Variance;
    }
}

TStepRows StepRows(const TMatrix* states, const TMatrix& measurements, TMatrix& estimates, int k) {
    const std::size_t row = static_cast<std::size_t>(k);
    return {states ? states->Data() + row * states->Cols() : nullptr, measurements.Data() + row * measurements.Cols(),
            EstimateRow(estimates, k), k};
}

void FitStateOnEstimate(const TMatrix& states, const TMatrix& estimates, int k, TStepFits& fits) {
    // States are indexed by step, estimates may be a window: with 4 rows, step 9 is in row 1.
    fits.StateOnEstimate = FitLine(states, k, estimates, k % estimates.Rows());
    // Reads the line just fitted, so the fit must come first.
    fits.ResidualVariance = RowVarianceAbout(states, k, fits.StateOnEstimate.MeanU) -
                            fits.StateOnEstimate.Slope * fits.StateOnEstimate.Covariance;
}
