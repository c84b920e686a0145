#include "engine/FilterResult.h"

#include <memory>

#include "core/MathFunctions.h"
#include "engine/Statistics.h"

void CreateFilterResult(FilterResult& result, int steps, int realizations, TMatrixFill estimatesFill) {
    // Built aside and stored together: a failed allocation leaves the record empty.
    auto estimates = std::make_unique<TMatrix>(steps, realizations, std::string(), estimatesFill);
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
    TSerialWork work(TWorld{});
    ComputeErrorStatistics(work, result, states);
}

void ComputeErrorStatistics(TColumnWork& work, FilterResult& result, const TMatrix& states) {
    // The error is the true state minus the estimate, taken element by element
    // inside the sums. Where a mean is not finite, a difference may be: the
    // subtraction of the whole matrices then reports what it meets first.
    const TMatrix& estimates = *result.Estimates;
    work.ForChunks(states.Rows(), kRowChunk, [&](const TWorld&, int first, int last) {
        if (!FillDifferenceStatistics(states, estimates, first, last, *result.MeanError, *result.ErrorVariance))
            std::unique_ptr<TMatrix>(MatrixSubtract(states, estimates, std::string()));
    });
    result.MeanError->Modified = true;
    result.ErrorVariance->Modified = true;
}

double Criterion(const FilterResult& result, int k) {
    const double mean = result.MeanError->GetElement(k);
    return mean * mean + result.ErrorVariance->GetElement(k);
}
