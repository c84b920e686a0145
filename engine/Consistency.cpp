/*
 * Walks the steps one by one and gathers two means over the realizations in a single pass, scaling
 * each term before it is added. One unusable term turns the step's ANEES into NaN but leaves its
 * mean variance.
 */
#include "engine/Consistency.h"

#include <algorithm>
#include <cmath>
#include <limits>

TConsistency ComputeConsistency(const TMatrix& states, const TMatrix& estimates, const TMatrix& ownVariance) {
    const int n = states.Rows(), r = states.Cols();
    TConsistency consistency{std::vector<double>(n), std::vector<double>(n)};
    for (int k = 0; k < n; ++k) {
        // Each term is at most DBL_MAX / R, so neither sum can overflow.
        const double largest = std::numeric_limits<double>::max() / r;
        double variances = 0.0, normalized = 0.0;
        bool defined = true;
        for (int i = 0; i < r; ++i) {
            const double p = ownVariance.GetElement(k, i);
            const double e = states.GetElement(k, i) - estimates.GetElement(k, i);
            variances += std::clamp(p, -largest, largest) / r;
            const double square = e * e;
            // The negated test also catches a NaN variance. Below 1 the limit is multiplied by p,
            // since dividing by a tiny p could itself overflow; from 1 upward the division is
            // harmless.
            if (!(p > 0.0) || (p < 1.0 && square > p * largest) || square / std::max(p, 1.0) > largest) defined = false;
            if (defined) normalized += square / p / r;
        }
        consistency.OwnVariance[k] = variances;
        consistency.Anees[k] = defined ? normalized : std::numeric_limits<double>::quiet_NaN();
    }
    return consistency;
}

// For R = 200 this is 1.96 * sqrt(0.01) = 0.196.
double ConsistencyBand(int realizations) { return 1.96 * std::sqrt(2.0 / realizations); }
