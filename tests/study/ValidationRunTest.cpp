// The validation sample of a run: what it simulates, what it leaves alone, and
// what its filters give, each checked against a run that knows nothing of it.
#include <gtest/gtest.h>

#include <memory>

#include "app/study/StudyFile.h"
#include "app/study/ValidationResults.h"
#include "compiler/ExpressionAnalyzer.h"
#include "engine/Filters.h"
#include "engine/ModelVariables.h"
#include "platform/Cp1251.h"
#include "platform/FloatingPoint.h"
#include "tests/study/SameResults.h"

namespace {

// Adds the seed to what SameResults compares, so two runs with equal matrices but different
// starting seeds still count as different.
bool SameTraining(const TModellingResults& a, const TModellingResults& b) {
    return SameResults(a, b) && a.Seed == b.Seed;
}

// Compares by exact equality, without a tolerance. The sample's optimal bound is not part of it,
// so a test that asks for the bound has to compare that itself.
bool SameValidation(const TValidationResults& a, const TValidationResults& b) {
    bool same = a.Iterations == b.Iterations && SameMatrix(a.States.get(), b.States.get()) &&
                SameMatrix(a.Measurements.get(), b.Measurements.get()) &&
                SameMatrix(a.StateMean.get(), b.StateMean.get()) &&
                SameMatrix(a.StateVariance.get(), b.StateVariance.get()) &&
                SameMatrix(a.CriteriaData.get(), b.CriteriaData.get());
    // Once something differs, the short circuit skips the remaining filter comparisons.
    for (int f = 0; f < kFilterCount; ++f) same = same && SameFilterResult(a.Filters[f], b.Filters[f]);
    return same;
}

// The constants of the example studies, read once: the runs only read them.
TSSList& Constants() {
    // One list serves the whole test program, and Study refills it, so it holds the constants of
    // the latest Study call only.
    static TSSList constants;
    return constants;
}

// Builds a study from the initial one, or from an example file when a name is given. It also
// replaces the shared constants, so an input has to be run before Study is called for another
// example. Steps and iterations are set after loading, as the file would otherwise overwrite them.
TStudyInput Study(const char* example, int steps, int iterations) {
    TStudyInput input = InitialStudy();
    Constants().Clear();
    if (example) LoadStudy(std::string(TIRLAN_EXAMPLES_DIR) + "/" + example, input, Constants());
    input.Steps = steps;
    input.Iterations = iterations;
    return input;
}

// Works on a copy, so the caller's study stays without a sample and can serve as the reference
// run. An empty r2 gives the sample as many realizations as the run itself has.
TStudyInput WithValidation(TStudyInput input, std::optional<int> r2) {
    input.Validation = true;
    input.ValidationIterations = r2;
    return input;
}

// RunModelling returns a failure or nothing, hence ASSERT_FALSE for success. A failed ASSERT
// leaves only this function, not the test that called it, and it needs the function to return
// void.
void RunStudy(const TStudyInput& input, TModellingResults& results, int threads = 0) {
    TRunControl control;
    control.Threads = threads;
    ASSERT_FALSE(RunModelling(input, Constants(), results, control));
    ASSERT_TRUE(results.Complete());
}

TEST(ValidationRun, TrainingResultsAreThoseOfTheRunWithoutIt) {
    // The cast gives both list elements one type; a bare nullptr beside a string literal would
    // leave the loop's list without a deducible type.
    for (const char* example : {static_cast<const char*>(nullptr), "linear-gaussian.sfd"}) {
        const TStudyInput plain = Study(example, 9, 400);
        TModellingResults without, with;
        RunStudy(plain, without);
        EXPECT_EQ(without.Validation, nullptr);
        // 150 differs from the run's 400, so the size check below cannot pass by the default size.
        RunStudy(WithValidation(plain, 150), with);
        EXPECT_TRUE(SameTraining(without, with)) << (example ? example : "initial");
        ASSERT_NE(with.Validation, nullptr);
        EXPECT_EQ(with.Validation->Iterations, 150);
        EXPECT_FALSE(with.ValidationFailure);
    }
}

// The sample continues the generator: its realizations are those a run with
// R + R2 realizations makes after its first R, states and measurements alike.
TEST(ValidationRun, SampleIsTheNextRealizationsOfTheSameGenerator) {
    // The longer run has 190 realizations. Column i of the sample is matched with its column 120 +
    // i, so 0 goes with 120 and 69 with 189. Both runs have to start from the same seed for this
    // to hold.
    const int n = 6, r = 120, r2 = 70;
    TModellingResults longer, sampled;
    RunStudy(Study(nullptr, n, r + r2), longer);
    RunStudy(WithValidation(Study(nullptr, n, r), r2), sampled);
    const TValidationResults& v = *sampled.Validation;
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < r2; ++i) {
            ASSERT_EQ(v.States->GetElement(k, i), longer.FStates->GetElement(k, r + i)) << k << "," << i;
            ASSERT_EQ(v.Measurements->GetElement(k, i), longer.FMeasurements->GetElement(k, r + i)) << k << "," << i;
        }
}

