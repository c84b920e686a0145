#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "compiler/CompiledFunction.h"
#include "compiler/CompilerErrors.h"
#include "compiler/ExpressionAnalyzer.h"
#include "platform/FloatingPoint.h"
#include "tests/compiler/LowCells.h"
#include "tests/support/CallOutcome.h"

namespace {

struct TRunCase {
    const char* Text;
    double X, Y;
    TOutcome Outcome;
    // Read only when Outcome is ocValue; the 0 in the fault rows is filler.
    double Expected;
};

class CompiledRun : public ::testing::Test {
protected:
    // Runs the formula at X = x, Y = y inside the trap settings.
    TOutcome Run(const std::string& text, double x, double y, double& value) {
        Cells.Set("X", x);
        Cells.Set("Y", y);
        TExpressionAnalyzer analyzer(text);
        Cells.BindAll(analyzer);
        // The analyzer is a local, so it still exists while the function it compiled is being
        // called.
        return CallOutcome(analyzer.Compile(), value);
    }

    // Enters the trap settings again and checks that the last call left no x87 register occupied
    // and that both control registers hold the expected settings. The text only labels a failure.
    void ExpectSettingsRestored(const char* text) {
        TFloatingPointTraps traps;
        EXPECT_EQ(X87StackDepth(), 0) << text;
        EXPECT_TRUE(SameControlWord(ReadControlWord(), kTrapControlWord)) << text;
        // The low six bits of MXCSR are sticky exception flags that ordinary arithmetic sets, so
        // they are masked out of the comparison.
        EXPECT_EQ(ReadMxcsr() & ~0x3Fu, kTrapMxcsr) << text;
    }

