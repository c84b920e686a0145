// The vector form against the compiled x87 code, an independent implementation
// of the same formulas: values to a few ulp, the formula rules row by row, the
// blocks it hands back and the trap settings it leaves behind.

#include <gtest/gtest.h>

#include <cstring>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "compiler/CompiledFunction.h"
#include "compiler/ExpressionAnalyzer.h"
#include "compiler/MaskedSimdFaults.h"
#include "compiler/VectorFormula.h"
#include "platform/FloatingPoint.h"
#include "tests/compiler/LowCells.h"
#include "tests/support/CallOutcome.h"

namespace {

// The x87 keeps extended precision inside a formula; the vector form rounds
// every step to a double.
constexpr double kUlps = 4;

bool Close(double vector, double x87) {
    return std::fabs(vector - x87) <= kUlps * 0x1p-52 * std::fabs(x87) + 0x1p-1022;
}

// Every build this processor runs, the portable one first.
std::vector<const TVectorKernels*> RunnableKernels() {
    std::vector<const TVectorKernels*> kernels{&kPortableVectorKernels};
    if (ProcessorHasAvx()) kernels.push_back(&kAvxVectorKernels);
    if (ProcessorHasAvx512()) kernels.push_back(&kAvx512VectorKernels);
    return kernels;
}

class VectorFormula : public ::testing::Test {
protected:
    VectorFormula() {
        for (const char* name : {"X", "Y", "A"}) Cells[name];
        Cells.Set("A", 2.5);  // a constant: read from its cell, not from an array
    }

    // The formula's compiled x87 value at each (X[i], Y[i]).
    std::vector<double> X87Values(const std::string& text, const std::vector<double>& x, const std::vector<double>& y) {
        TExpressionAnalyzer analyzer(text);
        Cells.BindAll(analyzer);
        const TCompiledFunction function = analyzer.Compile();
        std::vector<double> values(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            Cells.Set("X", x[i]);
            Cells.Set("Y", y[i]);
            EXPECT_EQ(CallOutcome(function, values[i]), TOutcome::ocValue) << text << " at X=" << x[i] << " Y=" << y[i];
        }
        return values;
    }

    // The vector form's block over X and Y, inside the trap settings as the run
    // computes; false when it hands the block back.
    bool VectorValues(const std::string& text, const std::vector<double>& x, const std::vector<double>& y,
                      std::vector<double>& values, const TVectorKernels& kernels = BestVectorKernels()) {
        TExpressionAnalyzer analyzer(text);
        Cells.BindAll(analyzer);
        analyzer.Compile();
        TVectorFormula formula(*analyzer.Root(), kernels);
        values.assign(x.size(), 0.0);
        TFloatingPointTraps traps;
        return formula.Run({{Cells["X"], x.data()}, {Cells["Y"], y.data()}}, values.data(), x.size());
    }

