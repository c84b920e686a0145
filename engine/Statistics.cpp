#include "engine/Statistics.h"

namespace {

const double* RowOf(const TMatrix& m, int row) { return m.Data() + static_cast<std::size_t>(row) * m.Cols(); }

// Rows are summed in groups so that the sums of several rows advance side by
// side: each sum still runs over its columns in increasing order, so the
// results are those of the one-row functions, bit for bit.
constexpr int kGroup = 4;

void GroupMeans(const double* const* rows, int count, int n, double* means) {
    double sums[kGroup] = {};
    for (int j = 0; j < n; ++j)
        for (int g = 0; g < count; ++g) sums[g] += rows[g][j];
    for (int g = 0; g < count; ++g) means[g] = sums[g] / n;
}

void GroupVariances(const double* const* rows, int count, int n, const double* means, double* variances) {
    double sums[kGroup] = {};
    for (int j = 0; j < n; ++j)
        for (int g = 0; g < count; ++g) {
            const double d = rows[g][j] - means[g];
            sums[g] += d * d;
        }
    for (int g = 0; g < count; ++g) variances[g] = sums[g] / (n - 1);
}

template <class Fill>
void ForRowGroups(const TMatrix& m, TVector& vec, Fill fill) {
    const double* rows[kGroup];
    double values[kGroup];
    for (int first = 0; first < vec.Rows(); first += kGroup) {
        const int count = vec.Rows() - first < kGroup ? vec.Rows() - first : kGroup;
        for (int g = 0; g < count; ++g) rows[g] = RowOf(m, first + g);
        fill(rows, count, values);
        for (int g = 0; g < count; ++g) vec.SetElement(first + g, values[g]);
    }
}

}  // namespace

double RowMean(const TMatrix& m, int row) {
    const int n = m.Cols();
    const double* x = RowOf(m, row);
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += x[j];
    return sum / n;
}

double RowVariance(const TMatrix& m, int row) { return RowVarianceAbout(m, row, RowMean(m, row)); }

double RowVarianceAbout(const TMatrix& m, int row, double mean) {
    const int n = m.Cols();
    const double* x = RowOf(m, row);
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
    const double* x = RowOf(a, rowA);
    const double* y = RowOf(b, rowB);
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += (x[j] - meanA) * (y[j] - meanB);
    return sum / (n - 1);
}

void FillRowMeans(const TMatrix& m, TVector& vec) {
    const int n = m.Cols();
    ForRowGroups(m, vec, [n](const double* const* rows, int count, double* values) {
        GroupMeans(rows, count, n, values);
    });
}

void FillRowVariances(const TMatrix& m, TVector& vec) {
    const int n = m.Cols();
    ForRowGroups(m, vec, [n](const double* const* rows, int count, double* values) {
        double means[kGroup];
        GroupMeans(rows, count, n, means);
        GroupVariances(rows, count, n, means, values);
    });
}
