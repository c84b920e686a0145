#include "engine/FilterResult.h"

#include <memory>

#include "core/MathFunctions.h"
#include "engine/Statistics.h"

void CreateFilterResult(FilterResult& result, int steps, int realizations) {
    // Built aside and stored together: a failed allocation leaves the record empty.
    auto estimates = std::make_unique<TMatrix>(steps, realizations, std::string());
    auto meanError = std::make_unique<TVector>(steps, std::string());
    auto errorVariance = std::make_unique<TVector>(steps, std::string());
    result.Estimates = estimates.release();
    result.MeanError = meanError.release();
    result.ErrorVariance = errorVariance.release();
}

void ReleaseFilterResult(FilterResult& result) {
    ReleaseObject(result.MeanError);
    ReleaseObject(result.ErrorVariance);
    ReleaseObject(result.Estimates);
}

void ComputeErrorStatistics(FilterResult& result, const TMatrix& states) {
    // The error is the true state minus the estimate.
    const std::unique_ptr<TMatrix> error(MatrixSubtract(states, *result.Estimates, std::string()));
    FillRowMeans(*error, *result.MeanError);
    FillRowVariances(*error, *result.ErrorVariance);
}
