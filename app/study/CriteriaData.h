#pragma once
// The data of a criteria plot, for the run and for its validation sample alike.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/study/ModellingRun.h"

struct TReferenceFilters;

// The curves of criteria data in row order, as kinds of result: 0..4 the five
// filters, kFilterCount the bound when there is one and it is available, then
// kFilterCount + 1 + j for each available reference filter j.
std::vector<int> CriteriaCurves(const TOptimalBound* bound, const TReferenceFilters* references);
// The plot's colour slot of a curve of that list.
int CriteriaCurveSlot(int curve);

// Row 0 the steps k, then I[e](k) of the curves of CriteriaCurves, one row each.
std::unique_ptr<TMatrix> MakeCriteriaData(const std::string& title,
                                          const std::array<const FilterResult*, kFilterCount>& filters,
                                          const TOptimalBound* bound, const TReferenceFilters* references);
// The row of filter index (0..4), or of the bound for kFilterCount.
int CriteriaRow(int index);
