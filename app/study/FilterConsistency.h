#pragma once
// What the five filters believe of their own accuracy on the run's
// realizations: for each filter that gives its estimate a variance of its own
// (FilterTable()[i].OwnVariance: the AOF's P, and the MAOF's P, which is the
// AOF formula and not the variance of its refitted estimate), the mean of P
// per step and ANEES. P is traced by replaying what the filter fitted, which
// gives its very estimates again; the others have none. The optimal bound,
// when the run computed it, carries its posterior variance as its own.

#include <array>
#include <optional>

#include "app/study/ModellingRun.h"
#include "engine/ColumnWork.h"
#include "engine/Consistency.h"

struct TFilterConsistency {
    std::array<std::optional<TConsistency>, kFilterCount> Filters;  // none where the filter has no own variance
    std::optional<TConsistency> Optimal;                            // when the bound is available
};

// On complete results' realizations, with work's worlds (the study's formulas).
TFilterConsistency ComputeFilterConsistency(TColumnWork& work, const TModellingResults& results);
