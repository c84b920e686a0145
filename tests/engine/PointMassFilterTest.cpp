// The point-mass filter on tables made by hand: for a linear Gaussian system it
// is the Kalman filter; a posterior off the table, or wider than allowed, is lost.
#include "engine/PointMassFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/FloatingPoint.h"

namespace {

// x(k+1) = 0.5 x + shift + V, y = 2 x + 0.3 W, tabulated on demand.
TPointMassTerms LinearTerms(TPointMassStore& store, double shift = 0.0) {
    return TPointMassTerms(
        [shift](int, double origin, double spacing, int count, TPointMassTable& table) {
            table.Origin = origin;
            table.Spacing = spacing;
            table.F.resize(count);
            table.G.assign(count, 1.0);
            table.H.resize(count);
            table.R.assign(count, 0.3);
            for (int i = 0; i < count; ++i) {
                table.F[i] = 0.5 * table.X(i) + shift;
                table.H[i] = 2.0 * table.X(i);
            }
            table.Prepare();
        },
        false, store);
}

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
    TPointMassStore store(1024);
    TPointMassTerms terms = LinearTerms(store);
    const std::vector<double> y = {0.4, -1.9, 3.2, 0.0, 7.5, -2.2, 1.1, 0.3};
    std::vector<double> estimates(y.size()), variances(y.size());
    TPointMassFilter filter(terms, {12.0, 32.0}, {}, 1.5);
    TPointMassDiagnostics diagnostics;
    filter.Run(static_cast<int>(y.size()), y.data(), 1, estimates.data(), variances.data(), 1, diagnostics);
    std::vector<double> kalmanVariances;
    const std::vector<double> kalman = Kalman(y, kalmanVariances);
    for (std::size_t k = 0; k < y.size(); ++k) {
        EXPECT_NEAR(estimates[k], kalman[k], 1e-9) << k;
        EXPECT_NEAR(variances[k], kalmanVariances[k], 1e-11) << k;
    }
    EXPECT_LT(diagnostics.EndMass, 1e-12);
    EXPECT_LT(diagnostics.LostMass, 1e-13);
    EXPECT_NEAR(diagnostics.Narrowest, 0.3 / 2.0 / std::sqrt(1.0 + 0.09 / 4.0), 0.02);
}

// Lost at the step where it happens: beyond where a lattice index is exact,
// wider than a window may be, longer than the work allowed, or leaving out
// more mass than allowed (any at all here).
TEST(PointMassFilter, PosteriorBeyondTheLatticesOrTheLimitsIsLost) {
    TFloatingPointTraps traps;
    std::vector<double> estimates(2), variances(2);
    TPointMassDiagnostics diagnostics;
    struct TCase {
        double Shift;
        std::vector<double> Y;
        TPointMassLimits Limits;
        EPointMassLost::TReason Reason;
        int Step;
    } cases[] = {
        {3e15, {0.4, 6e15}, {}, EPointMassLost::rsEscaped, 1},
        {0.0, {0.4, 20.0}, {5, 1e9, 1e-9}, EPointMassLost::rsTooWide, 0},
        {0.0, {0.4, 20.0}, {5000, 100.0, 1e-9}, EPointMassLost::rsTooLong, 1},
        {0.0, {0.4, 20.0}, {5000, 1e9, 0.0}, EPointMassLost::rsLeftOut, 0},
    };
    for (const TCase& c : cases) {
        TPointMassStore store(1024);
        TPointMassTerms terms = LinearTerms(store, c.Shift);
        TPointMassFilter filter(terms, {12.0, 32.0}, c.Limits, 1.5);
        try {
            filter.Run(2, c.Y.data(), 1, estimates.data(), variances.data(), 1, diagnostics);
            ADD_FAILURE() << "not lost: " << c.Reason;
        } catch (const EPointMassLost& lost) {
            EXPECT_EQ(lost.Reason, c.Reason);
            EXPECT_EQ(lost.Step, c.Step);
        }
    }
}

}  // namespace
