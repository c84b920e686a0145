#include "engine/FilterResult.h"

#include <algorithm>
#include <memory>

#include "core/MathFunctions.h"
#include "engine/Statistics.h"

void CreateFilterResult(FilterResult& result, int steps, int realizations, TMatrixFill estimatesFill, int window) {
    // Built aside and stored together: a failed allocation leaves the record empty.
    const int rows = window > 0 ? std::min(window, steps) : steps;
    auto estimates = std::make_unique<TMatrix>(rows, realizations, std::string(), estimatesFill);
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
    work.ForChunks(states.Rows(), kRowChunk,
                   [&](const TWorld&, int first, int last) { FillErrorStatistics(result, states, first, last); });
    result.MeanError->Modified = true;
    result.ErrorVariance->Modified = true;
}

void FillErrorStatistics(FilterResult& result, const TMatrix& states, int first, int last) {
    // The error is the true state minus the estimate, taken element by element
    // inside the sums. Where a mean is not finite, a difference may be: the
    // subtraction then reports what it meets first.
    const TMatrix& estimates = *result.Estimates;
    if (FillDifferenceStatistics(states, estimates, first, last, *result.MeanError, *result.ErrorVariance)) return;
    if (estimates.Rows() == states.Rows()) {
        std::unique_ptr<TMatrix>(MatrixSubtract(states, estimates, std::string()));
        return;
    }
    // A window holds these rows alone; every row before them had a finite mean.
    const int r = states.Cols();
    TMatrix x(last - first, r, std::string()), e(last - first, r, std::string());
    for (int row = first; row < last; ++row) {
        std::copy_n(states.Data() + static_cast<std::size_t>(row) * r, r, x.Data() + (row - first) * r);
        std::copy_n(estimates.Data() + static_cast<std::size_t>(row % estimates.Rows()) * r, r,
                    e.Data() + (row - first) * r);
    }
    std::unique_ptr<TMatrix>(MatrixSubtract(x, e, std::string()));
}

double Criterion(const FilterResult& result, int k) {
    const double mean = result.MeanError->GetElement(k);
    return mean * mean + result.ErrorVariance->GetElement(k);
}
