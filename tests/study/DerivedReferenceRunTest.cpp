// The extended, unscented and Gauss-Hermite reference filters: the AOF with
// the derived structure, checked against a Kalman filter written out on its
// own, against the AOF run with that structure, and on the growth model.

#include "app/study/DerivedReferenceRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/study/ModellingRun.h"
#include "app/study/ReferenceTexts.h"
#include "app/study/StudyFile.h"
#include "engine/Statistics.h"
#include "platform/Cp1251.h"
#include "LinearKalman.h"
#include "SameResults.h"
#include "SystemStudy.h"

namespace {

constexpr int kDerived = 3;  // EKF, UKF, GHF lead the reference table

TModellingResults& RunStudy(const TStudyInput& input, const TSSList& constants, TModellingResults& results) {
    if (auto failure = RunModelling(input, constants, results)) ADD_FAILURE() << Cp1251ToUtf8(failure->Message);
    return results;
}

// On a linear Gaussian system every derivation gives the Kalman filter: the
// estimates and the own variance P are the Kalman filter's up to rounding, P
// is the same in every realization, and ANEES is 1 within the band.
TEST(DerivedReferences, LinearGaussianAreTheKalmanFilter) {
    TStudyInput input = SystemStudy("0.9 * X + 0.5 * V", "X + 0.5 * W", 20, 3000);
    input.References = true;
    input.Particles = kMinParticles;
    TSSList constants;
    TModellingResults results;
    RunStudy(input, constants, results);
    const TMatrix& states = *results.FStates;
    TKalman kalman{RowMean(states, 0), RowVariance(states, 0), 0.5, {}};
    for (int j = 0; j < kDerived; ++j) {
        SCOPED_TRACE(std::string(ReferenceTable()[j].Key));
        const TReferenceResult& reference = results.References->Filters[j];
        ASSERT_TRUE(reference.Available()) << Cp1251ToUtf8(reference.Unavailable);
        double worst = 0.0, worstP = 0.0;
        std::vector<double> estimates;
        for (int i = 0; i < input.Iterations; ++i) {
            kalman.Run(*results.FMeasurements, i, estimates);
            for (int k = 0; k < input.Steps; ++k) {
                worst = std::max(worst, std::fabs(reference.Result.Estimates->GetElement(k, i) - estimates[k]));
                worstP = std::max(worstP, std::fabs(reference.OwnVariance->GetElement(k, i) / kalman.Variance[k] - 1));
            }
        }
        EXPECT_LE(worst, 1e-12);
        EXPECT_LE(worstP, 1e-12);
        for (int k = 0; k < input.Steps; ++k) {
            EXPECT_NEAR(reference.Consistency.OwnVariance[k], kalman.Variance[k], 1e-12 * kalman.Variance[k]);
            EXPECT_NEAR(reference.Consistency.Anees[k], 1.0, 2 * ConsistencyBand(input.Iterations)) << "step " << k;
        }
    }
}

// Each reference is the AOF run on the same realizations with the structure
// its derivation gives, to the last bit.
TEST(DerivedReferences, AreTheAofWithTheDerivedStructure) {
    TStudyInput input = SystemStudy("0.8 * X + cos(X) + 0.4 * V", "X * X * X / 10 + 0.5 * W", 12, 500);
    input.References = true;
    input.Particles = kMinParticles;
    input.Seed = 5;
    TSSList constants;
    TModellingResults results;
    RunStudy(input, constants, results);
    const TDerivation derivations[kDerived] = {{dmLinear}, {dmUnscented}, {dmGaussHermite, kDefaultHermiteNodes}};
    for (int j = 0; j < kDerived; ++j) {
        SCOPED_TRACE(std::string(ReferenceTable()[j].Key));
        const TDerivedStructure derived = DeriveStructure(input, constants, derivations[j], false);
        ASSERT_TRUE(derived.Refusal.empty());
        TStudyInput structured = input;
        structured.References = false;
        for (int f = fiTau; f <= fiG; ++f) structured.Formulas[f] = derived.Formulas[f - fiTau];
        TModellingResults aof;
        RunStudy(structured, constants, aof);
        EXPECT_TRUE(SameFilterResult(results.References->Filters[j].Result, aof.Filter(0)));
    }
}

// The growth model with the literature's noise: the extended filter worst,
// then the unscented, the Gauss-Hermite and the particle filter.
TEST(DerivedReferences, GrowthModelOrdering) {
    TStudyInput input = InitialStudy();
    TSSList constants;
    LoadStudy(TIRLAN_EXAMPLES_DIR "/growth-model.sfd", input, constants);
    input.Iterations = 1000;
    input.References = true;
    TModellingResults results;
    RunStudy(input, constants, results);
    std::vector<double> mean;
    for (const TReferenceResult& reference : results.References->Filters) {
        ASSERT_TRUE(reference.Available()) << Cp1251ToUtf8(reference.Unavailable);
        double sum = 0.0;
        for (int k = 0; k < input.Steps; ++k) sum += Criterion(reference.Result, k);
        mean.push_back(sum / input.Steps);
    }
    EXPECT_GT(mean[0], mean[1]);
    EXPECT_GT(mean[1], mean[2]);
    EXPECT_GT(mean[2], mean[3]);
}

// A structure that cannot be derived leaves that reference not available with
// the derivation's reason, and everything else as it is.
TEST(DerivedReferences, UnderivableStructureIsNotAvailable) {
    TStudyInput input = SystemStudy("0.9 * X + 0.5 * V", "X + 0.5 * W", 6, 200);
    input.References = true;
    input.Particles = kMinParticles;
    // The study's own structure does not read Q, so the constant changes nothing of the five.
    input.Formulas = {
        input.Formulas[fiObject], input.Formulas[fiMeasure], "0.9 * z", "0.81 * P + 0.25", "s", "1.25", "1"};
    TSSList constants;
    constants.Add(new TScalar("Q", 0.0));
    TModellingResults results;
    RunStudy(input, constants, results);
    ASSERT_TRUE(results.Complete());
    for (int j = 0; j < kDerived; ++j) {
        const TReferenceResult& reference = results.References->Filters[j];
        ASSERT_FALSE(reference.Available());
        EXPECT_EQ(reference.Unavailable.rfind(ReferenceTexts().Heads[j], 0), 0u);
        EXPECT_NE(Cp1251ToUtf8(reference.Unavailable).find("Q"), std::string::npos)
            << Cp1251ToUtf8(reference.Unavailable);
    }
    EXPECT_TRUE(results.References->Filters[kDerived].Available());
}

// A fault inside a derived reference is its own message; the run, its five
// filters and the other references go on as without it. With c the
// realizations' mean of x(0), where the extended filter starts, the derivative
// of sqrt((X - c) * (X - c)) there is 0 / 0 for it alone: the sigma points and
// nodes of the others need no derivative, and no simulated state is exactly c.
TEST(DerivedReferences, AFaultInsideOneLeavesEverythingElse) {
    TStudyInput input = SystemStudy("0.9 * X + 0.5 * V", "X + 0.1 * sqrt((X - c) * (X - c)) + 0.5 * W", 6, 300);
    input.Particles = kMinParticles;
    input.Seed = 3;  // the same realizations in every run
    TSSList constants;
    auto* c = new TScalar("c", 0.0);
    constants.Add(c);
    TModellingResults without;
    RunStudy(input, constants, without);
    c->Value = RowMean(*without.FStates, 0);
    RunStudy(input, constants, without);
    input.References = true;
    TModellingResults with;
    RunStudy(input, constants, with);
    ASSERT_TRUE(with.Complete());
    const TReferenceResult& ekf = with.References->Filters[0];
    ASSERT_FALSE(ekf.Available());
    EXPECT_EQ(Cp1251ToUtf8(ekf.Unavailable)
                  .rfind("Расширенный фильтр Калмана недоступен: Ошибка в операциях с плавающей точкой на этапе "
                         "расчёта расширенного фильтра Калмана\nФормула G(s, Q), шаг 0, реализация 1, s = ",
                         0),
              0u)
        << Cp1251ToUtf8(ekf.Unavailable);
    for (int j = 1; j < kReferenceCount; ++j)
        EXPECT_TRUE(with.References->Filters[j].Available()) << Cp1251ToUtf8(with.References->Filters[j].Unavailable);
    EXPECT_TRUE(SameFiveFilterResults(with, without));
    // The criteria data adds the curves of the three available references under the five's.
    ASSERT_TRUE(with.CriteriaData && without.CriteriaData);
    EXPECT_EQ(with.CriteriaData->Rows(), without.CriteriaData->Rows() + kReferenceCount - 1);
    EXPECT_TRUE(SameLeadingRows(with.CriteriaData, without.CriteriaData));
}

// The vector engine: a fault met where the engines' values differ in the last
// digits is reported as the exact engine meets it. With V's weight depending on
// X, a(z, 0) is c itself, so the extended filter's prediction s is c from step
// 1 on, where G's derivative is 0 / 0, while its Q = (0.5 + 0.1 sin 3z)^2 is
// computed by each engine its own way.
TEST(DerivedReferences, AFaultOnTheVectorEngineIsTheExactEngines) {
    TStudyInput input =
        SystemStudy("c + V * (0.5 + 0.1 * sin(3 * X))", "X + 0.1 * sqrt((X - c) * (X - c)) + 0.5 * W", 6, 300);
    input.Particles = kMinParticles;
    input.References = true;
    input.Seed = 3;
    TSSList constants;
    constants.Add(new TScalar("c", 0.3));
    TModellingResults exact;
    RunStudy(input, constants, exact);
    const std::string message = Cp1251ToUtf8(exact.References->Filters[0].Unavailable);
    EXPECT_NE(message.find("Формула G(s, Q), шаг 1, "), std::string::npos) << message;
    input.Engine = feVector;
    for (int threads : {1, 3, 0}) {
        TModellingResults vector;
        TRunControl control;
        control.Threads = threads;
        ASSERT_FALSE(RunModelling(input, constants, vector, control));
        EXPECT_EQ(Cp1251ToUtf8(vector.References->Filters[0].Unavailable), message) << threads;
        for (int j = 1; j < kReferenceCount; ++j)
            EXPECT_TRUE(vector.References->Filters[j].Available())
                << Cp1251ToUtf8(vector.References->Filters[j].Unavailable);
    }
}

}  // namespace
