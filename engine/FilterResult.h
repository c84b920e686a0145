#pragma once
// One filter's output: its estimates of every state and the statistics of its
// error e = x - estimate per time step. A record whose references are all empty
// means "no result"; the record frees nothing by itself.

#include "core/Matrix.h"
#include "engine/ColumnWork.h"

struct FilterResult {
    TVector* MeanError;      // M[e](k), N elements
    TVector* ErrorVariance;  // D[e](k), N elements
    TMatrix* Estimates;      // N x R: the estimate of x(k) in realization i at (k, i)
};

// Creates Estimates (N x R, zeros unless a filter is to write every element
// anyway; with window, only that many rows for the latest steps, at most N),
// then MeanError and ErrorVariance (N each), all with empty names. The record
// must be empty beforehand.
void CreateFilterResult(FilterResult& result, int steps, int realizations,
                        TMatrixFill estimatesFill = TMatrixFill::flZero, int window = 0);

// Frees MeanError, ErrorVariance and Estimates in this order, those present, and
// empties the record. Harmless on an empty record.
void ReleaseFilterResult(FilterResult& result);

// Fills MeanError and ErrorVariance from the filled Estimates and the states:
// the row statistics of states - Estimates, with the faults of that
// subtraction (a non-finite difference anywhere comes first). The form with a
// TColumnWork spreads the rows over its threads; the same doubles.
void ComputeErrorStatistics(FilterResult& result, const TMatrix& states);
void ComputeErrorStatistics(TColumnWork& work, FilterResult& result, const TMatrix& states);
// Rows [first, last) of them alone, the vectors not marked modified. Estimates
// may be a window of the latest steps (step k in row k mod its rows) holding them.
void FillErrorStatistics(FilterResult& result, const TMatrix& states, int first, int last);

// The criterion I[e](k) = M[e](k)^2 + D[e](k) of a filled record.
double Criterion(const FilterResult& result, int k);
