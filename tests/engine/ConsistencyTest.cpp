#include "engine/Consistency.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/FloatingPoint.h"

namespace {

// Two realizations, one step, worked by hand; a step ANEES cannot describe is
// NaN, and none of them faults under the run's trap settings.
TEST(Consistency, HandWorkedStepsAndTheUndefined) {
    struct TCase {
        double X[2], Estimate[2], P[2];
        double OwnVariance, Anees;  // NaN: not defined
    } cases[] = {
        {{1.0, -1.0}, {0.0, 0.0}, {1.0, 4.0}, 2.5, (1.0 + 0.25) / 2},
        {{3.0, 0.0}, {1.0, 0.0}, {2.0, 0.5}, 1.25, (2.0 + 0.0) / 2},
        {{1.0, 1.0}, {0.0, 0.0}, {1.0, 0.0}, 0.5, NAN},       // a P of 0
        {{1.0, 1.0}, {0.0, 0.0}, {1.0, -2.0}, -0.5, NAN},     // a negative P
        {{1e150, 1.0}, {0.0, 0.0}, {1e-300, 1.0}, 0.5, NAN},  // e^2 / P past the largest double
    };
    TFloatingPointTraps traps;
    for (const TCase& c : cases) {
        TMatrix states(1, 2, ""), estimates(1, 2, ""), own(1, 2, "");
        for (int i = 0; i < 2; ++i) {
            states.SetElement(0, i, c.X[i]);
            estimates.SetElement(0, i, c.Estimate[i]);
            own.SetElement(0, i, c.P[i]);
        }
        const TConsistency consistency = ComputeConsistency(states, estimates, own);
        EXPECT_DOUBLE_EQ(consistency.OwnVariance[0], c.OwnVariance);
        if (std::isnan(c.Anees))
            EXPECT_TRUE(std::isnan(consistency.Anees[0]));
        else
            EXPECT_DOUBLE_EQ(consistency.Anees[0], c.Anees);
    }
    EXPECT_DOUBLE_EQ(ConsistencyBand(200), 0.196);
}

}  // namespace
