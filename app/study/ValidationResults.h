#pragma once
// The results of the validation sample: R2 realizations simulated after the
// training ones, on which every filter runs with everything it fitted on the
// training realizations frozen. Built whole or not at all.

#include <array>
#include <memory>

#include "app/study/FilterConsistency.h"
#include "app/study/ModellingRun.h"
#include "app/study/OptimalBound.h"
#include "app/study/ReferenceRun.h"
#include "core/Matrix.h"
#include "engine/FilterResult.h"

struct TValidationResults {
    // clang-format off
    int Iterations = 0;                    // R2
    std::unique_ptr<TMatrix> States;       // N x R2
    std::unique_ptr<TMatrix> Measurements; // N x R2
    std::unique_ptr<TVector> StateMean;    // M[x](k) of the validation sample
    std::unique_ptr<TVector> StateVariance;
    std::array<FilterResult, kFilterCount> Filters{};  // AOF ... MFOS on the validation sample
    std::unique_ptr<TOptimalBound> Optimal;  // the bound on the sample, when the study asked for it
    std::unique_ptr<TMatrix> CriteriaData;   // as the run's (CriteriaCurves of the sample's bound and references);
                                             // named "Критерии I[e] на проверочной выборке"
    std::unique_ptr<TReferenceFilters> References;    // with the references asked for
    std::unique_ptr<TFilterConsistency> Consistency;  // with the references or the own variance asked for
    // clang-format on

    TValidationResults() = default;
    TValidationResults(const TValidationResults&) = delete;
    TValidationResults& operator=(const TValidationResults&) = delete;
    ~TValidationResults();
};
