// The point-mass filter on tables made by hand: for a linear Gaussian system it
// is the Kalman filter; a posterior off the table, or wider than allowed, is lost.
#include "engine/PointMassFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/FloatingPoint.h"

namespace {

// x(k+1) = 0.5 x + V, y = 2 x + 0.3 W on [low, high] with the given spacing.
TPointMassTable LinearTable(double low, double high, double spacing) {
    TPointMassTable table;
    table.Origin = low;
    table.Spacing = spacing;
    const int points = static_cast<int>(std::lround((high - low) / spacing)) + 1;
    for (int i = 0; i < points; ++i) {
        table.F.push_back(0.5 * table.X(i));
        table.G.push_back(1.0);
        table.H.push_back(2.0 * table.X(i));
        table.R.push_back(0.3);
    }
    table.Prepare();
    return table;
}

// The posterior means, and the posterior variances in `variances`.
std::vector<double> Kalman(const std::vector<double>& y, std::vector<double>& variances) {
    std::vector<double> estimates;
    double mean = 0.0, variance = 1.0;
    for (double measurement : y) {
        const double gain = variance * 2.0 / (4.0 * variance + 0.09);
        mean += gain * (measurement - 2.0 * mean);
        variance *= 1.0 - 2.0 * gain;
        estimates.push_back(mean);
        variances.push_back(variance);
        mean *= 0.5;
        variance = 0.25 * variance + 1.0;
    }
    return estimates;
}

TEST(PointMassFilter, LinearGaussianTableGivesTheKalmanEstimates) {
    TFloatingPointTraps traps;
    // The posterior is about 0.15 wide, the predictive about 1: windows take every few points.
    const TPointMassTable table = LinearTable(-30.0, 30.0, 0.01);
    const std::vector<double> y = {0.4, -1.9, 3.2, 0.0, 7.5, -2.2, 1.1, 0.3};
    std::vector<double> estimates(y.size()), variances(y.size());
    TPointMassFilter filter(table, {12.0, 32.0}, {}, 1.5);
    TPointMassDiagnostics diagnostics;
    filter.Run(static_cast<int>(y.size()), y.data(), 1, estimates.data(), variances.data(), 1, diagnostics);
    std::vector<double> kalmanVariances;
    const std::vector<double> kalman = Kalman(y, kalmanVariances);
    for (std::size_t k = 0; k < y.size(); ++k) {
        EXPECT_NEAR(estimates[k], kalman[k], 1e-9) << k;
        EXPECT_NEAR(variances[k], kalmanVariances[k], 1e-11) << k;
    }
    EXPECT_FALSE(diagnostics.Clipped);
    EXPECT_LT(diagnostics.EndMass, 1e-12);
    EXPECT_NEAR(diagnostics.Narrowest, 0.3 / 2.0 / std::sqrt(1.0 + 0.09 / 4.0), 0.02);
}

TEST(PointMassFilter, PosteriorOffTheTableOrTooWideIsLost) {
    TFloatingPointTraps traps;
    const std::vector<double> y = {0.4, 20.0};
    std::vector<double> estimates(y.size()), variances(y.size());
    TPointMassDiagnostics diagnostics;
    struct TCase {
        TPointMassTable Table;
        TPointMassLimits Limits;
        EPointMassLost::TReason Reason;
        int Step;
    } cases[] = {
        // The prior N(0, 1) lies far left of a table on [50, 60].
        {LinearTable(50.0, 60.0, 0.01), {}, EPointMassLost::rsEscaped, 0},
        {LinearTable(-30.0, 30.0, 0.01), {5, 1e9}, EPointMassLost::rsTooWide, 0},
        {LinearTable(-30.0, 30.0, 0.01), {5000, 100.0}, EPointMassLost::rsTooLong, 1},
    };
    for (const TCase& c : cases) {
        TPointMassFilter filter(c.Table, {12.0, 32.0}, c.Limits, 1.5);
        try {
            filter.Run(2, y.data(), 1, estimates.data(), variances.data(), 1, diagnostics);
            ADD_FAILURE() << "not lost: " << c.Reason;
        } catch (const EPointMassLost& lost) {
            EXPECT_EQ(lost.Reason, c.Reason);
            EXPECT_EQ(lost.Step, c.Step);
        }
    }
}

}  // namespace
