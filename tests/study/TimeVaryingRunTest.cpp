// A system that changes with the step number k: a linear Gaussian study whose
// coefficients are functions of k, with the structural functions of its exact
// moments. The simulation is checked against the system driven by the
// generator's own draws, the AOF against a Kalman filter written here and its
// error variance against the Riccati recursion, on the run's realizations and
// on the validation sample, on one thread and on several.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/study/ModellingRun.h"
#include "app/study/ValidationResults.h"
#include "engine/Random.h"
#include "platform/Cp1251.h"
#include "tests/study/SameResults.h"

namespace {

// x(k+1) = A(k) x(k) + 0.5 V,  y(k) = C(k) x(k) + 0.5 W.
double A(int k) { return 0.8 + 0.3 * std::sin(0.4 * k); }
double C(int k) { return 1 + 0.5 * std::cos(k); }
constexpr double kNoiseV = 0.25, kNoiseW = 0.25;  // the noises' variances

// K in one formula: names are matched without regard to case.
TStudyInput TimeVaryingStudy() {
    TStudyInput input;
    input.Formulas = {"(0.8 + 0.3 * sin(0.4 * k)) * X + 0.5 * V",
                      "(1 + 0.5 * cos(K)) * X + 0.5 * W",
                      "(0.8 + 0.3 * sin(0.4 * k)) * z",
                      "(0.8 + 0.3 * sin(0.4 * k)) * (0.8 + 0.3 * sin(0.4 * k)) * P + 0.25",
                      "(1 + 0.5 * cos(k)) * s",
                      "(1 + 0.5 * cos(k)) * (1 + 0.5 * cos(k)) * Q + 0.25",
                      "1 + 0.5 * cos(k)"};
    input.Steps = 12;
    input.Iterations = 6000;
    input.Seed = 31337;
    input.Validation = true;
    input.ValidationIterations = 700;
    return input;
}

void RunOn(const TStudyInput& input, const TSSList& constants, int threads, TModellingResults& results) {
    TRunControl control;
    control.Threads = threads;
    const std::optional<TRunFailure> failure = RunModelling(input, constants, results, control);
    ASSERT_FALSE(failure) << Cp1251ToUtf8(failure->Message);
    ASSERT_TRUE(results.Complete());
    ASSERT_EQ(results.Validation != nullptr, input.Validation);
}

double Near(double value, double tolerance = 1e-12) { return tolerance * (1 + std::fabs(value)); }

// Each realization's step from x(k) to x(k+1) and its measurement, with the
// draws the generator gives from `state` in the run's order.
void ExpectTheSystemsSteps(const TMatrix& states, const TMatrix& measurements, uint32_t state, const char* sample) {
    RandomState = state;
    const int n = states.Rows();
    for (int i = 0; i < states.Cols(); ++i) {
        EXPECT_EQ(states.GetElement(0, i), static_cast<double>(StdGaussRandom()));
        for (int k = 0; k + 1 < n; ++k) {
            const double next = A(k) * states.GetElement(k, i) + 0.5 * static_cast<double>(StdGaussRandom());
            ASSERT_NEAR(states.GetElement(k + 1, i), next, Near(next)) << sample << ", step " << k << ", " << i;
        }
        for (int k = 0; k < n; ++k) {
            const double y = C(k) * states.GetElement(k, i) + 0.5 * static_cast<double>(StdGaussRandom());
            ASSERT_NEAR(measurements.GetElement(k, i), y, Near(y)) << sample << ", step " << k << ", " << i;
        }
    }
}

// The Kalman filter of every realization from the prior (mean, variance):
// its estimates, and its variances when asked for, within the tolerance.
void ExpectTheKalmanEstimates(const TMatrix& measurements, const TMatrix& estimates, double mean, double variance,
                              const char* sample, double tolerance = 1e-12, const TMatrix* variances = nullptr) {
    for (int i = 0; i < measurements.Cols(); ++i) {
        double s = mean, q = variance;
        for (int k = 0; k < measurements.Rows(); ++k) {
            const double gain = C(k) * q / (C(k) * C(k) * q + kNoiseW);
            const double z = s + gain * (measurements.GetElement(k, i) - C(k) * s);
            const double p = q - C(k) * gain * q;
            ASSERT_NEAR(estimates.GetElement(k, i), z, Near(z, tolerance)) << sample << ", step " << k << ", " << i;
            if (variances) {
                ASSERT_NEAR(variances->GetElement(k, i), p, tolerance * p) << sample << ", step " << k;
            }
            s = A(k) * z;
            q = A(k) * A(k) * p + kNoiseV;
        }
    }
}

// The prior every realization of the AOF starts from: the run's x(0) row.
void PriorOf(const TMatrix& states, double& mean, double& variance) {
    const int r = states.Cols();
    mean = 0;
    for (int i = 0; i < r; ++i) mean += states.GetElement(0, i);
    mean /= r;
    variance = 0;
    for (int i = 0; i < r; ++i) variance += (states.GetElement(0, i) - mean) * (states.GetElement(0, i) - mean);
    variance /= r - 1;
}

// Both engines: the vector engine's values differ from the exact engine's only in the last digits.
class TimeVaryingEngines : public testing::TestWithParam<TFormulaEngine> {};

TEST_P(TimeVaryingEngines, SimulationAndAofFollowTheStepsOwnCoefficientsOnEveryThreadCount) {
    TStudyInput input = TimeVaryingStudy();
    input.Engine = GetParam();
    const TSSList constants;
    TModellingResults serial;
    RunOn(input, constants, 1, serial);

    ExpectTheSystemsSteps(*serial.FStates, *serial.FMeasurements, *serial.Seed, "run");
    const TValidationResults& v = *serial.Validation;
    // The sample's draws follow the run's where they end.
    ExpectTheSystemsSteps(*v.States, *v.Measurements, RandomState, "validation");

    double mean = 0, variance = 0;
    PriorOf(*serial.FStates, mean, variance);
    ExpectTheKalmanEstimates(*serial.FMeasurements, *serial.Filter(0).Estimates, mean, variance, "run");
    ExpectTheKalmanEstimates(*v.Measurements, *v.Filters[0].Estimates, mean, variance, "validation");

    // The Riccati recursion from D[x(0)] = 1, within Monte Carlo noise (6000 realizations).
    double q = 1;
    for (int k = 0; k < input.Steps; ++k) {
        const double p = q - C(k) * C(k) * q * q / (C(k) * C(k) * q + kNoiseW);
        EXPECT_NEAR(serial.Filter(0).ErrorVariance->GetElement(k), p, 0.08 * p) << "step " << k;
        q = A(k) * A(k) * p + kNoiseV;
    }

    for (int threads : {2, 3, 0}) {
        TModellingResults parallel;
        RunOn(input, constants, threads, parallel);
        EXPECT_TRUE(SameResults(serial, parallel)) << threads << " threads";
        for (int f = 0; f < kFilterCount; ++f)
            EXPECT_TRUE(SameFilterResult(v.Filters[f], parallel.Validation->Filters[f])) << threads << ", " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TimeVaryingEngines, testing::Values(feX87, feVector),
                         [](const auto& info) { return std::string(FormulaEngineName(info.param)); });

// A constant named k wins over the step number in every formula: the study
// runs as the same study with the constant under another name.
TEST(TimeVaryingRun, AConstantNamedKOverridesTheStepNumber) {
    TStudyInput named = TimeVaryingStudy(), renamed = named;
    named.Optimal = renamed.Optimal = true;
    named.Iterations = renamed.Iterations = 300;
    named.Validation = renamed.Validation = false;
    for (std::string& text : renamed.Formulas)
        for (std::size_t at = 0; at < text.size(); ++at)
            if (text[at] == 'k' || text[at] == 'K') text[at] = 'c';
    TSSList kConstant, cConstant;
    kConstant.Add(new TScalar("K", 3));
    cConstant.Add(new TScalar("c", 3));
    for (int threads : {1, 3}) {
        TModellingResults withK, withC;
        TRunControl control;
        control.Threads = threads;
        ASSERT_FALSE(RunModelling(named, kConstant, withK, control));
        ASSERT_FALSE(RunModelling(renamed, cConstant, withC, control));
        EXPECT_TRUE(SameResults(withK, withC)) << threads << " threads";
        // The system is then time-invariant, and the bound is available for it.
        ASSERT_TRUE(withK.Optimal && withK.Optimal->Available()) << Cp1251ToUtf8(withK.Optimal->Unavailable);
        EXPECT_TRUE(SameFilterResult(withK.Optimal->Result, withC.Optimal->Result));
    }
}

// The bound reads f, g, h, r at each step with the step number set: on the
// time-varying linear system it is the Kalman filter from x(0) ~ N(0, 1),
// means and variances, on the run and on the validation sample, on every
// thread count.
TEST(TimeVaryingRun, TheBoundIsTheKalmanFilterOfEachStep) {
    TStudyInput input = TimeVaryingStudy();
    input.Iterations = 300;
    input.ValidationIterations = 100;
    input.Optimal = true;
    for (int threads : {1, 3}) {
        TModellingResults results;
        RunOn(input, TSSList(), threads, results);
        const TOptimalBound* bounds[] = {results.Optimal.get(), results.Validation->Optimal.get()};
        const TMatrix* measurements[] = {results.FMeasurements, results.Validation->Measurements.get()};
        for (int sample = 0; sample < 2; ++sample) {
            ASSERT_TRUE(bounds[sample] && bounds[sample]->Available()) << Cp1251ToUtf8(bounds[sample]->Unavailable);
            ExpectTheKalmanEstimates(*measurements[sample], *bounds[sample]->Result.Estimates, 0, 1,
                                     sample ? "validation" : "run", 1e-9, bounds[sample]->OwnVariances.get());
        }
    }
}

}  // namespace
