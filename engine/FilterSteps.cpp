#include "engine/FilterSteps.h"

#include "engine/ModelVariables.h"
#include "engine/Statistics.h"

TPrior PriorOf(const TMatrix& states) { return {RowMean(states, 0), RowVariance(states, 0)}; }

void StartFromPrior(const TPrior& prior, double* s, double* q, int realizations) {
    for (int i = 0; i < realizations; ++i) {
        s[i] = prior.Mean;
        q[i] = prior.Variance;
    }
}

void CorrectionTerms(const TWorld& world, const double* x, const double* y, const double* s, const double* q,
                     double* c, double* d, int first, int last) {
    TModelVariables& cells = *world.Cells;
    for (int i = first; i < last; ++i) {
        cells.S = s[i];
        cells.Q = q[i];
        c[i] = x[i] - cells.S;
        const double innovation = y[i] - CallCompiled(world.H);
        const double gq = CallCompiled(world.G) * cells.Q;
        d[i] = innovation * (gq / CallCompiled(world.F));
    }
}

void FitStateOnEstimate(const TMatrix& states, const TMatrix& estimates, int k, TStepFits& fits) {
    fits.StateOnEstimate = FitLine(states, k, estimates, k);
    fits.ResidualVariance =
        RowVarianceAbout(states, k, fits.StateOnEstimate.MeanU) - fits.StateOnEstimate.Slope * fits.StateOnEstimate.Covariance;
}
