/*
 * Runs whole studies through RunModelling and checks the simulated samples, the filters' results
 * and the tables derived from them. A test takes InitialStudy or its own formulas, adds constants,
 * runs, and then reads the matrices, whose rows are steps and columns realizations. RunModelling
 * returns an empty value on success and a failure with its stage otherwise, hence the ASSERT_FALSE
 * around the calls. Comparisons between runs rest on Fixing, which restarts the global
 * RandomState; the statistical checks use tolerances of about four standard errors or more.
 */
#include "app/study/ModellingRun.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/ModelVariables.h"
#include "tests/study/SameResults.h"
#include "engine/Random.h"
#include "engine/Statistics.h"
#include "platform/Cp1251.h"
#include "platform/FloatingPoint.h"
#include "platform/LowMemory.h"

namespace {

TEST(RunModelling, InitialStudyGivesCompleteResults) {
    const TStudyInput input = InitialStudy();
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    ASSERT_TRUE(results.Complete());
    // The sizes of InitialStudy, written out: a change there must be repeated here and in the
    // loops to 8 below.
    const int n = 8, r = 1000;
    for (const TMatrix* m : {results.FStates, results.FMeasurements}) {
        EXPECT_EQ(m->Rows(), n);
        EXPECT_EQ(m->Cols(), r);
    }
    for (int f = 0; f < kFilterCount; ++f) {
        EXPECT_EQ(results.Filter(f).Estimates->Rows(), n);
        EXPECT_EQ(results.Filter(f).Estimates->Cols(), r);
        EXPECT_EQ(results.Filter(f).MeanError->Rows(), n);
    }
    const TMatrix& dispersion = *results.DispersionData;
    const TMatrix& criteria = *results.CriteriaData;
    EXPECT_EQ(dispersion.Name(), Cp1251("Дисперсия состояния D[x]"));
    EXPECT_EQ(criteria.Name(), Cp1251("Критерии эффективности I[e]"));
    ASSERT_EQ(dispersion.Rows(), 2);
    ASSERT_EQ(dispersion.Cols(), n);
    // Row 0 holds the step number and the next five rows one filter each, hence 1 + f below.
    ASSERT_EQ(criteria.Rows(), 6);
    ASSERT_EQ(criteria.Cols(), n);
    for (int k = 0; k < n; ++k) {
        // Compared exactly, not within a tolerance: summing a row in another order could change
        // the last bits and fail here.
        EXPECT_EQ(results.FStateMean->GetElement(k), RowMean(*results.FStates, k));
        EXPECT_EQ(results.FStateVariance->GetElement(k), RowVariance(*results.FStates, k));
        EXPECT_EQ(dispersion.GetElement(0, k), k);
        EXPECT_EQ(dispersion.GetElement(1, k), results.FStateVariance->GetElement(k));
        EXPECT_EQ(criteria.GetElement(0, k), k);
        for (int f = 0; f < kFilterCount; ++f) {
            const double m = results.Filter(f).MeanError->GetElement(k);
            // The criterion is the mean square error, the squared mean plus the variance: a mean
            // error of 0.5 with variance 0.25 gives 0.5.
            EXPECT_EQ(criteria.GetElement(1 + f, k), m * m + results.Filter(f).ErrorVariance->GetElement(k));
        }
    }
    // The filters estimate: each criterion stays below the state's variance at the last step.
    for (int f = 0; f < kFilterCount; ++f)
        EXPECT_LT(criteria.GetElement(1 + f, n - 1), dispersion.GetElement(1, n - 1));
}

TEST(RunModelling, FixingGivesIdenticalResultsFromStateZero) {
    const TStudyInput input = InitialStudy();
    TSSList constants;
    TModellingResults first, second;
    // The two runs start from different generator states, so equal results show that a fixed run
    // does not depend on what was drawn before it.
    RandomState = 12345;
    ASSERT_FALSE(RunModelling(input, constants, first));
    RandomState = 999;
    ASSERT_FALSE(RunModelling(input, constants, second));
    EXPECT_TRUE(SameResults(first, second));

    // The first number drawn from state 0 must be the state of realization 0 at step 0; a draw
    // added ahead of it in the run would break this.
    RandomState = 0;
    const double x0 = GaussRandom(0.0, 1.0);
    EXPECT_EQ(first.FStates->GetElement(0, 0), x0);
}

TEST(RunModelling, WithoutFixingTheClockSeeds) {
    TStudyInput input = InitialStudy();
    input.Fixing = false;
    TSSList constants;
    TModellingResults first, second;
    ASSERT_FALSE(RunModelling(input, constants, first));
    ASSERT_FALSE(RunModelling(input, constants, second));
    EXPECT_FALSE(SameMatrix(first.FStates, second.FStates));
}

// A progress display's counts end at their wholes, however the work is spread;
// a second run starts them again.
TEST(RunModelling, CountsTheRealizationsSimulatedAndTheFiltersSteps) {
    TStudyInput input = InitialStudy();
    input.Steps = 7;
    input.Iterations = 1500;
    TSSList constants;
    for (int threads : {1, 3}) {
        TRunControl control;
        control.Threads = threads;
        // Both runs share one control: counts that were not started again would reach 3000
        // realizations after the second.
        for (int run = 0; run < 2; ++run) {
            TModellingResults results;
            ASSERT_FALSE(RunModelling(input, constants, results, control));
            EXPECT_EQ(control.Simulated.load(), 1500) << threads;
            EXPECT_EQ(control.SimulationWhole.load(), 1500) << threads;
            // Each of the five filters counts every step once: 5 * 7 = 35.
            EXPECT_EQ(control.FilterSteps.load(), 5 * 7) << threads;
            EXPECT_EQ(control.FilterStepsWhole.load(), 5 * 7) << threads;
        }
    }
}

TEST(RunModelling, SmallestSizes) {
    TStudyInput input = InitialStudy();
    input.Steps = 2;
    input.Iterations = 10;
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    EXPECT_TRUE(results.Complete());
    EXPECT_EQ(results.CriteriaData->Cols(), 2);
}

// A constant named like a model variable replaces the cell in every formula.
TEST(RunModelling, ConstantNamedXReplacesTheState) {
    TStudyInput input = InitialStudy();
    input.Iterations = 5000;
    TSSList constants;
    // The lower-case name replaces X in the formulas: names are matched without regard to case.
    constants.Add(new TScalar("x", 3.0));
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    // x(k+1) = 0.2 * 9 + 0.8 V whatever x(k); y = 3 + 0.25 W.
    for (int k = 1; k < 8; ++k) {
        // Starts at step 1, because the state at step 0 is drawn and not computed by the formula.
        // With 5000 realizations the mean has a standard error of sqrt(0.64 / 5000), about 0.011,
        // so 0.05 leaves more than four of them.
        EXPECT_NEAR(RowMean(*results.FStates, k), 1.8, 0.05) << k;
        EXPECT_NEAR(RowVariance(*results.FStates, k), 0.64, 0.05) << k;
    }
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(RowMean(*results.FMeasurements, k), 3.0, 0.02) << k;
        // The variance of 0.25 W is 0.25 * 0.25 = 0.0625.
        EXPECT_NEAR(RowVariance(*results.FMeasurements, k), 0.0625, 0.005) << k;
    }
}

