#include "engine/LineFit.h"

TLineFit FitLine(const TMatrix& u, int rowU, const TMatrix& v, int rowV, bool withDependentVariance) {
    const int n = u.Cols();
    const double* x = u.Data() + static_cast<std::size_t>(rowU) * u.Cols();
    const double* y = v.Data() + static_cast<std::size_t>(rowV) * v.Cols();
    const int nv = v.Cols();

    double sumX = 0.0, sumY = 0.0;
    for (int j = 0; j < n; ++j) {
        sumX += x[j];
        sumY += y[j];
    }
    // RowMean(v) runs over v's own columns.
    for (int j = n; j < nv; ++j) sumY += y[j];
    const double meanX = sumX / n, meanY = sumY / nv;

    double products = 0.0, squaresY = 0.0, squaresX = 0.0;
    if (withDependentVariance) {
        for (int j = 0; j < n; ++j) {
            const double dx = x[j] - meanX, dy = y[j] - meanY;
            products += dx * dy;
            squaresY += dy * dy;
            squaresX += dx * dx;
        }
    } else {
        for (int j = 0; j < n; ++j) {
            const double dy = y[j] - meanY;
            products += (x[j] - meanX) * dy;
            squaresY += dy * dy;
        }
    }
    for (int j = n; j < nv; ++j) {
        const double dy = y[j] - meanY;
        squaresY += dy * dy;
    }

    TLineFit fit;
    fit.Covariance = products / (n - 1);
    const double variance = squaresY / (nv - 1);
    fit.Slope = fit.Covariance / variance;
    fit.Offset = meanX - fit.Slope * meanY;
    fit.DependentVariance = withDependentVariance ? squaresX / (n - 1) : 0.0;
    return fit;
}