TEST(ValidationRun, DefaultSizeIsTheRunsAndSameSeedGivesTheSameSampleOnAnyThreadCount) {
    TStudyInput input = WithValidation(Study(nullptr, 8, 300), std::nullopt);
    // With Fixing off and no seed given, the run chooses its own and reports it in Seed; handing
    // that back below has to reproduce both the training results and the sample.
    input.Fixing = false;
    TModellingResults clock;
    RunStudy(input, clock);
    ASSERT_TRUE(clock.Seed);
    EXPECT_EQ(clock.Validation->Iterations, 300);
    input.Seed = *clock.Seed;
    for (int threads : {1, 2, 3, 8, 0}) {
        TModellingResults replay;
        RunStudy(input, replay, threads);
        EXPECT_TRUE(SameTraining(clock, replay)) << threads;
        EXPECT_TRUE(SameValidation(*clock.Validation, *replay.Validation)) << threads;
    }
}

// The AOF fits nothing but its prior: on the sample it must be a fresh AOF
// whose x(0) row is the training one (so its prior is) and whose measurements
// are the sample's.
TEST(ValidationRun, AofOnTheSampleIsAFreshAofWithTheTrainingPrior) {
    // The default size matters here: the sample gets 500 columns like the training run, so the
    // x(0) row can be copied across column by column.
    const TStudyInput input = WithValidation(Study("nonlinear-sine.sfd", 10, 500), std::nullopt);
    TModellingResults results;
    RunStudy(input, results);
    const TValidationResults& v = *results.Validation;

    TMatrix states(v.States->Rows(), v.States->Cols(), "");
    for (int k = 0; k < states.Rows(); ++k)
        for (int i = 0; i < states.Cols(); ++i)
            states.SetElement(k, i, (k == 0 ? *results.FStates : *v.States).GetElement(k, i));
    std::array<std::unique_ptr<TExpressionAnalyzer>, fiCount> compilers;
    std::array<TCompiledFunction, fiCount> code{};
    TModelVariables& cells = ModelVariables();
    // Only tau to g are compiled, since the states and measurements are already given. The loop
    // relies on these indices being consecutive.
    for (int f = fiTau; f <= fiG; ++f) {
        compilers[f] = std::make_unique<TExpressionAnalyzer>(input.Formulas[f]);
        for (const auto& [name, cell] : {std::pair{"Z", &cells.Z}, {"P", &cells.P}, {"S", &cells.S}, {"Q", &cells.Q}})
            compilers[f]->BindVariable(name, cell);
        for (int c = 0; c < Constants().Count(); ++c) {
            auto* constant = dynamic_cast<TScalar*>(Constants().Items(c));
            // Binds the address of the value in the shared list, so the list must not be cleared
            // or refilled before RunAOF has finished.
            compilers[f]->BindVariable(constant->Name(), &constant->Value);
        }
        code[f] = compilers[f]->Compile();
    }
    FilterResult fresh{};
    CreateFilterResult(fresh, states.Rows(), states.Cols());
    {
        // The inner block limits the traps to the computation, so they are gone before the
        // comparisons.
        TFloatingPointTraps traps;
        RunAOF(states, *v.Measurements, code[fiTau], code[fiTheta], code[fiH], code[fiF], code[fiG], *fresh.Estimates);
        // Errors are taken against the sample's true states, not against the mixed matrix with the
        // training x(0).
        ComputeErrorStatistics(fresh, *v.States);
    }
    // Filter 0 is the AOF. These checks are EXPECT rather than ASSERT, so a mismatch still reaches
    // the release of fresh.
    EXPECT_TRUE(SameMatrix(fresh.MeanError, v.Filters[0].MeanError));
    EXPECT_TRUE(SameMatrix(fresh.ErrorVariance, v.Filters[0].ErrorVariance));
    ReleaseFilterResult(fresh);
}

TEST(ValidationRun, CriteriaOfTheSampleAreItsOwnStatistics) {
    TModellingResults results;
    RunStudy(WithValidation(Study(nullptr, 5, 100), 40), results);
    const TValidationResults& v = *results.Validation;
    EXPECT_EQ(v.CriteriaData->Name(), Cp1251("Критерии I[e] на проверочной выборке"));
    // Row 0 holds the step numbers and row 1 + f the criterion of filter f.
    ASSERT_EQ(v.CriteriaData->Rows(), 6);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(v.CriteriaData->GetElement(0, k), k);
        for (int f = 0; f < kFilterCount; ++f) {
            const double m = v.Filters[f].MeanError->GetElement(k);
            // The criterion is the mean square error: a mean error of 0.5 with variance 2 gives
            // 2.25.
            EXPECT_EQ(v.CriteriaData->GetElement(1 + f, k), m * m + v.Filters[f].ErrorVariance->GetElement(k));
        }
    }
    // Clearing drops the sample too, so v must not be used from here on.
    results.Clear();
    EXPECT_EQ(results.Validation, nullptr);
}

