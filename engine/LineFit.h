#pragma once
// The one fit of the modified filters: the least-squares line of a dependent
// row u on a regressor row v across the realizations of one step.

#include "core/Matrix.h"

struct TLineFit {
    double Covariance;  // RowCovariance(u, v)
    double Slope;       // Covariance / RowVariance(v)
    double Offset;      // RowMean(u) - Slope * RowMean(v)
    double MeanU;       // RowMean(u)
};

// The values are those of the row statistics, bit for bit; the sums that need
// the same pass run side by side. A zero variance of v faults: division by
// zero, or invalid operation when the covariance is zero too.
TLineFit FitLine(const TMatrix& u, int rowU, const TMatrix& v, int rowV);
