#pragma once
// What the five filters believe of their own accuracy on a sample of
// realizations: for each filter that gives its estimate a variance of its own
// (FilterTable()[i].OwnVariance: the AOF's P, and the MAOF's P, which is the
// AOF formula and not the variance of its refitted estimate), the mean of P
// per step and ANEES. P is traced by replaying what the filter fitted, which
// gives its very estimates again. On the validation sample the FOS and MFOS
// have one too (FittedLineVariance): the training line γ·estimate + δ of the
// state, with its residual variance as P. The DUOF has none. The optimal
// bound, when the sample has it, carries its posterior variance as its own.

#include <array>
#include <optional>

#include "app/study/ModellingRun.h"
#include "engine/ColumnWork.h"
#include "engine/Consistency.h"

struct TValidationResults;

struct TFilterConsistency {
    std::array<std::optional<TConsistency>, kFilterCount> Filters;  // none where the filter has no own variance
    std::optional<TConsistency> Optimal;                            // when the bound is available
};

// On complete results' realizations, with work's worlds (the study's formulas), from the fits the run recorded.
TFilterConsistency ComputeFilterConsistency(TColumnWork& work, const TModellingResults& results);

// On the validation sample, with what the filters fitted on the training realizations.
TFilterConsistency ComputeValidationConsistency(TColumnWork& work, const TValidationResults& validation,
                                                const TTrainedFits& fits);
