#include "engine/Statistics.h"

double RowMean(const TMatrix& m, int row) {
    const int n = m.Cols();
    const double* x = m.Data() + static_cast<std::size_t>(row) * n;
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += x[j];
    return sum / n;
}

double RowVariance(const TMatrix& m, int row) {
    const double mean = RowMean(m, row);
    const int n = m.Cols();
    const double* x = m.Data() + static_cast<std::size_t>(row) * n;
    double sum = 0.0;
    for (int j = 0; j < n; ++j) {
        const double d = x[j] - mean;
        sum += d * d;
    }
    return sum / (n - 1);
}

double RowCovariance(const TMatrix& a, int rowA, const TMatrix& b, int rowB) {
    const double meanA = RowMean(a, rowA);
    const double meanB = RowMean(b, rowB);
    const int n = a.Cols();
    const double* x = a.Data() + static_cast<std::size_t>(rowA) * n;
    const double* y = b.Data() + static_cast<std::size_t>(rowB) * b.Cols();
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += (x[j] - meanA) * (y[j] - meanB);
    return sum / (n - 1);
}

void FillRowMeans(const TMatrix& m, TVector& vec) {
    for (int i = 0; i < vec.Rows(); ++i) vec.SetElement(i, RowMean(m, i));
}

void FillRowVariances(const TMatrix& m, TVector& vec) {
    for (int i = 0; i < vec.Rows(); ++i) vec.SetElement(i, RowVariance(m, i));
}
