// The own variance and ANEES of the five filters on a linear Gaussian study,
// where the AOF with the Kalman structure is the Kalman filter: its P is the
// Riccati P of every realization, and ANEES is 1 within the band.

#include "app/study/FilterConsistency.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/study/ModellingRun.h"
#include "app/study/ValidationResults.h"
#include "engine/Statistics.h"
#include "platform/Cp1251.h"
#include "LinearKalman.h"
#include "SystemStudy.h"

namespace {

TEST(FilterConsistency, AofOwnVarianceIsTheRiccatiVariance) {
    TStudyInput input = SystemStudy("0.9 * X + 0.5 * V", "X + 0.5 * W", 20, 3000);
    input.Formulas = {
        input.Formulas[fiObject], input.Formulas[fiMeasure], "0.9 * z", "0.81 * P + 0.25", "s", "Q + 0.25", "1"};
    input.Consistency = true;
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    ASSERT_TRUE(results.Consistency);
    TKalman kalman{RowMean(*results.FStates, 0), RowVariance(*results.FStates, 0), 0.5, {}};
    std::vector<double> estimates;
    kalman.Run(*results.FMeasurements, 0, estimates);
    const TConsistency& aof = *results.Consistency->Filters[0];
    for (int k = 0; k < input.Steps; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        EXPECT_NEAR(aof.OwnVariance[k], kalman.Variance[k], 1e-12 * kalman.Variance[k]);
        EXPECT_NEAR(aof.Anees[k], 1.0, 2 * ConsistencyBand(input.Iterations));
    }
    // The MAOF gives the AOF formula's P; the other three have none.
    EXPECT_TRUE(results.Consistency->Filters[1]);
    for (int index : {2, 3, 4}) EXPECT_FALSE(results.Consistency->Filters[index]) << FilterName(index);
}

// The bound's own variance is its posterior variance: on the linear Gaussian
// study the Riccati P of every realization, and ANEES is 1 within the band.
TEST(FilterConsistency, OptimalOwnVarianceIsTheRiccatiVariance) {
    TStudyInput input = SystemStudy("0.9 * X + 0.5 * V", "X + 0.5 * W", 12, 2000);
    input.Optimal = true;
    input.Consistency = true;
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    ASSERT_TRUE(results.Optimal && results.Optimal->Available()) << Cp1251ToUtf8(results.Optimal->Unavailable);
    ASSERT_TRUE(results.Consistency && results.Consistency->Optimal);
    // The bound starts from x(0) ~ N(0, 1), the model's own start.
    TKalman kalman{0.0, 1.0, 0.5, {}};
    std::vector<double> estimates;
    kalman.Run(*results.FMeasurements, 0, estimates);
    const TConsistency& optimal = *results.Consistency->Optimal;
    for (int k = 0; k < input.Steps; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        EXPECT_NEAR(optimal.OwnVariance[k], kalman.Variance[k], 1e-6 * kalman.Variance[k]);
        EXPECT_NEAR(optimal.Anees[k], 1.0, 2 * ConsistencyBand(input.Iterations));
    }
}

// On the validation sample, from the training fits: the AOF's P is the
// Riccati P from the training prior; the FOS and MFOS, judged by their
// training line γ·estimate + δ with its residual variance, are consistent
// within the Monte Carlo error of both samples; the DUOF has none.
TEST(FilterConsistency, OnTheValidationSampleFromTheTrainingFits) {
    TStudyInput input = SystemStudy("0.9 * X + 0.5 * V", "X + 0.5 * W", 15, 3000);
    input.Formulas = {
        input.Formulas[fiObject], input.Formulas[fiMeasure], "0.9 * z", "0.81 * P + 0.25", "s", "Q + 0.25", "1"};
    input.Consistency = true;
    input.Validation = true;
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    ASSERT_TRUE(results.Validation && results.Validation->Consistency);
    const TFilterConsistency& own = *results.Validation->Consistency;
    TKalman kalman{RowMean(*results.FStates, 0), RowVariance(*results.FStates, 0), 0.5, {}};
    std::vector<double> estimates;
    kalman.Run(*results.Validation->Measurements, 0, estimates);
    const double band = ConsistencyBand(input.Iterations);
    for (int k = 0; k < input.Steps; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        const double p = kalman.Variance[k];
        EXPECT_NEAR(own.Filters[0]->OwnVariance[k], p, 1e-12 * p);
        EXPECT_NEAR(own.Filters[0]->Anees[k], 1.0, 2 * band);
        for (int index : {3, 4}) {
            EXPECT_NEAR(own.Filters[index]->OwnVariance[k], p, 2 * band * p) << FilterName(index);
            EXPECT_NEAR(own.Filters[index]->Anees[k], 1.0, 3 * band) << FilterName(index);
        }
    }
    EXPECT_TRUE(own.Filters[1]);
    EXPECT_FALSE(own.Filters[2]);
    // On the training sample theirs would be 1 by construction: none is given.
    EXPECT_FALSE(results.Consistency->Filters[3] || results.Consistency->Filters[4]);
}

// Without the references or the request there is nothing of it.
TEST(FilterConsistency, OnlyWhenAskedFor) {
    TStudyInput input = SystemStudy("0.9 * X + 0.5 * V", "X + 0.5 * W", 4, 200);
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    EXPECT_FALSE(results.Consistency);
    // Nor of the bound's, though it ran.
    input.Optimal = true;
    TModellingResults bound;
    ASSERT_FALSE(RunModelling(input, constants, bound));
    EXPECT_TRUE(bound.Optimal && bound.Optimal->Available());
    EXPECT_FALSE(bound.Consistency);
}

}  // namespace
