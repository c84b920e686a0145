#pragma once
// Whether a filter's own variance tells the truth, per step k: the mean over
// the realizations of its own variance P(k, i), and ANEES(k), the mean over the
// realizations of e(k, i)^2 / P(k, i) with e = x - estimate. A consistent
// Gaussian filter has ANEES within 1 ± ConsistencyBand(R) in 95 of 100 steps.
// A step where some P is not positive, or some e^2 / P beyond DBL_MAX / R, has
// no ANEES (NaN). Sums of the terms over R run over the realizations in
// increasing order and never fault.

#include <vector>

#include "core/Matrix.h"

struct TConsistency {
    std::vector<double> OwnVariance;  // N
    std::vector<double> Anees;        // N
};

// states, estimates and ownVariance are N x R.
TConsistency ComputeConsistency(const TMatrix& states, const TMatrix& estimates, const TMatrix& ownVariance);

// 1.96·sqrt(2 / R): the half width of the band about 1.
double ConsistencyBand(int realizations);
