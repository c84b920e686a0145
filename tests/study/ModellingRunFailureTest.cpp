#include <gtest/gtest.h>

#include <new>

#include "app/study/ModellingRun.h"
#include "app/study/RunFailure.h"
#include "compiler/CompilerErrors.h"
#include "platform/Cp1251.h"
#include "platform/FloatingPoint.h"
#include "platform/LowMemory.h"

namespace {

bool Empty(const TModellingResults& r) {
    bool empty = !r.FStates && !r.FMeasurements && !r.FStateMean && !r.FStateVariance && !r.DispersionData &&
                 !r.CriteriaData;
    for (int f = 0; f < FilterCount; ++f)
        empty = empty && !r.Filter(f).Estimates && !r.Filter(f).MeanError && !r.Filter(f).ErrorVariance;
    return empty;
}

struct FailureCase {
    const char* Name;
    TFormulaIndex Formula;
    const char* Text;
    int Steps;
    int Iterations;
    const char* Stage;    // UTF-8
    const char* Message;  // UTF-8, complete
};

class RunFailures : public testing::TestWithParam<FailureCase> {};

// Every failure reaches the table with its stage; afterwards there are no
// results, nothing is left in low memory, and the next run works.
TEST_P(RunFailures, ReportedWithTheStageAndNothingLeft) {
    const FailureCase& c = GetParam();
    TStudyInput input = InitialStudy();
    input.Formulas[c.Formula] = Cp1251(c.Text);
    input.Steps = c.Steps;
    input.Iterations = c.Iterations;
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(InitialStudy(), constants, results));
    const std::size_t lowBlocks = LowLiveBlocks();
    const uint16_t controlWord = ReadControlWord();

    const auto failure = RunModelling(input, constants, results);
    ASSERT_TRUE(failure);
    EXPECT_EQ(Cp1251ToUtf8(failure->Stage), c.Stage);
    EXPECT_EQ(Cp1251ToUtf8(failure->Message), c.Message);
    EXPECT_TRUE(Empty(results));
    EXPECT_LE(LowLiveBlocks(), lowBlocks);
    EXPECT_TRUE(SameControlWord(ReadControlWord(), controlWord));
    EXPECT_EQ(X87StackDepth(), 0);