    TLowCells Cells;
};

struct TRange {
    const char* Text;
    double Low, High;  // X and Y drawn from here
};

// Ranges keep away from a function's zeros, where a relative tolerance means nothing.
const TRange kRanges[] = {
    {"sin(X)", -3, 3},
    {"sin(X)", 0.5, 2.5},
    {"cos(X)", -1.5, 1.5},
    {"arctg(X)", -50, 50},
    {"exp(X)", -30, 30},
    {"ln(X)", 2, 1e6},
    {"ln(X)", 1e-6, 0.5},
    {"sqrt(X)", 0, 1e8},
    {"abs(X)", -5, 5},
    {"sign(X)", -5, 5},
    {"-X", -5, 5},
    {"X+Y", 1, 9},
    {"X-Y", -9, 9},
    {"X*Y", -1e5, 1e5},
    {"X#Y", -1e5, 1e5},
    {"X/Y", 0.1, 10},
    {"X^Y", 0.1, 10},   // fractional exponents: the library's power
    {"X^3", -10, 10},   // whole exponents: multiplications
    {"X^-4", 0.5, 10},  // and the reciprocal
    {"A*X+Y", 1, 5},    // a constant beside the arrays
    {"2 * sin(X) * exp(-Y / 2)", 0.2, 2.8},
    {"6.25 * (1 - cos(2 * X) * exp(-2 * Y)) / 2 + 0.25", 0.2, 1.4},
};

TEST_F(VectorFormula, AgreesWithTheCompiledCodeToAFewUlps) {
    std::mt19937_64 random(29);
    for (const TRange& range : kRanges) {
        std::uniform_real_distribution<double> draw(range.Low, range.High);
        std::vector<double> x(1001), y(1001);  // more than one pass, and a ragged last one
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = draw(random), y[i] = draw(random);
        const std::vector<double> x87 = X87Values(range.Text, x, y);
        std::vector<double> vector;
        ASSERT_TRUE(VectorValues(range.Text, x, y, vector)) << range.Text;
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_TRUE(Close(vector[i], x87[i]))
                << range.Text << " at X=" << x[i] << " Y=" << y[i] << ": " << vector[i] << " against " << x87[i];
    }
}

struct TRuleCase {
    const char* Text;
    double X, Y;
    bool HandedBack;
    double Expected;
};

const double kHuge = std::ldexp(1.0, 63);

TEST_F(VectorFormula, KeepsTheFormulaRulesOfTheCompiledCode) {
    const TRuleCase cases[] = {
        {"sin(X)", kHuge, 0, false, kHuge},  // the x87 leaves such an argument as it is
        {"sin(X)", -4 * kHuge, 0, false, -4 * kHuge},
        {"cos(X)", kHuge, 0, false, kHuge},
        {"cos(X)", 0, 0, false, 1},
        {"X^2", -3, 0, false, 9},  // a whole exponent multiplies: a negative base is fine
        {"X^3", -2, 0, false, -8},
        {"X^-2", 2, 0, false, 0.25},
        {"X^Y", 3, -1, false, 1.0 / 3},
        {"X^Y", 0, 0, false, 1},   // b = 0 comes first
        {"X^Y", 0, -1, false, 0},  // then a zero base gives 0 for any exponent
        {"X^Y", 0, 0.5, false, 0},
        {"X^Y", -0.0, 3, false, 0.0},  // +0, whatever the zero's sign
        {"X^Y", -7, 0, false, 1},
        {"X^Y", 2, 0.5, false, std::sqrt(2.0)},
        {"X^Y", 2, 40, false, 0x1p40},
        {"X^Y", -4, 0.5, true, 0},          // a negative base with a fractional exponent is invalid
        {"X^Y", 1, 2147483648.0, true, 0},  // a whole exponent that does not fit 32 bits is invalid
        {"X^Y", 10, 400, true, 0},          // overflow
        {"sign(X)", -3, 0, false, -1},
        {"sign(X)", 0, 0, false, 0},
        {"sign(X)", 2, 0, false, 1},
        {"abs(X)", -2, 0, false, 2},
        {"arctg(X)", 1e300, 0, false, std::atan(1e300)},
        {"ln(X)", 0, 0, true, 0},  // division by zero on the x87
        {"ln(X)", -1, 0, true, 0},
        {"sqrt(X)", -1, 0, true, 0},
        {"sqrt(X)", 0, 0, false, 0},
        {"1/X", 0, 0, true, 0},
        {"X/Y", 0, 0, true, 0},
        {"exp(X)", 1000, 0, true, 0},
        {"X*Y", 1e200, 1e200, true, 0},
        {"X*X/Y", 1e200, 1e300, true, 0},  // beyond a double inside, though not beyond the x87
        {"exp(X)", -1000, 0, false, 0},    // underflow is no fault
    };
    for (const TRuleCase& c : cases) {
        std::vector<double> value;
        const bool kept = VectorValues(c.Text, {c.X}, {c.Y}, value);
        EXPECT_EQ(!kept, c.HandedBack) << c.Text << " at X=" << c.X << " Y=" << c.Y;
        if (kept) {
            EXPECT_EQ(value[0], c.Expected) << c.Text << " at X=" << c.X << " Y=" << c.Y;
            EXPECT_EQ(std::signbit(value[0]), std::signbit(c.Expected)) << c.Text << " at X=" << c.X << " Y=" << c.Y;
        }
    }
}

// A right-nested sum keeps one array per level at once: the passes get
// shorter, the values stay exact (whole numbers).
TEST_F(VectorFormula, DeepTreesRunInShorterPasses) {
    for (int levels : {1, 700}) {  // 700: as deep as the longest formula text allows
        std::string text = "X";
        for (int i = 0; i < levels; ++i) text = "(X+" + text + ")";
        TExpressionAnalyzer analyzer(text);
        Cells.BindAll(analyzer);
        TVectorFormula formula(*analyzer.Root());
        std::vector<double> x(1001), values(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i) - 500;
        TFloatingPointTraps traps;
        ASSERT_TRUE(formula.Run({{Cells["X"], x.data()}}, values.data(), x.size())) << levels;
        for (std::size_t i = 0; i < x.size(); ++i) ASSERT_EQ(values[i], (levels + 1) * x[i]) << levels << " at " << i;
    }
}

TEST_F(VectorFormula, OneFaultingElementHandsTheWholeBlockBack) {
    for (const char* text : {"ln(X)", "Y/X", "exp(1000*X)", "X^0.5"}) {
        std::vector<double> x(3000, 0.5), y(3000, 1.0), values;
        ASSERT_TRUE(VectorValues(text, x, y, values)) << text;
        x[2999] = text[0] == 'e' ? 1 : text[0] == 'X' ? -1 : 0;  // the last element, in the last pass
        EXPECT_FALSE(VectorValues(text, x, y, values)) << text;
    }
}

// The library answers some domain errors with NaN and no flag; the kernels
// report them anyway.
TEST_F(VectorFormula, KernelsReportValuesThatAreNotFiniteWhateverTheFlags) {
    struct TKernelCase {
        TVectorFunction TVectorKernels::*Function;
        double Argument;
    } cases[] = {
        {&TVectorKernels::Ln, -1}, {&TVectorKernels::Ln, 0}, {&TVectorKernels::Sqrt, -1}, {&TVectorKernels::Exp, 800}};
    for (const TVectorKernels* kernels : RunnableKernels()) {
        for (const TKernelCase& c : cases) {
            alignas(kVectorAlignment) double values[kVectorLanes];
            std::fill(values, values + kVectorLanes, 1.0);
            values[2] = c.Argument;
            TMaskedSimdFaults masked;
            EXPECT_TRUE((kernels->*c.Function)(values, kVectorLanes)) << kernels->Name << " " << c.Argument;
        }
    }
}

TEST_F(VectorFormula, LeavesTheTrapSettingsAsItFoundThem) {
    for (const char* text : {"sin(X)+Y", "1/X", "ln(X)", "X^0.5", "exp(X*1000)"}) {
        TFloatingPointTraps traps;  // outermost: the check sees what the block left
        std::vector<double> values;
        (void)VectorValues(text, {0.0, -1.0, 3.0}, {1.0, 1.0, 1.0}, values);
        EXPECT_TRUE(SameControlWord(ReadControlWord(), kTrapControlWord)) << text;
        EXPECT_EQ(ReadMxcsr() & ~0x3Fu, kTrapMxcsr) << text;
        EXPECT_EQ(X87StackDepth(), 0) << text;
    }
}

// A variable without an array is one value: it and what is made of it alone
// are computed once and read by their operator as one value; the doubles are
// those of the same value in an array, on either side of every operator.
TEST_F(VectorFormula, AVariableReadFromItsCellGivesTheDoublesOfAnArray) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> draw(0.5, 3);
    std::vector<double> x(301), y(301);
    for (double& value : x) value = draw(random);
    for (const char* text :
         {"X - Y", "Y - X", "X / Y", "Y / X", "Y * X + Y", "Y ^ 3 - X ^ Y", "Y / A - A * Y",
          "(X + Y) * sin(Y) - Y / (X + 1)", "Y - Y * Y", "X * exp(-Y) + sin(Y * Y) / (Y + 1)", "exp(-Y / 2)",
          "ln(Y) - X ^ (Y * 0.5)", "2 ^ Y * X", "A * A * (1 - cos(2 * X) * exp(-2 * Y))"}) {
        TExpressionAnalyzer analyzer(text);
        Cells.BindAll(analyzer);
        analyzer.Compile();
        for (const TVectorKernels* kernels : RunnableKernels()) {
            TVectorFormula formula(*analyzer.Root(), *kernels);
            const double value = draw(random);
            std::fill(y.begin(), y.end(), value);
            Cells.Set("Y", value);
            std::vector<double> fromArray(x.size()), fromCell(x.size());
            TFloatingPointTraps traps;
            ASSERT_TRUE(formula.Run({{Cells["X"], x.data()}, {Cells["Y"], y.data()}}, fromArray.data(), x.size()));
            ASSERT_TRUE(formula.Run({{Cells["X"], x.data()}}, fromCell.data(), x.size()));
            EXPECT_EQ(0, std::memcmp(fromArray.data(), fromCell.data(), x.size() * sizeof(double)))
                << text << ", " << kernels->Name;
        }
    }
}

