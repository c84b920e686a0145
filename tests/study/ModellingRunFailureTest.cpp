/*
 * Drives whole modelling runs into failure and checks the report, the state left behind and that a
 * later run succeeds. RunModelling gives nothing on success and a stage with a message on failure.
 * The runs take their cases from the shared table of failing studies and from a short list of
 * refused counts. The last tests call the message table and the formula marking directly, without
 * a run.
 */
#include <gtest/gtest.h>

#include <new>

#include "app/study/ModellingRun.h"
#include "app/study/RunFailure.h"
#include "compiler/CompilerErrors.h"
#include "platform/Cp1251.h"
#include "platform/FloatingPoint.h"
#include "platform/LowMemory.h"
#include "tests/study/FailingStudies.h"
#include "tests/study/SameResults.h"

namespace {

// Instantiated below with the shared table, one test for each row and named after it.
class RunFailures : public testing::TestWithParam<TFailureCase> {};

// Every failure reaches the table with its stage; afterwards there are no
// results, nothing is left in low memory, and the next run works.
TEST_P(RunFailures, ReportedWithTheStageAndNothingLeft) {
    const TFailureCase& c = GetParam();
    TStudyInput input = InitialStudy();
    input.Formulas[c.Formula] = Cp1251(c.Text);
    input.Steps = c.Steps;
    input.Iterations = c.Iterations;
    TSSList constants;
    TModellingResults results;
    // A good run comes first so that the results are full: only then does finding them empty later
    // show that the failing run cleared them. It also comes before the two readings below, which
    // serve as the baseline.
    ASSERT_FALSE(RunModelling(InitialStudy(), constants, results));
    const std::size_t lowBlocks = LowLiveBlocks();
    const uint16_t controlWord = ReadControlWord();

    const auto failure = RunModelling(input, constants, results);
    ASSERT_TRUE(failure);
    EXPECT_EQ(Cp1251ToUtf8(failure->Stage), c.Stage);
    EXPECT_EQ(Cp1251ToUtf8(failure->Message), c.Message);
    EXPECT_TRUE(Empty(results));
    // At most, not equal: the baseline was taken while the first run's results were alive, and the
    // failing run has emptied them.
    EXPECT_LE(LowLiveBlocks(), lowBlocks);
    // A floating-point failure can leave the unit's exception masks changed or values on its
    // register stack; either would disturb later calculations in the same process.
    EXPECT_TRUE(SameControlWord(ReadControlWord(), controlWord));
    EXPECT_EQ(X87StackDepth(), 0);

    EXPECT_FALSE(RunModelling(InitialStudy(), constants, results));
    EXPECT_TRUE(results.Complete());
}

INSTANTIATE_TEST_SUITE_P(Table, RunFailures, testing::ValuesIn(kFailingStudies),
                         [](const auto& info) { return std::string(info.param.Name); });

// The initial study with other counts, each just outside or far outside its range; the formulas
// stay good, so the counts alone cause the refusal.
struct TCountCase {
    const char* Name;
    int Steps, Iterations;
    const char* Message;
};

class RefusedCounts : public testing::TestWithParam<TCountCase> {};

TEST_P(RefusedCounts, NeverRun) {
    TStudyInput input = InitialStudy();
    input.Steps = GetParam().Steps;
    input.Iterations = GetParam().Iterations;
    TSSList constants;
    TModellingResults results;
    // Fills the results, so that the refused run is seen to empty them as well.
    ASSERT_FALSE(RunModelling(InitialStudy(), constants, results));
    const auto failure = RunModelling(input, constants, results);
    ASSERT_TRUE(failure);
    // The counts are checked in the first stage, and the message is the input field's own warning
    // without the "на этапе" ending other failures get.
    EXPECT_EQ(Cp1251ToUtf8(failure->Stage), "инициализации");
    EXPECT_EQ(Cp1251ToUtf8(failure->Message), GetParam().Message);
    EXPECT_TRUE(Empty(results));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, RefusedCounts,
    testing::Values(TCountCase{"OneStep", 1, 1000,
                               "Целочисленное поле [число шагов]\nдолжно принадлежать множеству [2,100]."},
                    TCountCase{"TooManySteps", 101, 1000,
                               "Целочисленное поле [число шагов]\nдолжно принадлежать множеству [2,100]."},
                    TCountCase{"FiveRealizations", 8, 5,
                               "Целочисленное поле [число итераций]\nдолжно принадлежать множеству [10,30000]."},
                    TCountCase{"NegativeRealizations", 8, -1000,
                               "Целочисленное поле [число итераций]\nдолжно принадлежать множеству [10,30000]."}),
    [](const auto& info) { return std::string(info.param.Name); });

// The table itself, for kinds a run cannot easily be made to raise.
TEST(DescribeRunFailure, KindsInTableOrder) {
    const std::string stage = Cp1251("инициализации");
    // Taken by value with its own type, because make_exception_ptr copies by the static type and a
    // base reference would cut the exception down.
    const auto describe = [&](auto failure) {
        const auto reported = DescribeRunFailure(std::make_exception_ptr(failure), stage, "");
        return reported ? Cp1251ToUtf8(reported->Message) : std::string("(not reported)");
    };
    EXPECT_EQ(describe(std::bad_alloc()), "Недостаточно оперативной памяти на этапе инициализации");
    EXPECT_EQ(describe(EOutOfMemory("")), "Недостаточно оперативной памяти на этапе инициализации");
    // Failures without a text of their own, such as an access violation or an abort, get the
    // floating-point message. A conversion error and a plain runtime_error are not reported at
    // all.
    EXPECT_EQ(describe(EAccessViolation("")), "Ошибка в операциях с плавающей точкой на этапе инициализации");
    EXPECT_EQ(describe(EAbort("")), "Ошибка в операциях с плавающей точкой на этапе инициализации");
    EXPECT_EQ(describe(ETreeNotBuild(Cp1251("Синтаксическая ошибка."))),
              "Синтаксическая ошибка. на этапе инициализации");
    EXPECT_EQ(describe(EConvertError("")), "(not reported)");
    // A syntax message without a position still shows the formula, marked at its end.
    const auto unplaced =
        DescribeRunFailure(std::make_exception_ptr(ESyntaxError(Cp1251("Синтаксическая ошибка."))), stage, "ab");
    ASSERT_TRUE(unplaced);
    EXPECT_EQ(Cp1251ToUtf8(unplaced->Message), "Синтаксическая ошибка. на этапе инициализации\nab {  } ");
    EXPECT_EQ(describe(std::runtime_error("")), "(not reported)");
}

// Positions count from 1 and the character there goes between the braces. Past the end, as with 4
// in "abc", the braces stay empty; 0 is treated as 1.
TEST(MarkSyntaxError, AroundThePositionOrAtTheEnd) {
    EXPECT_EQ(MarkSyntaxError("abc", 1), " { a } bc");
    EXPECT_EQ(MarkSyntaxError("abc", 3), "ab { c } ");
    EXPECT_EQ(MarkSyntaxError("abc", 4), "abc {  } ");
    EXPECT_EQ(MarkSyntaxError("", 1), " {  } ");
    EXPECT_EQ(MarkSyntaxError("abc", 0), " { a } bc");
}

}  // namespace
