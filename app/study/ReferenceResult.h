#pragma once
// What a reference filter gives on a sample of realizations: its estimates
// with their error statistics and the variance it believes its estimate has,
// or the message why it is not available. Nothing else of the run depends on it.

#include <memory>
#include <string>

#include "core/Matrix.h"
#include "engine/Consistency.h"
#include "engine/FilterResult.h"

struct TReferenceResult {
    std::string Unavailable;               // the message (CP1251) when not available; empty otherwise
    FilterResult Result{};                 // when available
    std::unique_ptr<TMatrix> OwnVariance;  // N x R: the filter's own variance of each estimate
    TConsistency Consistency;              // per step: the mean own variance and ANEES

    TReferenceResult() = default;
    TReferenceResult(TReferenceResult&& other) noexcept;
    TReferenceResult& operator=(TReferenceResult&& other) noexcept;
    ~TReferenceResult();
    bool Available() const { return Unavailable.empty(); }
};