// An element's sine or cosine is the same whatever shares its vector: the
// library reduces arguments from 1e14 on another way, and once for the whole
// vector, which moved the last bit of its neighbours (about 1 % of arguments
// from 1e3 to 1e14 beside one of 1e15).
// A part made of one value that faults, or is not finite, hands the block back
// as it does in an array.
TEST_F(VectorFormula, AUniformPartThatFaultsHandsTheBlockBack) {
    const std::vector<double> x(40, 1.0);
    Cells.Set("Y", -1);
    for (const char* text : {"X + ln(Y)", "X * (1 / (Y + 1))", "sqrt(Y) + X", "X - exp(-800 * Y)", "X + (Y ^ 0.5)"}) {
        TExpressionAnalyzer analyzer(text);
        Cells.BindAll(analyzer);
        analyzer.Compile();
        for (const TVectorKernels* kernels : RunnableKernels()) {
            TVectorFormula formula(*analyzer.Root(), *kernels);
            std::vector<double> values(x.size());
            TFloatingPointTraps traps;
            EXPECT_FALSE(formula.Run({{Cells["X"], x.data()}}, values.data(), x.size()))
                << text << ", " << kernels->Name;
        }
    }
}

TEST_F(VectorFormula, SineAndCosineDoNotDependOnTheirNeighbours) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> exponent(std::log(1e3), std::log(1e14));
    for (const TVectorKernels* kernels : RunnableKernels()) {
        for (TVectorFunction function : {kernels->Sin, kernels->Cos}) {
            int differing = 0;
            for (int i = 0; i < 20000; ++i) {
                const double x = std::exp(exponent(random));
                alignas(kVectorAlignment) double alone[kVectorLanes], beside[kVectorLanes];
                std::fill(alone, alone + kVectorLanes, x);
                std::fill(beside, beside + kVectorLanes, i % 2 ? 1e15 : 3e18);
                beside[i % kVectorLanes] = x;
                TMaskedSimdFaults faults;
                EXPECT_FALSE(function(alone, kVectorLanes));
                EXPECT_FALSE(function(beside, kVectorLanes));
                differing += std::memcmp(&alone[0], &beside[i % kVectorLanes], sizeof(double)) != 0;
            }
            EXPECT_EQ(differing, 0) << kernels->Name;
        }
    }
}