TEST(RunModelling, TheLaterOfTwoEqualNamesWins) {
    TStudyInput input = InitialStudy();
    input.Formulas[fiG] = "c - 1";  // G = 0 stops the MAOF
    TModellingResults results;
    {
        TSSList constants;
        constants.Add(new TScalar("c", 1.0));
        // The later C = 2 gives G = 2 - 1 = 1 and the run succeeds; had the first won, G would be
        // 0.
        constants.Add(new TScalar("C", 2.0));
        EXPECT_FALSE(RunModelling(input, constants, results));
    }
    {
        TSSList constants;
        constants.Add(new TScalar("c", 2.0));
        // The reverse order: the later c = 1 gives G = 0, and the failure names the stage it
        // stopped.
        constants.Add(new TScalar("c", 1.0));
        const auto failure = RunModelling(input, constants, results);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->Stage, Cp1251("синтеза МАОФ"));
    }
}

TEST(RunModelling, ConstantsAreReadWhenTheFormulasRun) {
    TStudyInput input = InitialStudy();
    input.Formulas[fiObject] = "c * X + 0.8 * V";
    TSSList constants;
    // The pointer is kept to change the value after the constant has joined the list.
    auto* c = new TScalar("c", 0.5);
    constants.Add(c);
    TModellingResults first, second;
    ASSERT_FALSE(RunModelling(input, constants, first));
    c->SetValue(0.25);
    ASSERT_FALSE(RunModelling(input, constants, second));
    EXPECT_FALSE(SameMatrix(first.FStates, second.FStates));
    // Step 0 does not use the object formula, and both runs draw the same numbers, so it stays
    // equal while later steps differ.
    EXPECT_EQ(first.FStates->GetElement(0, 0), second.FStates->GetElement(0, 0));
}

