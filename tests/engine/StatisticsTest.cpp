#include "engine/Statistics.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

namespace {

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
    const auto m = MakeRows({{1, 2, 3, 4}, {2, 4, 6, 8}});
    EXPECT_DOUBLE_EQ(RowMean(*m, 0), 2.5);
    EXPECT_DOUBLE_EQ(RowVariance(*m, 0), 5.0 / 3.0);  // divisor n - 1
    EXPECT_DOUBLE_EQ(RowCovariance(*m, 0, *m, 1), 10.0 / 3.0);
    EXPECT_DOUBLE_EQ(RowCovariance(*m, 1, *m, 0), 10.0 / 3.0);
}

TEST(RowStatistics, SumLeftToRightInADouble) {
    // Any other order or a wider accumulator gives another mean.
    const auto m = MakeRows({{1e16, 1.0, -1e16, 1.0}});
    EXPECT_EQ(RowMean(*m, 0), 0.25);
}

TEST(RowStatistics, VarianceIsTwoPass) {
    // A one-pass sum of squares loses everything at this offset.
    const auto m = MakeRows({{1e9 + 1, 1e9 + 2, 1e9 + 3, 1e9 + 4}});
    EXPECT_DOUBLE_EQ(RowVariance(*m, 0), 5.0 / 3.0);
}

TEST(RowStatistics, CovarianceTakesTheColumnCountOfTheFirstMatrix) {
    const auto a = MakeRows({{1, 2, 3, 4}});
    const auto b = MakeRows({{2, 4, 6, 8, 1000}});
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

TEST(RowStatistics, OneColumnVarianceIsTheInvalidOperationFault) {
    const auto m = MakeRows({{5.0}});
    TFloatingPointTraps traps;
    EXPECT_THROW(RowVariance(*m, 0), EInvalidOp);
    EXPECT_THROW(RowCovariance(*m, 0, *m, 0), EInvalidOp);
}

}  // namespace
