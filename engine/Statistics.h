#pragma once
// Sample statistics across the realizations of one time step, that is along one
// row of a matrix. Sums run over the columns in increasing order in a double
// that starts at 0; means divide by the column count n, variances and
// covariances by n - 1. No row index is checked.

#include "core/Matrix.h"

double RowMean(const TMatrix& m, int row);
// Two passes: the mean first, then the squared deviations.
double RowVariance(const TMatrix& m, int row);
// The second pass alone, for a caller that has the row's mean already.
double RowVarianceAbout(const TMatrix& m, int row, double mean);
// The column count comes from a; b has at least as many columns.
double RowCovariance(const TMatrix& a, int rowA, const TMatrix& b, int rowB);

// vec(i) := RowMean(m, i) for every element of vec.
void FillRowMeans(const TMatrix& m, TVector& vec);
// vec(i) := RowVariance(m, i) for every element of vec.
void FillRowVariances(const TMatrix& m, TVector& vec);

// The parts of a parallel run, rows [first, last) only, writing elements
// without marking the vectors modified (the caller does, once):
// means(i) := RowMean(m, i), variances(i) := RowVariance(m, i).
void FillRowStatistics(const TMatrix& m, int first, int last, TVector& means, TVector& variances);
// The same for the difference a - b element by element, without forming it;
// false when a mean is not finite (a difference may then be, which the caller
// must report as the subtraction would). b may be a window of a's latest rows,
// fewer than a's: row i of a meets row i mod b.Rows() of b.
bool FillDifferenceStatistics(const TMatrix& a, const TMatrix& b, int first, int last, TVector& means,
                              TVector& variances);