    TLowCells Cells;
};

// 2^63: the x87 sine and cosine accept only arguments of smaller magnitude.
const double kHuge = std::ldexp(1.0, 63);
constexpr TOutcome kV = TOutcome::ocValue;

TEST_F(CompiledRun, ValuesAndFaultsAreThoseOfTheCode) {
    const TRunCase cases[] = {
        {"0.2 * X * X + 0.8 * V", 3, 0, kV, 1.8},
        {"-X+1", 1, 0, kV, -2},
        {"2^3^2", 0, 0, kV, 64},
        {"X^2", -2, 0, kV, 4},  // a whole exponent multiplies: a negative base is fine
        {"X^3", -2, 0, kV, -8},
        {"X^-2", 2, 0, kV, 0.25},
        {"X^-1", 0, 0, kV, 0},  // a zero base gives 0 for any exponent
        {"X^0", 0, 0, kV, 1},
        {"X^Y", 2, 0.5, kV, std::sqrt(2.0)},
        {"X^Y", 2, 1, kV, 2},
        {"X^0.5", -4, 0, TOutcome::ocInvalidOp, 0},
        {"X^Y", 2, 3e9, TOutcome::ocInvalidOp, 0},  // beyond the 32-bit range of the exponent
        {"X^Y", 2, 100000, TOutcome::ocOverflow, 0},
        {"sin(X)", kHuge, 0, kV, kHuge},  // the unit leaves such an argument unchanged
        {"cos(X)", -kHuge * 2, 0, kV, -kHuge * 2},
        {"sin(X)", 0.5, 0, kV, std::sin(0.5)},
        {"arctg(X)", 1, 0, kV, std::atan(1.0)},
        {"exp(X)", 1, 0, kV, std::exp(1.0)},
        {"exp(X)", -1000, 0, kV, 0},
        {"ln(X)", 10, 0, kV, std::log(10.0)},
        {"abs(X)", -3, 0, kV, 3},
        {"sqrt(X)", 2, 0, kV, std::sqrt(2.0)},
        {"sign(X)", -3, 0, kV, -1},
        {"sign(X)", 0, 0, kV, 0},
        {"sign(X)", 2.5, 0, kV, 1},
        {"sign(X)", 1e-310, 0, kV, 1},                       // a denormal is no zero
        {"sign(X)*Y", -1e300, 7, kV, -7},                    // the sign leaves one value on the stack
        {"X+(X+(X+(X+(X+(X+(X+sign(X)))))))", 1, 0, kV, 8},  // and needs no register of its own
        {"1/X", 0, 0, TOutcome::ocZeroDivide, 0},
        {"X/Y", 0, 0, TOutcome::ocInvalidOp, 0},
        {"ln(X)", 0, 0, TOutcome::ocZeroDivide, 0},
        {"ln(X)", -1, 0, TOutcome::ocInvalidOp, 0},
        {"sqrt(X)", -1, 0, TOutcome::ocInvalidOp, 0},
        {"exp(X)", 1000, 0, TOutcome::ocOverflow, 0},  // beyond the double range only on the store
        {"X*X*X", 1e200, 0, TOutcome::ocOverflow, 0},
        {"X*X/X", 1e200, 0, kV, 1e200},                                       // extended range inside the code
        {"X*Y", 1e-200, 1e-200, kV, 0},                                       // underflow is quiet
        {"X+(X+(X+(X+(X+(X+(X+(X+X)))))))", 1, 0, TOutcome::ocInvalidOp, 0},  // needs 9 registers
        {"X+X+X+X+X+X+X+X+X", 1, 0, kV, 9},
        {"X+(X+(X+(X+(X+(X+(X+X))))))", 1, 0, kV, 8},  // exactly 8 registers
        // One call faulting twice reports the first fault.
        {"sqrt(X)+1/Y", -1, 0, TOutcome::ocInvalidOp, 0},
        {"1/Y+sqrt(X)", -1, 0, TOutcome::ocZeroDivide, 0},
        {"ln(Y)*exp(X)", 1000, 0, TOutcome::ocZeroDivide, 0},
    };
    Cells["V"];
    for (const TRunCase& c : cases) {
        double value = std::numeric_limits<double>::quiet_NaN();
        EXPECT_EQ(Run(c.Text, c.X, c.Y, value), c.Outcome) << c.Text << " at " << c.X << ", " << c.Y;
        if (c.Outcome == kV) {
            EXPECT_DOUBLE_EQ(value, c.Expected) << c.Text;
        }
        ExpectSettingsRestored(c.Text);
    }
}

TEST_F(CompiledRun, ExtendedPrecisionHoldsInsideTheCode) {
    double value = 0;
    // 1 + 2^-60 is exact in the 64-bit mantissa and lost in a double.
    ASSERT_EQ(Run("(X+Y)-X", 1, std::ldexp(1.0, -60), value), kV);
    // Exact comparison: doubles just above 1 are 2^-52 apart, so a sum rounded to double would be
    // 1 and the difference 0.
    EXPECT_EQ(value, std::ldexp(1.0, -60));
}

TEST_F(CompiledRun, TheNextCallAndTheNextRunWorkAfterAFault) {
    Cells.Set("X", 0);
    TExpressionAnalyzer analyzer("1/X");
    Cells.BindAll(analyzer);
    // Compiled once and called six times: the function refers to the cell of X, so setting X to 4
    // changes the result to 0.25 without a new Compile.
    const TCompiledFunction function = analyzer.Compile();
    for (int run = 0; run < 3; ++run) {
        // Built inside the loop, so each pass enters and leaves the trap settings after a fault
        // has been thrown through them.
        TFloatingPointTraps traps;
        Cells.Set("X", 0);
        EXPECT_THROW(CallCompiled(function), EZeroDivide);
        Cells.Set("X", 4);
        EXPECT_EQ(CallCompiled(function), 0.25);
        EXPECT_EQ(X87StackDepth(), 0);
    }
}

TEST_F(CompiledRun, AFaultEndsTheEnginesLoopWithItsKind) {
    // The way the engine calls: C++ arithmetic on the results, all in one try.
    Cells.Set("X", 1);
    TExpressionAnalyzer analyzer("X*X");
    Cells.BindAll(analyzer);
    const TCompiledFunction square = analyzer.Compile();
    TFloatingPointTraps traps;
    // volatile makes the compiler carry out each addition and store, so the arithmetic that has to
    // fault cannot be optimized away.
    volatile double sum = 0;
    auto loop = [&] {
        // At x = 1e150 the square is 1e300 and still fits, but times 1e10 it is 1e310, above the
        // double limit of about 1.8e308. The square itself would overflow only in the next pass,
        // at 1e160.
        for (double x = 1; x < 1e300; x *= 1e10) {
            *Cells["X"] = x;
            sum = sum + CallCompiled(square) * 1e10;  // the engine's own multiplication overflows first
        }
    };
    EXPECT_THROW(loop(), EOverflow);
    ExpectSettingsRestored("loop");
}

// A long double result is returned in the top x87 register under the System V convention, where
// CallCompiled also takes the result of compiled code.
long double OrdinaryFunction() { return 2.5L; }

TEST_F(CompiledRun, OrdinaryFunctionsHaveTheSameShape) {
    TFloatingPointTraps traps;
    EXPECT_EQ(CallCompiled(OrdinaryFunction), 2.5);
    EXPECT_EQ(X87StackDepth(), 0);
}

TEST_F(CompiledRun, ReleasingTheAnalyzersFreesEverything) {
    Cells.Set("X", 2);
    {
        TExpressionAnalyzer warm("X^2");  // the power code's scratch cell lives for good
        Cells.BindAll(warm);
        warm.Compile();
    }
    // Counted after the warm-up, or the scratch cell made by the first power formula would look
    // like a leak.
    const std::size_t before = LowLiveBlocks();
    for (int i = 0; i < 200; ++i) {
        TExpressionAnalyzer analyzer("X^3+sin(X)*2");
        Cells.BindAll(analyzer);
        analyzer.Compile();
        // A second Compile on the same analyzer must not lose the block of the first one.
        analyzer.Compile();
    }
    EXPECT_EQ(LowLiveBlocks(), before);
}

}  // namespace

