#include "engine/LineFit.h"

#include "engine/Statistics.h"

TLineFit FitLine(const TMatrix& u, int rowU, const TMatrix& v, int rowV) {
    TLineFit fit;
    fit.Covariance = RowCovariance(u, rowU, v, rowV);
    const double variance = RowVariance(v, rowV);
    fit.Slope = fit.Covariance / variance;
    const double meanU = RowMean(u, rowU);
    fit.Offset = meanU - fit.Slope * RowMean(v, rowV);
    return fit;
}