// Formulas that pass on the run's ten realizations and fault on the sample's
// 30000 (a square root of an extreme draw or prediction).
struct TFaultCase {
    const char* Object;
    const char* H;
    const char* Stage;
    const char* Place;  // the sample's realization, whose argument shows the fault
};
// The added term is zero wherever its root exists, so it changes no value until it faults. In the
// first case V + 3 is about -0.058, in the simulation; in the second s + 1.2 is about -0.069, in
// the AOF's check.
const TFaultCase kSampleFaults[] = {
    {"0.5 * X + V + 0 * sqrt(V + 3)", "s", "моделирования выборки проверки",
     "Формула a(X, V), шаг 1, реализация 210, X = -0.25603009570134183, V = -3.0581656292184727"},
    {"0.5 * X + V", "s + 0 * sqrt(s + 1.2)", "проверки АОФ",
     "Формула h(s, Q), шаг 2, реализация 169, s = -1.2691655780601792, Q = 1.131529509664939"},
};

TEST(ValidationRun, FaultOfTheSampleKeepsTheTrainingResultsAndSaysSoInOneMessage) {
    for (const TFaultCase& c : kSampleFaults) {
        TStudyInput input = Study(nullptr, 3, 10);
        input.Formulas = {c.Object, "X + W", "0.5 * z", "0.25 * P + 1", c.H, "Q + 1", "1"};
        TModellingResults without, with;
        RunStudy(input, without);
        RunStudy(WithValidation(input, 30000), with);
        EXPECT_TRUE(SameTraining(without, with)) << c.Stage;
        EXPECT_EQ(with.Validation, nullptr);
        ASSERT_TRUE(with.ValidationFailure) << c.Stage;
        EXPECT_EQ(with.ValidationFailure->Stage, Cp1251(c.Stage));
        EXPECT_EQ(Cp1251ToUtf8(with.ValidationFailure->Message),
                  std::string("Ошибка в операциях с плавающей точкой на этапе ") + c.Stage + "\n" + c.Place +
                      "\nПроверочная выборка не построена; результаты обучающей выборки сохранены.");
        // The next run starts afresh.
        TModellingResults again;
        RunStudy(WithValidation(Study(nullptr, 3, 10), 20), again);
        EXPECT_NE(again.Validation, nullptr);
        EXPECT_FALSE(again.ValidationFailure);
    }
}

TEST(ValidationRun, SampleSizeOutsideItsRangeIsRefusedLikeTheField) {
    // The nearest sizes outside the range on either side.
    for (int r2 : {9, 30001}) {
        TModellingResults results;
        // Calls RunModelling directly because RunStudy asserts success.
        const auto failure = RunModelling(WithValidation(Study(nullptr, 3, 10), r2), Constants(), results);
        ASSERT_TRUE(failure) << r2;
        EXPECT_EQ(Cp1251ToUtf8(failure->Message),
                  "Целочисленное поле [число итераций проверки]\nдолжно принадлежать множеству [10,30000].");
        // A refused size stops the whole run, unlike a fault within the sample, which leaves the
        // training results in place.
        EXPECT_FALSE(results.Complete());
    }
}

// The bound fits nothing, so on the sample it is simply the bound computed
// there; asking for the sample changes none of the run's own bound.
TEST(ValidationRun, BoundOfTheSampleIsTheBoundComputedOnIt) {
    TStudyInput input = Study("linear-gaussian.sfd", 6, 300);
    input.Optimal = true;
    TModellingResults without, with;
    RunStudy(input, without);
    RunStudy(WithValidation(input, 200), with);
    EXPECT_TRUE(SameTraining(without, with));
    ASSERT_TRUE(with.Optimal && without.Optimal && with.Optimal->Available());
    EXPECT_TRUE(SameFilterResult(with.Optimal->Result, without.Optimal->Result));
    const TValidationResults& v = *with.Validation;
    ASSERT_TRUE(v.Optimal && v.Optimal->Available());
    // Uses the constants this test's Study call loaded, together with the sample's own states and
    // measurements.
    TOptimalBound fresh = ComputeOptimalBound(input, Constants(), *v.States, *v.Measurements);
    ASSERT_TRUE(fresh.Available());
    EXPECT_TRUE(SameFilterResult(fresh.Result, v.Optimal->Result));
    ASSERT_EQ(v.CriteriaData->Rows(), 2 + kFilterCount);
    // The bound's row comes last, after the step row and the filters' rows.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(v.CriteriaData->GetElement(1 + kFilterCount, k), Criterion(fresh.Result, k));
}

}  // namespace
