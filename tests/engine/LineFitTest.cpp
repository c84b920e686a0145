/*
 * Checks that FitLine and the whole-matrix statistics give exactly the doubles of the one-row
 * functions, and that a known line is recovered.
 */
#include "engine/LineFit.h"

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "engine/Statistics.h"

namespace {

// Rows of rough values whose sums round at every step.
void FillRandom(TMatrix& m, double scale) {
    // Restarted on each call, so two matrices get the same draws in the same order, apart from the
    // scale. Adding r gives the rows different means.
    RandomState = 7;
    for (int r = 0; r < m.Rows(); ++r)
        for (int c = 0; c < m.Cols(); ++c) m.SetElement(r, c, scale * (GaussRandom(0.3, 1.0) + r));
}

TEST(FitLine, EqualsTheRowStatisticsBitForBit) {
    TMatrix u(3, 1001, ""), v(2, 1001, "");
    FillRandom(u, 1.7);
    FillRandom(v, 1e-3);
    const TLineFit fit = FitLine(u, 2, v, 1);
    const double covariance = RowCovariance(u, 2, v, 1);
    const double slope = covariance / RowVariance(v, 1);
    // Compared with EXPECT_EQ because a different order of summation, though equally accurate,
    // would change the last bits.
    EXPECT_EQ(fit.Covariance, covariance);
    EXPECT_EQ(fit.Slope, slope);
    EXPECT_EQ(fit.MeanU, RowMean(u, 2));
    EXPECT_EQ(fit.Offset, RowMean(u, 2) - slope * RowMean(v, 1));
    EXPECT_EQ(RowVarianceAbout(u, 2, fit.MeanU), RowVariance(u, 2));
}

TEST(FitLine, RegressorWithMoreColumnsUsesThemForItsOwnStatistics) {
    // The covariance can pair just 40 columns, while the mean and variance of v take in all 45.
    TMatrix u(1, 40, ""), v(1, 45, "");
    FillRandom(u, 1.0);
    FillRandom(v, 2.0);
    const TLineFit fit = FitLine(u, 0, v, 0);
    const double slope = RowCovariance(u, 0, v, 0) / RowVariance(v, 0);
    EXPECT_EQ(fit.Slope, slope);
    EXPECT_EQ(fit.Offset, RowMean(u, 0) - slope * RowMean(v, 0));
}

TEST(FitLine, ExactLine) {
    TMatrix u(1, 4, ""), v(1, 4, "");
    for (int i = 0; i < 4; ++i) {
        v.SetElement(0, i, i);
        u.SetElement(0, i, 2.0 * i + 1.0);
    }
    const TLineFit fit = FitLine(u, 0, v, 0);
    EXPECT_DOUBLE_EQ(fit.Slope, 2.0);
    EXPECT_DOUBLE_EQ(fit.Offset, 1.0);
    // The residual variance of the fit: the sums of squares are 20 for u and 10 for the products,
    // and 20 - 2 * 10 = 0.
    EXPECT_NEAR(RowVarianceAbout(u, 0, fit.MeanU) - fit.Slope * fit.Covariance, 0.0, 1e-12);
}

TEST(FillRowStatistics, EqualTheOneRowFunctionsBitForBit) {
    TMatrix m(7, 333, "");  // not a whole number of row groups
    FillRandom(m, 3.3);
    TVector means(7, ""), variances(7, "");
    FillRowMeans(m, means);
    FillRowVariances(m, variances);
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(means.GetElement(r), RowMean(m, r)) << r;
        EXPECT_EQ(variances.GetElement(r), RowVariance(m, r)) << r;
    }
}

}  // namespace
