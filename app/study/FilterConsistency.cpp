/*
 * Judges estimates against the true states with a variance taken from the filter itself or from
 * its fits. Both entry points walk the filter table: a filter with its own variance is rerun from
 * recorded fits just to trace P, and on validation data a filter with a fitted line gets that line
 * and its residual variance instead. Each path ends in ComputeConsistency, and the optimal bound
 * is added last from its stored matrices.
 */
#include "app/study/FilterConsistency.h"

#include "app/study/OptimalBound.h"
#include "app/study/ValidationResults.h"
#include "engine/FilterFits.h"

namespace {

// P traced by replaying fits on the sample's realizations.
TConsistency TracedConsistency(TColumnWork& work, int index, const TMatrix& states, const TMatrix& measurements,
                               const TMatrix& filterEstimates, const TFilterFits& fits) {
    // The replay's own estimates land in a scratch matrix and are dropped; filterEstimates is what
    // gets compared. The fits must therefore be the ones behind filterEstimates, or P would
    // describe a different estimate.
    const int n = states.Rows(), r = states.Cols();
    TMatrix estimates(n, r, std::string(), TMatrixFill::flWrittenBeforeRead);
    TMatrix variance(n, r, std::string(), TMatrixFill::flWrittenBeforeRead);
    TFilterTrace trace;
    trace.Variance = &variance;
    FilterTable()[index].Run(work, states, measurements, estimates, TFitLog::Replaying(fits, &trace));
    return ComputeConsistency(states, filterEstimates, variance);
}

// The training line of the state on the estimate, z = γ·estimate + δ, with
// its residual variance as P, step by step.
TConsistency FittedLineConsistency(const TMatrix& states, const TMatrix& filterEstimates, const TFilterFits& fits) {
    const int n = states.Rows(), r = states.Cols();
    TMatrix line(n, r, std::string(), TMatrixFill::flWrittenBeforeRead);
    TMatrix variance(n, r, std::string(), TMatrixFill::flWrittenBeforeRead);
    for (int k = 0; k < n; ++k) {
        const TStepFits& step = fits.Steps[k];
        // Rows are steps and columns realizations, stored contiguously; the cast makes the offset
        // a size_t product, so k * r cannot overflow int.
        const double* estimate = filterEstimates.Data() + static_cast<std::size_t>(k) * r;
        double* z = line.Data() + static_cast<std::size_t>(k) * r;
        double* p = variance.Data() + static_cast<std::size_t>(k) * r;
        for (int i = 0; i < r; ++i) {
            // With slope 0.9, offset 0.2 and estimate 2, z is 2.0. The variance is the same for
            // all realizations of a step.
            z[i] = step.StateOnEstimate.Slope * estimate[i] + step.StateOnEstimate.Offset;
            p[i] = step.ResidualVariance;
        }
    }
    return ComputeConsistency(states, line, variance);
}

void AddOptimal(const TOptimalBound* bound, const TMatrix& states, TFilterConsistency& consistency) {
    // A null or unavailable bound leaves Optimal empty; the test must precede the dereferences.
    if (bound && bound->Available())
        consistency.Optimal = ComputeConsistency(states, *bound->Result.Estimates, *bound->OwnVariances);
}

}  // namespace

TFilterConsistency ComputeFilterConsistency(TColumnWork& work, const TModellingResults& results) {
    const TMatrix& states = *results.FStates;
    const TMatrix& measurements = *results.FMeasurements;
    const TTrainedFits& fits = results.Trained->Fits;
    TFilterConsistency consistency;
    // Filters without an own variance keep an empty optional here, even those with a fitted line.
    for (int index = 0; index < kFilterCount; ++index)
        if (FilterTable()[index].OwnVariance)
            consistency.Filters[index] =
                TracedConsistency(work, index, states, measurements, *results.Filter(index).Estimates, fits[index]);
    AddOptimal(results.Optimal.get(), states, consistency);
    return consistency;
}

TFilterConsistency ComputeValidationConsistency(TColumnWork& work, const TValidationResults& validation,
                                                const TTrainedFits& fits) {
    const TMatrix& states = *validation.States;
    TFilterConsistency consistency;
    for (int index = 0; index < kFilterCount; ++index) {
        const TFilterFacts& facts = FilterTable()[index];
        const TMatrix& estimates = *validation.Filters[index].Estimates;
        // OwnVariance takes precedence over the fitted line. The fits come from training while the
        // measurements are the validation ones, so nothing is fitted anew.
        if (facts.OwnVariance)
            consistency.Filters[index] =
                TracedConsistency(work, index, states, *validation.Measurements, estimates, fits[index]);
        else if (facts.FittedLineVariance)
            consistency.Filters[index] = FittedLineConsistency(states, estimates, fits[index]);
    }
    AddOptimal(validation.Optimal.get(), states, consistency);
    return consistency;
}
