/*
 * Checks row means, variances and covariances first on small rows with known answers, then on
 * generated data where the fills over row ranges must equal the one-row functions exactly. Several
 * inputs are chosen so that another summation order, a wider accumulator or a one-pass formula
 * would give a visibly different number. The last tests cover non-finite differences and a row too
 * short for a variance.
 */
#include "engine/Statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/MathFunctions.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

namespace {

// The first row sets the column count, so the list must not be empty and no later row may be
// longer.
std::unique_ptr<TMatrix> MakeRows(std::initializer_list<std::vector<double>> rows) {
    auto m = std::make_unique<TMatrix>(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()), "");
    int r = 0;
    for (const auto& row : rows) {
        for (int c = 0; c < static_cast<int>(row.size()); ++c) m->SetElement(r, c, row[c]);
        ++r;
    }
    return m;
}

TEST(RowStatistics, SmallRows) {
    // The deviations in row 0 are -1.5, -0.5, 0.5 and 1.5, whose squares add up to 5. Row 1 is its
    // double, so the products add up to 10.
    const auto m = MakeRows({{1, 2, 3, 4}, {2, 4, 6, 8}});
    EXPECT_DOUBLE_EQ(RowMean(*m, 0), 2.5);
    EXPECT_DOUBLE_EQ(RowVariance(*m, 0), 5.0 / 3.0);  // divisor n - 1
    EXPECT_DOUBLE_EQ(RowCovariance(*m, 0, *m, 1), 10.0 / 3.0);
    EXPECT_DOUBLE_EQ(RowCovariance(*m, 1, *m, 0), 10.0 / 3.0);
}

TEST(RowStatistics, SumLeftToRightInADouble) {
    // Any other order or a wider accumulator gives another mean.
    const auto m = MakeRows({{1e16, 1.0, -1e16, 1.0}});
    // 1e16 + 1 rounds back to 1e16, subtracting 1e16 leaves 0, and the last 1 gives 1 / 4. An
    // exact sum would give 0.5.
    EXPECT_EQ(RowMean(*m, 0), 0.25);
}

TEST(RowStatistics, VarianceIsTwoPass) {
    // A one-pass sum of squares loses everything at this offset.
    const auto m = MakeRows({{1e9 + 1, 1e9 + 2, 1e9 + 3, 1e9 + 4}});
    // The squares are near 1e18, where neighbouring doubles lie 128 apart, so the true sum of
    // squared deviations, 5, would vanish.
    EXPECT_DOUBLE_EQ(RowVariance(*m, 0), 5.0 / 3.0);
}

TEST(RowStatistics, CovarianceTakesTheColumnCountOfTheFirstMatrix) {
    const auto a = MakeRows({{1, 2, 3, 4}});
    const auto b = MakeRows({{2, 4, 6, 8, 1000}});
    // Only the first four pairs count; the extra 1000 in b must not enter the sum.
    EXPECT_DOUBLE_EQ(RowCovariance(*a, 0, *b, 0), 10.0 / 3.0);
}

TEST(RowStatistics, FillEveryElementOfTheVector) {
    const auto m = MakeRows({{1, 2, 3, 4}, {0, 0, 0, 0}, {-1, 1, -1, 1}});
    TVector means(3, ""), variances(3, "");
    FillRowMeans(*m, means);
    FillRowVariances(*m, variances);
    EXPECT_DOUBLE_EQ(means.GetElement(0), 2.5);
    EXPECT_DOUBLE_EQ(means.GetElement(1), 0.0);
    EXPECT_DOUBLE_EQ(means.GetElement(2), 0.0);
    EXPECT_DOUBLE_EQ(variances.GetElement(0), 5.0 / 3.0);
    EXPECT_DOUBLE_EQ(variances.GetElement(1), 0.0);
    EXPECT_DOUBLE_EQ(variances.GetElement(2), 4.0 / 3.0);
}

