#pragma once
// Whole results compared byte for byte, and the empty results of a failed run.

#include <cstring>

#include "app/study/ModellingRun.h"

// The sizes are compared first, so memcmp reads the same number of bytes from both. Comparing
// bytes is stricter than ==: 0.0 and -0.0 differ, while NaNs with the same bits match.
inline bool SameMatrix(const TMatrix* a, const TMatrix* b) {
    return a && b && a->Rows() == b->Rows() && a->Cols() == b->Cols() &&
           std::memcmp(a->Data(), b->Data(), sizeof(double) * a->Rows() * a->Cols()) == 0;
}

// The rows of b are a's first rows, element for element.
inline bool SameLeadingRows(const TMatrix* a, const TMatrix* b) {
    return a && b && a->Rows() >= b->Rows() && a->Cols() == b->Cols() &&
           std::memcmp(a->Data(), b->Data(), sizeof(double) * b->Rows() * b->Cols()) == 0;
}

// Everything but the criteria plot's data, which gains a curve for each filter run beside the five.
inline bool SameFiveFilterResults(const TModellingResults& a, const TModellingResults& b) {
    bool same = SameMatrix(a.FStates, b.FStates) && SameMatrix(a.FMeasurements, b.FMeasurements) &&
                SameMatrix(a.FStateMean, b.FStateMean) && SameMatrix(a.FStateVariance, b.FStateVariance) &&
                SameMatrix(a.DispersionData, b.DispersionData);
    for (int f = 0; f < kFilterCount; ++f)
        same = same && SameMatrix(a.Filter(f).Estimates, b.Filter(f).Estimates) &&
               SameMatrix(a.Filter(f).MeanError, b.Filter(f).MeanError) &&
               SameMatrix(a.Filter(f).ErrorVariance, b.Filter(f).ErrorVariance);
    return same;
}

inline bool SameResults(const TModellingResults& a, const TModellingResults& b) {
    return SameFiveFilterResults(a, b) && SameMatrix(a.CriteriaData, b.CriteriaData);
}

// A single pointer still set gives false, so a half-filled result does not pass as empty.
inline bool Empty(const TModellingResults& r) {
    bool empty =
        !r.FStates && !r.FMeasurements && !r.FStateMean && !r.FStateVariance && !r.DispersionData && !r.CriteriaData;
    for (int f = 0; f < kFilterCount; ++f)
        empty = empty && !r.Filter(f).Estimates && !r.Filter(f).MeanError && !r.Filter(f).ErrorVariance;
    return empty;
}

inline bool SameFilterResult(const FilterResult& a, const FilterResult& b) {
    return SameMatrix(a.Estimates, b.Estimates) && SameMatrix(a.MeanError, b.MeanError) &&
           SameMatrix(a.ErrorVariance, b.ErrorVariance);
}
