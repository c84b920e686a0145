/*
 * Fits a straight line through paired elements of two matrix rows in two passes, means first and
 * then the sums of deviations about them.
 */
#include "engine/LineFit.h"

// Needs at least two columns in u, and no fewer in v, because the paired loops index both rows up
// to n.
TLineFit FitLine(const TMatrix& u, int rowU, const TMatrix& v, int rowV) {
    const int n = u.Cols();
    const int nv = v.Cols();
    const double* x = u.Data() + static_cast<std::size_t>(rowU) * n;
    const double* y = v.Data() + static_cast<std::size_t>(rowV) * nv;

    double sumX = 0.0, sumY = 0.0;
    for (int j = 0; j < n; ++j) {
        sumX += x[j];
        sumY += y[j];
    }
    // The statistics of v run over v's own columns.
    for (int j = n; j < nv; ++j) sumY += y[j];
    const double meanX = sumX / n, meanY = sumY / nv;

    double products = 0.0, squaresY = 0.0;
    for (int j = 0; j < n; ++j) {
        const double dy = y[j] - meanY;
        products += (x[j] - meanX) * dy;
        squaresY += dy * dy;
    }
    for (int j = n; j < nv; ++j) {
        const double dy = y[j] - meanY;
        squaresY += dy * dy;
    }

    TLineFit fit;
    fit.Covariance = products / (n - 1);
    const double variance = squaresY / (nv - 1);
    // For u = 1, 2, 3 and v = 2, 4, 6 the covariance is 2 and the variance 4, giving slope 0.5 and
    // offset 0.
    fit.Slope = fit.Covariance / variance;
    fit.Offset = meanX - fit.Slope * meanY;
    fit.MeanU = meanX;
    return fit;
}
