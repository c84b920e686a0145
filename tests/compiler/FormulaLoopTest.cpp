// A formula's loop over a block against its calls one value at a time: the
// same doubles element by element, and a fault ends the loop at the element
// whose call faults, with that call's kind, every element before it stored.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "compiler/ExpressionAnalyzer.h"
#include "compiler/FormulaLoop.h"
#include "platform/FloatingPoint.h"
#include "tests/compiler/LowCells.h"
#include "tests/support/CallOutcome.h"

namespace {

struct TLoopCase {
    const char* Text;
    std::vector<double> X, Y;  // Y of one element: the same value for every element
};

TEST(FormulaLoop, EveryElementIsOneCallAndAFaultStopsAtItsElement) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TLoopCase cases[] = {
        {"0.2 * X * X + 0.8 * Y", {3, -1, 0.5, 1e-300}, {2, 4, -1, 7}},
        {"sin(X) * exp(-Y / 2) + cos(2 * X)", {0.1, 1e5, -3, 2}, {0.5}},  // extended precision inside
        {"X ^ 3 + X ^ -2 + X ^ Y", {2, -0.5, 3, 1.5}, {0.5}},             // the power loop's jumps and ECX
        {"abs(X) + arctg(X) - sqrt(abs(Y))", {-2, 0, 5, 1e308}, {-4, 9, 0, 1}},
        {"ln(X)", {2, 1, 0, -1}, {0}},                         // a zero divide at the third element
        {"sqrt(X) + 1 / Y", {4, 9, -1, 16}, {1, 0, 0, 2}},     // zero divide at the second, not the third's invalid
        {"X * 10 ^ 300 * Y", {1, 2, 3, 4}, {1, 1e10, -1, 1}},  // overflow at the second element
        {"X + Y", {1, nan, 3}, {0}},                           // a NaN argument is invalid where it is used
        // Repeated subterms, computed once in the loop built from the tree.
        {"2 * sin(X) * sin(X) - sin(X) + (X + Y) * (X + Y)", {0.1, 1e5, -3, 2}, {0.5}},
        {"sqrt(X - 1) * 2 + sqrt(X - 1)", {5, 2, 0.5, 3}, {0}},  // invalid at the third element
        {"exp(X) * Y + exp(X)", {1, 700, 800, 2}, {10}},         // overflow only where stored, at the third
        {"1 / (X - Y) + 1 / (X - Y)", {3, 2, 5}, {2}},           // zero divide at the second
        {"(X ^ Y) * (X ^ Y) + sign(X - 1) * sign(X - 1)", {2, -0.5, 1, 3}, {3, 2, 0.5, -2}},  // jumps, scratch
        // Right-nested too deep for the x87 registers: its own code, the registers' fault included.
        {"X + (X + (X + (X + (X + (X + (X + (X + sin(Y) * sin(Y))))))))", {1, 2}, {0.5}},
    };
    for (const TLoopCase& c : cases) {
        TLowCells cells;
        TExpressionAnalyzer analyzer(c.Text);
        cells.Set("X", 0);
        cells.Set("Y", 0);
        cells.BindAll(analyzer);
        const TCompiledFunction call = analyzer.Compile();

        // One call per element until the first fault.
        std::vector<double> expected(c.X.size(), -7.0);
        TOutcome expectedOutcome = TOutcome::ocValue;
        for (std::size_t i = 0; i < c.X.size() && expectedOutcome == TOutcome::ocValue; ++i) {
            cells.Set("X", c.X[i]);
            cells.Set("Y", c.Y.size() == 1 ? c.Y[0] : c.Y[i]);
            expectedOutcome = CallOutcome(call, expected[i]);
        }
        // The loop of the compiled bytes, and the one of the tree with its repeated subterms once.
        const TFormulaLoop ofBytes(TCodeBytes(analyzer.Code(), analyzer.Code() + analyzer.CodeSize()), cells["X"],
                                   cells["Y"]);
        const TFormulaLoop ofTree(*analyzer.Root(), nullptr, cells["X"], cells["Y"]);
        for (const TFormulaLoop* loop : {&ofBytes, &ofTree}) {
            const std::string which = std::string(c.Text) + (loop == &ofTree ? ", from the tree" : "");
            std::vector<double> got(c.X.size(), -7.0);
            const TOutcome outcome = RunOutcome([&] {
                loop->Run(c.X.data(), 1, c.Y.data(), c.Y.size() == 1 ? 0 : 1, got.data(), static_cast<int>(c.X.size()));
            });
            EXPECT_EQ(outcome, expectedOutcome) << which;
            EXPECT_EQ(0, std::memcmp(got.data(), expected.data(), got.size() * sizeof(double))) << which;

            TFloatingPointTraps traps;
            EXPECT_EQ(X87StackDepth(), 0) << which;
            EXPECT_TRUE(SameControlWord(ReadControlWord(), kTrapControlWord)) << which;
        }
    }
}

}  // namespace
