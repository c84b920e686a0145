#include "engine/Statistics.h"

#include <cmath>
#include <array>
#include <type_traits>

namespace {

const double* RowOf(const TMatrix& m, int row) { return m.Data() + static_cast<std::size_t>(row) * m.Cols(); }

// Rows are summed in groups so that the sums of several rows advance side by
// side: each sum still runs over its columns in increasing order, so the
// results are those of the one-row functions, bit for bit. value(g, j) is
// element j of the group's row g.
constexpr int kGroup = 4;

// The group's size is a constant inside the loops, so that they unroll.
template <int Count, class Value>
void GroupMeansOf(int n, Value value, double* means) {
    double sums[Count] = {};
    for (int j = 0; j < n; ++j)
        for (int g = 0; g < Count; ++g) sums[g] += value(g, j);
    for (int g = 0; g < Count; ++g) means[g] = sums[g] / n;
}

template <int Count, class Value>
void GroupVariancesOf(int n, Value value, const double* means, double* variances) {
    double sums[Count] = {};
    for (int j = 0; j < n; ++j)
        for (int g = 0; g < Count; ++g) {
            const double d = value(g, j) - means[g];
            sums[g] += d * d;
        }
    for (int g = 0; g < Count; ++g) variances[g] = sums[g] / (n - 1);
}

// f(std::integral_constant<int, count>) for a count of 1 .. kGroup.
template <class F>
void WithCount(int count, F f) {
    switch (count) {
        case 1: f(std::integral_constant<int, 1>{}); break;
        case 2: f(std::integral_constant<int, 2>{}); break;
        case 3: f(std::integral_constant<int, 3>{}); break;
        default: f(std::integral_constant<int, kGroup>{}); break;
    }
}

template <class Value>
void GroupMeans(int count, int n, Value value, double* means) {
    WithCount(count, [&](auto c) { GroupMeansOf<decltype(c)::value>(n, value, means); });
}

template <class Value>
void GroupVariances(int count, int n, Value value, const double* means, double* variances) {
    WithCount(count, [&](auto c) { GroupVariancesOf<decltype(c)::value>(n, value, means, variances); });
}

void Store(TVector* vec, int first, int count, const double* values) {
    if (!vec) return;
    for (int g = 0; g < count; ++g) vec->Data()[first + g] = values[g];
}

// Rows [first, last) in groups: their means and variances into the vectors
// given (either may be null). valuesOf(row, count) gives value(g, j), element
// j of row row + g, for the groups' rows row .. row + count - 1.
template <class Values>
void FillGroupStatistics(int n, int first, int last, Values valuesOf, TVector* means, TVector* variances) {
    for (int row = first; row < last; row += kGroup) {
        const int count = last - row < kGroup ? last - row : kGroup;
        const auto value = valuesOf(row, count);
        double mean[kGroup], variance[kGroup];
        GroupMeans(count, n, value, mean);
        Store(means, row, count, mean);
        if (!variances) continue;
        GroupVariances(count, n, value, mean, variance);
        Store(variances, row, count, variance);
    }
}

using TGroupRows = std::array<const double*, kGroup>;

TGroupRows GroupRows(const TMatrix& m, int row, int count) {
    TGroupRows x{};
    for (int g = 0; g < count; ++g) x[g] = RowOf(m, row + g);
    return x;
}

// The elements of a matrix.
auto ElementsOf(const TMatrix& m) {
    return [&m](int row, int count) { return [x = GroupRows(m, row, count)](int g, int j) { return x[g][j]; }; };
}

// Rows row .. row + count - 1 of a's steps in a window of the latest ones.
TGroupRows WindowRows(const TMatrix& window, int row, int count) {
    TGroupRows x{};
    for (int g = 0; g < count; ++g) x[g] = RowOf(window, (row + g) % window.Rows());
    return x;
}

// The differences a - b element by element, each formed where it is used.
auto DifferencesOf(const TMatrix& a, const TMatrix& b) {
    return [&a, &b](int row, int count) {
        return
            [x = GroupRows(a, row, count), y = WindowRows(b, row, count)](int g, int j) { return x[g][j] - y[g][j]; };
    };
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
    FillGroupStatistics(m.Cols(), 0, vec.Rows(), ElementsOf(m), &vec, nullptr);
    vec.Modified = true;
}

void FillRowVariances(const TMatrix& m, TVector& vec) {
    FillGroupStatistics(m.Cols(), 0, vec.Rows(), ElementsOf(m), nullptr, &vec);
    vec.Modified = true;
}

void FillRowStatistics(const TMatrix& m, int first, int last, TVector& means, TVector& variances) {
    FillGroupStatistics(m.Cols(), first, last, ElementsOf(m), &means, &variances);
}

bool FillDifferenceStatistics(const TMatrix& a, const TMatrix& b, int first, int last, TVector& means,
                              TVector& variances) {
    FillGroupStatistics(a.Cols(), first, last, DifferencesOf(a, b), &means, &variances);
    for (int row = first; row < last; ++row)
        if (!std::isfinite(means.Data()[row])) return false;
    return true;
}
