#pragma once
// The data of a criteria plot, for the run and for its validation sample alike.

#include <array>
#include <memory>
#include <string>

#include "app/study/ModellingRun.h"

// Row 0 the steps k, then I[e](k) of the five filters in the rows of their
// curves, and of the bound after them when there is one and it is available.
std::unique_ptr<TMatrix> MakeCriteriaData(const std::string& title,
                                          const std::array<const FilterResult*, kFilterCount>& filters,
                                          const TOptimalBound* bound);
// The row of filter index (0..4), or of the bound for kFilterCount.
int CriteriaRow(int index);