// Rows whose sums depend on their order: a large offset, a spread of magnitudes.
std::unique_ptr<TMatrix> Scattered(int rows, int cols, double scale) {
    auto m = std::make_unique<TMatrix>(rows, cols, "");
    uint32_t state = 12345;
    for (int i = 0; i < rows * cols; ++i) {
        // Fixed start and wrapping arithmetic give the same sequence on every call, so matrices of
        // equal size differ only by scale.
        state = state * 134775813u + 1u;
        // The low bit of the state alternates, so values near 1e6 take turns with values near
        // -0.1, before scaling.
        m->Data()[i] = scale * (1e6 + (state >> 8) * 1e-3) * ((state & 1) ? 1 : -1e-7);
    }
    return m;
}

// The grouped fills over any range of rows are the one-row functions, bit for bit.
TEST(RowStatistics, FillsOverRowRangesAreTheOneRowFunctions) {
    for (int rows : {1, 2, 3, 4, 5, 7, 9})
        for (int cols : {2, 3, 1001}) {
            const auto a = Scattered(rows, cols, 1.0), b = Scattered(rows, cols, 0.37);
            // The explicit difference matrix is the reference for the statistics computed straight
            // from a and b; the pointer takes ownership of it.
            const std::unique_ptr<TMatrix> difference(MatrixSubtract(*a, *b, ""));
            // Shared by all the ranges, so a call that skipped a row or spoiled an earlier one
            // shows up in the comparison below.
            TVector means(rows, ""), variances(rows, ""), diffMeans(rows, ""), diffVariances(rows, ""),
                rowMeans(rows, ""), rowVariances(rows, "");
            for (int first = 0; first < rows; first += 3) {
                // The end is exclusive and the last range may be short: 7 rows give 0-3, 3-6 and
                // 6-7.
                const int last = std::min(first + 3, rows);
                FillRowStatistics(*a, first, last, means, variances);
                EXPECT_TRUE(FillDifferenceStatistics(*a, *b, first, last, diffMeans, diffVariances));
            }
            FillRowMeans(*a, rowMeans);
            FillRowVariances(*a, rowVariances);
            for (int row = 0; row < rows; ++row) {
                const std::string where =
                    std::to_string(rows) + "x" + std::to_string(cols) + ", row " + std::to_string(row);
                EXPECT_EQ(means.GetElement(row), RowMean(*a, row)) << where;
                EXPECT_EQ(rowMeans.GetElement(row), RowMean(*a, row)) << where;
                EXPECT_EQ(variances.GetElement(row), RowVariance(*a, row)) << where;
                EXPECT_EQ(rowVariances.GetElement(row), RowVariance(*a, row)) << where;
                EXPECT_EQ(diffMeans.GetElement(row), RowMean(*difference, row)) << where;
                EXPECT_EQ(diffVariances.GetElement(row), RowVariance(*difference, row)) << where;
            }
        }
}

TEST(RowStatistics, ADifferenceWithANonFiniteMeanIsReported) {
    const auto a = MakeRows({{1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}});
    const auto b = MakeRows({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, std::numeric_limits<double>::quiet_NaN()}});
    TVector means(5, ""), variances(5, "");
    // The NaN sits in row 4, outside the range 0 to 4, so only the second call meets it.
    EXPECT_TRUE(FillDifferenceStatistics(*a, *b, 0, 4, means, variances));
    EXPECT_FALSE(FillDifferenceStatistics(*a, *b, 0, 5, means, variances));
}

// With one column both the sum of squared deviations and the divisor n - 1 are 0, and 0 / 0 is an
// invalid operation.
TEST(RowStatistics, OneColumnVarianceIsTheInvalidOperationFault) {
    const auto m = MakeRows({{5.0}});
    TFloatingPointTraps traps;
    EXPECT_THROW(RowVariance(*m, 0), EInvalidOp);
    EXPECT_THROW(RowCovariance(*m, 0, *m, 0), EInvalidOp);
}

}  // namespace
