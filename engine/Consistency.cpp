#include "engine/Consistency.h"

#include <cmath>
#include <limits>

TConsistency ComputeConsistency(const TMatrix& states, const TMatrix& estimates, const TMatrix& ownVariance) {
    const int n = states.Rows(), r = states.Cols();
    TConsistency consistency{std::vector<double>(n), std::vector<double>(n)};
    for (int k = 0; k < n; ++k) {
        double variances = 0.0, normalized = 0.0;
        bool defined = true;
        for (int i = 0; i < r; ++i) {
            const double p = ownVariance.GetElement(k, i);
            const double e = states.GetElement(k, i) - estimates.GetElement(k, i);
            variances += p;
            if (!(p > 0.0)) defined = false;
            if (defined) normalized += e * e / p;
        }
        consistency.OwnVariance[k] = variances / r;
        consistency.Anees[k] = defined ? normalized / r : std::numeric_limits<double>::quiet_NaN();
    }
    return consistency;
}

double ConsistencyBand(int realizations) { return 1.96 * std::sqrt(2.0 / realizations); }