TEST_F(VectorFormula, EveryPathGivesTheDoublesOfThePortablePath) {
    if (RunnableKernels().size() == 1) GTEST_SKIP() << "no AVX here";
    std::mt19937_64 random(63);
    // Arguments of every size the library reduces its own way, in one vector (not the x87's results).
    std::vector<TRange> ranges(std::begin(kRanges), std::end(kRanges));
    ranges.insert(ranges.end(), {{"sin(X)", -3e15, 3e15}, {"cos(X) + sin(Y)", -3e14, 3e14}});
    for (const TRange& range : ranges) {
        std::uniform_real_distribution<double> draw(range.Low, range.High);
        std::vector<double> x(1001), y(1001), wide, portable;
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = draw(random), y[i] = draw(random);
        ASSERT_TRUE(VectorValues(range.Text, x, y, portable, kPortableVectorKernels)) << range.Text;
        for (const TVectorKernels* kernels : RunnableKernels()) {
            ASSERT_TRUE(VectorValues(range.Text, x, y, wide, *kernels)) << range.Text;
            for (std::size_t i = 0; i < x.size(); ++i)
                ASSERT_EQ(wide[i], portable[i])
                    << range.Text << ", " << kernels->Name << " at X=" << x[i] << " Y=" << y[i];
        }
    }
}

}  // namespace