namespace {

TEST_F(CompiledRun, AMegabyteOfSumCompilesAndRuns) {
    // The string ends at 1000001 characters: 500001 X and 500000 plus signs. The tree leans left
    // 500000 levels deep, so a walk that recursed once per level would need that much stack.
    std::string sum = "X";
    while (sum.size() < 1000000) sum += "+X";
    Cells.Set("X", 1);
    TExpressionAnalyzer analyzer(sum);
    Cells.BindAll(analyzer);
    const TCompiledFunction function = analyzer.Compile();
    TFloatingPointTraps traps;
    // One X for each odd position of the text, 500001 in all.
    EXPECT_EQ(CallCompiled(function), static_cast<double>((sum.size() + 1) / 2));
    // The text form adds a pair of brackets for each of the 500000 additions: 1000001 + 1000000
    // characters.
    EXPECT_EQ(analyzer.Root()->GetText().size(), sum.size() + 2 * (sum.size() / 2));
}

}  // namespace

namespace {

// As in a modelling run: seven blocks alive at once, a fault in any of them.
TEST_F(CompiledRun, FaultsPassThroughAnyOfSevenLiveBlocks) {
    // The calls below pick functions by their index in this list, so a new formula belongs at the
    // end.
    const char* texts[] = {"0.2*X*X+0.8*V", "X+W", "Z/P", "P+1", "sqrt(S)", "ln(Q)", "S^0.5*Q"};
    std::vector<std::unique_ptr<TExpressionAnalyzer>> analyzers;
    std::vector<TCompiledFunction> functions;
    // All cells are made first, because BindAll binds only those that exist when it is called.
    for (const char* name : {"X", "V", "W", "Z", "P", "S", "Q"}) Cells.Set(name, 1);
    for (const char* text : texts) {
        analyzers.push_back(std::make_unique<TExpressionAnalyzer>(text));
        Cells.BindAll(*analyzers.back());
        functions.push_back(analyzers.back()->Compile());
    }
    TFloatingPointTraps traps;
    Cells.Set("P", 0);
    EXPECT_THROW(CallCompiled(functions[2]), EZeroDivide);
    Cells.Set("S", -1);
    EXPECT_THROW(CallCompiled(functions[4]), EInvalidOp);
    EXPECT_THROW(CallCompiled(functions[6]), EInvalidOp);
    Cells.Set("Q", 0);
    EXPECT_THROW(CallCompiled(functions[5]), EZeroDivide);
    // After four faults the untouched X and V still give 0.2 + 0.8, and P, now 0, gives 0 + 1.
    EXPECT_DOUBLE_EQ(CallCompiled(functions[0]), 1.0);
    EXPECT_EQ(CallCompiled(functions[3]), 1.0);
}

}  // namespace