    EXPECT_FALSE(RunModelling(InitialStudy(), constants, results));
    EXPECT_TRUE(results.Complete());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunFailures,
    testing::Values(
        FailureCase{"ZeroF", fiF, "0", 8, 1000, "синтеза АОФ", "Деление на ноль на этапе синтеза АОФ"},
        FailureCase{"ZeroG", fiG, "0", 8, 1000, "синтеза МАОФ",
                    "Ошибка в операциях с плавающей точкой на этапе синтеза МАОФ"},
        FailureCase{"NoisePrediction", fiObject, "0.8 * V", 8, 1000, "синтеза ДУОФ",
                    "Ошибка в операциях с плавающей точкой на этапе синтеза ДУОФ"},
        FailureCase{"ConstantMeasurement", fiMeasure, "1", 8, 1000, "синтеза ДУОФ",
                    "Ошибка в операциях с плавающей точкой на этапе синтеза ДУОФ"},
        FailureCase{"Escaping", fiObject, "X * X + 2", 20, 1000, "моделирования работы системы",
                    "Вещественное переполнение на этапе моделирования работы системы"},
        // The initial study itself: one realization escapes at the largest size.
        FailureCase{"InitialStudyAtTheLargestSize", fiObject, "0.2 * X * X + 0.8 * V", 100, 30000,
                    "моделирования работы системы",
                    "Вещественное переполнение на этапе моделирования работы системы"},
        FailureCase{"HugeProduct", fiMeasure, "X * 10 ^ 200 * 10 ^ 200", 8, 1000, "моделирования работы системы",
                    "Вещественное переполнение на этапе моделирования работы системы"},
        FailureCase{"RootOfNegative", fiTheta, "sqrt(0 - 1 - P)", 8, 1000, "синтеза АОФ",
                    "Ошибка в операциях с плавающей точкой на этапе синтеза АОФ"},
        FailureCase{"HugeConstant", fiObject, "10 ^ 400 * X", 8, 1000, "компилирования a(X, V)",
                    "Вещественное переполнение на этапе компилирования a(X, V)"},
        FailureCase{"FoldedNaN", fiMeasure, "X * (0 / 0)", 8, 1000, "компилирования b(X, W)",
                    "Ошибка в операциях с плавающей точкой на этапе компилирования b(X, W)"},
        FailureCase{"FoldedDivision", fiH, "s + 1 / 0", 8, 1000, "компилирования h(s, Q)",
                    "Деление на ноль на этапе компилирования h(s, Q)"},
        FailureCase{"SyntaxInside", fiTau, "0.2 * (z $ z + P)", 8, 1000, "компилирования tau(z, P)",
                    "Синтаксическая ошибка (10). на этапе компилирования tau(z, P)\n0.2 * (z  { $ }  z + P)"},
        FailureCase{"SyntaxAtTheEnd", fiTau, "0.2 * (z * z + P", 8, 1000, "компилирования tau(z, P)",
                    "Синтаксическая ошибка (17). на этапе компилирования tau(z, P)\n0.2 * (z * z + P {  } "},
        FailureCase{"UnboundName", fiTheta, "z + k", 8, 1000, "компилирования theta(z, P)",
                    "Переменная k не определена. на этапе компилирования theta(z, P)"},
        FailureCase{"OtherFormulasNames", fiH, "s + X", 8, 1000, "компилирования h(s, Q)",
                    "Переменная X не определена. на этапе компилирования h(s, Q)"},
        FailureCase{"UnknownFunction", fiG, "sin2(s)", 8, 1000, "компилирования G(s, Q)",
                    "Неизвестная функция sin2(.). на этапе компилирования G(s, Q)"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct CountCase {
    const char* Name;
    int Steps, Iterations;
    const char* Message;
};

class RefusedCounts : public testing::TestWithParam<CountCase> {};

TEST_P(RefusedCounts, NeverRun) {
    TStudyInput input = InitialStudy();
    input.Steps = GetParam().Steps;
    input.Iterations = GetParam().Iterations;
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(InitialStudy(), constants, results));
    const auto failure = RunModelling(input, constants, results);
    ASSERT_TRUE(failure);
    EXPECT_EQ(Cp1251ToUtf8(failure->Stage), "инициализации");
    EXPECT_EQ(Cp1251ToUtf8(failure->Message), GetParam().Message);
    EXPECT_TRUE(Empty(results));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, RefusedCounts,
    testing::Values(
        CountCase{"OneStep", 1, 1000, "Целочисленное поле [число шагов]\nдолжно принадлежать множеству [2,100]."},
        CountCase{"TooManySteps", 101, 1000,
                  "Целочисленное поле [число шагов]\nдолжно принадлежать множеству [2,100]."},
        CountCase{"FiveRealizations", 8, 5,
                  "Целочисленное поле [число итераций]\nдолжно принадлежать множеству [10,30000]."},
        CountCase{"NegativeRealizations", 8, -1000,
                  "Целочисленное поле [число итераций]\nдолжно принадлежать множеству [10,30000]."}),
    [](const auto& info) { return std::string(info.param.Name); });

// The table itself, for kinds a run cannot easily be made to raise.
TEST(DescribeRunFailure, KindsInTableOrder) {
    const std::string stage = Cp1251("инициализации");
    const auto describe = [&](auto failure) {
        const auto reported = DescribeRunFailure(std::make_exception_ptr(failure), stage, "");
        return reported ? Cp1251ToUtf8(reported->Message) : std::string("(not reported)");
    };
    EXPECT_EQ(describe(std::bad_alloc()), "Недостаточно оперативной памяти на этапе инициализации");
    EXPECT_EQ(describe(EOutOfMemory("")), "Недостаточно оперативной памяти на этапе инициализации");
    EXPECT_EQ(describe(EAccessViolation("")), "Ошибка в операциях с плавающей точкой на этапе инициализации");
    EXPECT_EQ(describe(EAbort("")), "Ошибка в операциях с плавающей точкой на этапе инициализации");
    EXPECT_EQ(describe(ETreeNotBuild(Cp1251("Синтаксическая ошибка."))),
              "Синтаксическая ошибка. на этапе инициализации");
    EXPECT_EQ(describe(EConvertError("")), "(not reported)");
    // A syntax message without a position still shows the formula, marked at its end.
    const auto unplaced = DescribeRunFailure(std::make_exception_ptr(ESyntaxError(Cp1251("Синтаксическая ошибка."))),
                                             stage, "ab");
    ASSERT_TRUE(unplaced);
    EXPECT_EQ(Cp1251ToUtf8(unplaced->Message), "Синтаксическая ошибка. на этапе инициализации\nab {  } ");
    EXPECT_EQ(describe(std::runtime_error("")), "(not reported)");
}

TEST(MarkSyntaxError, AroundThePositionOrAtTheEnd) {
    EXPECT_EQ(MarkSyntaxError("abc", 1), " { a } bc");
    EXPECT_EQ(MarkSyntaxError("abc", 3), "ab { c } ");
    EXPECT_EQ(MarkSyntaxError("abc", 4), "abc {  } ");
    EXPECT_EQ(MarkSyntaxError("", 1), " {  } ");
    EXPECT_EQ(MarkSyntaxError("abc", 0), " { a } bc");
}

}  // namespace
