#include "app/study/ParticleRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/study/FilterConsistency.h"
#include "app/study/ModellingRun.h"
#include "app/study/OptimalBound.h"
#include "app/study/ReferenceRun.h"
#include "app/study/ReferenceTexts.h"
#include "app/study/RunTexts.h"
#include "app/study/ValidationResults.h"
#include "engine/Consistency.h"
#include "engine/Statistics.h"
#include "platform/Cp1251.h"
#include "LinearKalman.h"
#include "SameResults.h"
#include "StopFromAnotherThread.h"
#include "SystemStudy.h"

namespace {

// The study with the reference filters asked for.
TStudyInput Study(const char* a, const char* b, int steps, int iterations) {
    TStudyInput input = SystemStudy(a, b, steps, iterations);
    input.References = true;
    return input;
}

const TReferenceResult& Particles(const TModellingResults& results) {
    return results.References->Filters[kReferenceCount - 1];
}

TModellingResults& RunStudy(const TStudyInput& input, TModellingResults& results, int threads = 0) {
    TRunControl control;
    control.Threads = threads;
    TSSList constants;
    if (auto failure = RunModelling(input, constants, results, control))
        ADD_FAILURE() << Cp1251ToUtf8(failure->Message);
    return results;
}

// On a linear Gaussian system the particle filter approximates the Kalman
// filter: per realization within the Monte Carlo error of M particles, and in
// its criteria and its own variance within that of R realizations.
TEST(ParticleFilter, LinearGaussianIsTheKalmanFilter) {
    const TStudyInput input = Study("0.9 * X + 0.5 * V", "X + 0.5 * W", 20, 2000);
    TModellingResults results;
    RunStudy(input, results);
    const TReferenceResult& pf = Particles(results);
    ASSERT_TRUE(pf.Available()) << Cp1251ToUtf8(pf.Unavailable);
    const TMatrix& states = *results.FStates;
    TKalman kalman{RowMean(states, 0), RowVariance(states, 0), 0.5, {}};
    std::vector<double> estimates;
    std::vector<double> apart(input.Steps);  // mean over realizations of (PF - Kalman)^2
    for (int i = 0; i < input.Iterations; ++i) {
        kalman.Run(*results.FMeasurements, i, estimates);
        for (int k = 0; k < input.Steps; ++k) {
            const double d = pf.Result.Estimates->GetElement(k, i) - estimates[k];
            apart[k] += d * d / input.Iterations;
        }
    }
    const TConsistency consistency = ComputeConsistency(states, *pf.Result.Estimates, *pf.OwnVariance);
    const double r = input.Iterations;
    for (int k = 0; k < input.Steps; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        const double p = kalman.Variance[k];
        // A bootstrap filter's estimate scatters by a few P / M about the exact mean.
        EXPECT_LT(apart[k], 10 * p / kDefaultParticles);
        const double criterion =
            std::pow(pf.Result.MeanError->GetElement(k), 2) + pf.Result.ErrorVariance->GetElement(k);
        EXPECT_NEAR(criterion, p, 4 * p * std::sqrt(2.0 / (r - 1)) + 5 * p / kDefaultParticles);
        EXPECT_NEAR(consistency.OwnVariance[k], p, 0.05 * p);
        EXPECT_NEAR(consistency.Anees[k], 1.0, 2 * ConsistencyBand(input.Iterations));
    }
}

// On the validation sample the references start from the training prior,
// as the five filters do: the EKF is the Kalman filter from it, and the
// particle filter is within the
// Monte Carlo error of M particles of that Kalman filter in every realization.
TEST(ParticleFilter, OnTheValidationSampleFromTheTrainingPrior) {
    TStudyInput input = Study("0.9 * X + 0.5 * V", "X + 0.5 * W", 12, 1000);
    input.Validation = true;
    input.ValidationIterations = 800;
    TModellingResults results;
    RunStudy(input, results);
    ASSERT_TRUE(results.Validation && results.Validation->References);
    const TValidationResults& v = *results.Validation;
    const TReferenceResult& ekf = v.References->Filters[0];
    const TReferenceResult& pf = v.References->Filters[kReferenceCount - 1];
    ASSERT_TRUE(ekf.Available() && pf.Available()) << Cp1251ToUtf8(ekf.Unavailable + pf.Unavailable);
    ASSERT_EQ(pf.Result.Estimates->Cols(), 800);
    TKalman kalman{RowMean(*results.FStates, 0), RowVariance(*results.FStates, 0), 0.5, {}};
    std::vector<double> estimates;
    double worst = 0.0;
    std::vector<double> apart(input.Steps);
    for (int i = 0; i < v.Iterations; ++i) {
        kalman.Run(*v.Measurements, i, estimates);
        for (int k = 0; k < input.Steps; ++k) {
            worst = std::max(worst, std::fabs(ekf.Result.Estimates->GetElement(k, i) - estimates[k]));
            const double d = pf.Result.Estimates->GetElement(k, i) - estimates[k];
            apart[k] += d * d / v.Iterations;
        }
    }
    EXPECT_LE(worst, 1e-12);
    for (int k = 0; k < input.Steps; ++k) EXPECT_LT(apart[k], 10 * kalman.Variance[k] / kDefaultParticles) << k;
}

// The paired difference of the squared errors of two estimators per step: its mean and standard error.
struct TPaired {
    double Mean, Error;
};
TPaired Paired(const TMatrix& states, const TMatrix& a, const TMatrix& b, int k) {
    const int r = states.Cols();
    double sum = 0.0, square = 0.0;
    for (int i = 0; i < r; ++i) {
        const double ea = states.GetElement(k, i) - a.GetElement(k, i);
        const double eb = states.GetElement(k, i) - b.GetElement(k, i);
        const double d = ea * ea - eb * eb;
        sum += d;
        square += d * d;
    }
    const double mean = sum / r;
    return {mean, std::sqrt((square / r - mean * mean) / (r - 1))};
}

// A nonlinear system: the particle filter stays within the Monte Carlo error
// of the optimal bound at every step, and well below the extended Kalman
// filter (the AOF with the system linearized about the estimate).
TEST(ParticleFilter, NonlinearNearTheBoundAndBelowTheExtendedFilter) {
    TStudyInput input = Study("0.8 * X + cos(X) + 0.4 * V", "X * X * X / 10 + 0.5 * W", 15, 2000);
    input.Formulas[fiTau] = "0.8 * z + cos(z)";
    input.Formulas[fiTheta] = "(0.8 - sin(z)) ^ 2 * P + 0.16";
    input.Formulas[fiH] = "s * s * s / 10";
    input.Formulas[fiF] = "(0.3 * s * s) ^ 2 * Q + 0.25";
    input.Formulas[fiG] = "0.3 * s * s";
    input.Optimal = true;
    TModellingResults results;
    RunStudy(input, results);
    const TReferenceResult& pf = Particles(results);
    ASSERT_TRUE(pf.Available()) << Cp1251ToUtf8(pf.Unavailable);
    ASSERT_TRUE(results.Optimal->Available()) << Cp1251ToUtf8(results.Optimal->Unavailable);
    const TMatrix& states = *results.FStates;
    double pfTotal = 0.0, ekfTotal = 0.0;
    for (int k = 0; k < input.Steps; ++k) {
        const TPaired nearBound = Paired(states, *pf.Result.Estimates, *results.Optimal->Result.Estimates, k);
        EXPECT_NEAR(nearBound.Mean, 0.0, 4 * nearBound.Error + 1e-12) << "step " << k;
        pfTotal += Criterion(pf.Result, k);
        ekfTotal += Criterion(results.Filter(0), k);
    }
    EXPECT_LT(pfTotal, 0.8 * ekfTotal);
}

// Every draw is keyed by the realization: any thread count gives the same
// doubles, and so does the same seed once more; so do the derived references.
TEST(ParticleFilter, SameDoublesForEveryThreadCountAndSeed) {
    TStudyInput input = Study("0.2 * X * X + 0.8 * V", "X + 0.25 * W", 8, 1500);
    input.Particles = 300;
    input.Seed = 77;
    input.Validation = true;
    input.ValidationIterations = 700;
    TModellingResults serial;
    RunStudy(input, serial, 1);
    ASSERT_TRUE(Particles(serial).Available()) << Cp1251ToUtf8(Particles(serial).Unavailable);
    ASSERT_TRUE(serial.Validation && serial.Validation->References && serial.Validation->Consistency);
    // Every reference filter, and what the five believe of themselves, on both samples.
    const auto same = [](const TReferenceFilters& one, const TFilterConsistency& oneOwn, const TReferenceFilters& other,
                         const TFilterConsistency& otherOwn) {
        for (int j = 0; j < kReferenceCount; ++j) {
            const TReferenceResult& a = one.Filters[j];
            const TReferenceResult& b = other.Filters[j];
            EXPECT_TRUE(SameFilterResult(a.Result, b.Result)) << ReferenceTable()[j].Key;
            EXPECT_TRUE(SameMatrix(a.OwnVariance.get(), b.OwnVariance.get())) << ReferenceTable()[j].Key;
            EXPECT_EQ(a.Consistency.Anees, b.Consistency.Anees) << ReferenceTable()[j].Key;
        }
        for (int f = 0; f < kFilterCount; ++f) {
            ASSERT_EQ(bool(oneOwn.Filters[f]), bool(otherOwn.Filters[f]));
            if (oneOwn.Filters[f]) EXPECT_EQ(oneOwn.Filters[f]->Anees, otherOwn.Filters[f]->Anees);
        }
    };
    for (int threads : {3, 0, 1}) {
        SCOPED_TRACE(threads);
        TModellingResults other;
        RunStudy(input, other, threads);
        EXPECT_TRUE(SameResults(serial, other));
        same(*serial.References, *serial.Consistency, *other.References, *other.Consistency);
        ASSERT_TRUE(other.Validation);
        same(*serial.Validation->References, *serial.Validation->Consistency, *other.Validation->References,
             *other.Validation->Consistency);
    }
    // Another seed, other realizations and other draws.
    input.Seed = 78;
    TModellingResults another;
    RunStudy(input, another, 0);
    EXPECT_FALSE(SameMatrix(Particles(serial).Result.Estimates, Particles(another).Result.Estimates));
}

// The five filters' results are those of the run without the references.
TEST(ParticleFilter, LeavesTheFiveFiltersAsTheyAre) {
    TStudyInput input = Study("0.2 * X * X + 0.8 * V", "X + 0.25 * W", 8, 1000);
    input.Particles = kMinParticles;
    TModellingResults with, without;
    RunStudy(input, with);
    input.References = false;
    RunStudy(input, without);
    EXPECT_TRUE(SameFiveFilterResults(with, without));
    // The criteria data adds the references' curves under the five's.
    ASSERT_TRUE(with.CriteriaData && without.CriteriaData);
    EXPECT_EQ(with.CriteriaData->Rows(), without.CriteriaData->Rows() + kReferenceCount);
    EXPECT_TRUE(SameLeadingRows(with.CriteriaData, without.CriteriaData));
    EXPECT_FALSE(without.References);
}

// Not available, with the reason; the run and its five filters go on.
TEST(ParticleFilter, NotAvailableSaysWhy) {
    struct TCase {
        const char* A;
        const char* B;
        const char* Message;
    } cases[] = {
        {"0.9 * X + 0.5 * V", "X + 0.5 * sin(W)", "Фильтр частиц недоступен: b(X, W) не аффинна по W при X = "},
        {"0.9 * X + 0.5 * V", "X + 0 * W",
         "Фильтр частиц недоступен: коэффициент при W в b(X, W) обращается в ноль при X = "},
        // Zero exactly at the particles' start, never on the simulated states.
        {"0.9 * X + 0.5 * V", "X + (X - 1000) * W", nullptr},
        // A noise coefficient so steep that a particle 4 above the state is
        // 10^154 of its noise widths away: its squared standardized error overflows.
        {"0.5 * X + 0.5 * V", "exp(-90 * X) * (W + X)",
         "Фильтр частиц недоступен: вещественное переполнение в вычислениях фильтра частиц."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.B);
        TStudyInput input = Study(c.A, c.B, 6, 200);
        input.Particles = kMinParticles;
        TModellingResults results;
        RunStudy(input, results);
        ASSERT_TRUE(results.Complete());
        const TReferenceResult& pf = Particles(results);
        if (!c.Message) {
            EXPECT_TRUE(pf.Available()) << Cp1251ToUtf8(pf.Unavailable);
            continue;
        }
        ASSERT_FALSE(pf.Available());
        EXPECT_EQ(Cp1251ToUtf8(pf.Unavailable).rfind(c.Message, 0), 0u) << Cp1251ToUtf8(pf.Unavailable);
        EXPECT_FALSE(pf.Result.Estimates);
    }
}

// A stop request while the particles run (about a minute of work on one
// thread) ends the run as stopped at their stage, on one thread as on several.
TEST(ParticleFilter, AStopRequestReachesIt) {
    TStudyInput input = Study("0.2 * X * X + 0.8 * V", "X + 0.25 * W", 100, 3000);
    input.Particles = 20000;
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        TRunControl control;
        control.Threads = threads;
        TModellingResults results;
        const auto failure = RunStoppedWhen(
            control, input, results,
            [&] { return control.Stage.load() == &ReferenceTexts().Stages[kReferenceCount - 1]; },
            std::chrono::milliseconds(50));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->Stage, ReferenceTexts().Stages[kReferenceCount - 1]);
        EXPECT_EQ(failure->Message, RunTexts().Stopped);
        EXPECT_TRUE(Empty(results));
        EXPECT_FALSE(results.References);
    }
}

}  // namespace