// The formulas reach the filters in their places: for a linear Gaussian study
// with matching structural functions every filter's D[e] follows the Riccati
// recursion of the Kalman filter.
TEST(RunModelling, LinearGaussianStudyFollowsTheRiccatiRecursion) {
    TStudyInput input;
    // Noise of 0.5 V and 0.5 W has variance 0.25, and 0.81 is 0.9 squared: these are the numbers
    // of the recursion below.
    input.Formulas = {"0.9 * X + 0.5 * V", "X + 0.5 * W", "0.9 * z", "0.81 * P + 0.25", "s", "Q + 0.25", "1"};
    input.Steps = 20;
    input.Iterations = 30000;
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    // Starts from the sample's own variance, so that its chance deviation from 1 is not charged to
    // the filters.
    double q = results.FStateVariance->GetElement(0);
    for (int k = 0; k < input.Steps; ++k) {
        // From q = 1 the update gives p = 1 - 1 / 1.25 = 0.2, and the prediction gives the next q
        // = 0.81 * 0.2 + 0.25 = 0.412.
        const double p = q - q * q / (q + 0.25);
        for (int f = 0; f < kFilterCount; ++f)
            EXPECT_NEAR(results.Filter(f).ErrorVariance->GetElement(k) / p, 1.0, 0.04) << f << " step " << k;
        q = 0.81 * p + 0.25;
    }
}

TEST(RunModelling, TheConditionallyOptimalFilterIgnoresTheStructuralFunctions) {
    TSSList constants;
    TModellingResults first, second;
    TStudyInput input = InitialStudy();
    ASSERT_FALSE(RunModelling(input, constants, first));
    input.Formulas[fiTau] = "0.1 * z";
    input.Formulas[fiTheta] = "P + 1";
    input.Formulas[fiF] = "Q + 1";
    ASSERT_FALSE(RunModelling(input, constants, second));
    EXPECT_TRUE(SameMatrix(first.FResultDUOF.Estimates, second.FResultDUOF.Estimates));
    // Shows that the changed functions did take effect, without which the equality above would
    // prove nothing.
    EXPECT_FALSE(SameMatrix(first.FResultAOF.Estimates, second.FResultAOF.Estimates));
    EXPECT_TRUE(SameMatrix(first.FStates, second.FStates));
}

TEST(RunModelling, LeavesTheFloatingPointSettingsAndLowMemoryAsItFoundThem) {
    // Called before the readings, so that whatever its first call sets up belongs to the baseline.
    ModelVariables();
    const uint16_t controlWord = ReadControlWord();
    const uint32_t mxcsr = ReadMxcsr();
    const std::size_t lowBlocks = LowLiveBlocks();
    TSSList constants;
    {
        TModellingResults results;
        ASSERT_FALSE(RunModelling(InitialStudy(), constants, results));
    }
    EXPECT_TRUE(SameControlWord(ReadControlWord(), controlWord));
    // The low six bits of MXCSR are sticky exception flags that ordinary arithmetic may raise;
    // only the control bits must return.
    EXPECT_EQ(ReadMxcsr() & ~0x3Fu, mxcsr & ~0x3Fu);
    EXPECT_EQ(LowLiveBlocks(), lowBlocks);
    // A value left on the x87 stack would take one of its eight registers from later code.
    EXPECT_EQ(X87StackDepth(), 0);
}

TEST(TModellingResults, ClearEmptiesEveryField) {
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(InitialStudy(), constants, results));
    results.Clear();
    EXPECT_FALSE(results.Complete());
    EXPECT_EQ(results.FStates, nullptr);
    EXPECT_EQ(results.FMeasurements, nullptr);
    EXPECT_EQ(results.FStateMean, nullptr);
    EXPECT_EQ(results.FStateVariance, nullptr);
    EXPECT_EQ(results.DispersionData, nullptr);
    EXPECT_EQ(results.CriteriaData, nullptr);
    for (int f = 0; f < kFilterCount; ++f) {
        EXPECT_EQ(results.Filter(f).Estimates, nullptr);
        EXPECT_EQ(results.Filter(f).MeanError, nullptr);
        EXPECT_EQ(results.Filter(f).ErrorVariance, nullptr);
    }
    // Clearing results that are already empty must do no harm.
    results.Clear();
    // Valid indices end at kFilterCount - 1, so this is the first one past the end.
    EXPECT_THROW(results.Filter(kFilterCount), EListError);
    EXPECT_EQ(FilterName(2), Cp1251("ДУОФ"));
    EXPECT_THROW(FilterName(-1), EListError);
}

}  // namespace
