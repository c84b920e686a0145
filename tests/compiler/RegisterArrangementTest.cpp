/*
 * Checks the x87 register count of a term tree against what happens when the compiled formula
 * runs, and the rearrangement that lowers this count. An analyzer parses the text, then its tree
 * is counted, or copied and arranged. In the test of sums, products and differences the arranged
 * tree is written back to text, so that it compiles and runs like any other formula.
 */
#include <gtest/gtest.h>

#include "compiler/DerivedFormulaText.h"
#include "compiler/ExpressionAnalyzer.h"
#include "compiler/RegisterArrangement.h"
#include "tests/compiler/LowCells.h"
#include "tests/support/CallOutcome.h"

namespace {

// Nests to the right, so the left operands wait in registers while the brackets are computed:
// eight divisions need nine registers. Chain("/", 2) is Y/(X/(X)); an odd depth puts X outermost.
std::string Chain(const char* op, int depth) {
    std::string text = "X";
    for (int i = 0; i < depth; ++i) text = std::string(i % 2 ? "Y" : "X") + op + "(" + text + ")";
    return text;
}

class RegisterArrangement : public ::testing::Test {
protected:
    // Runs the text's compiled code at X = 1.25, Y = 0.5.
    TOutcome Run(const std::string& text, double& value) {
        // The values are set before BindAll, which binds just the cells that exist by then.
        Cells.Set("X", 1.25);
        Cells.Set("Y", 0.5);
        TExpressionAnalyzer analyzer(text);
        Cells.BindAll(analyzer);
        return CallOutcome(analyzer.Compile(), value);
    }
    TLowCells Cells;
};

// The count is checked against the unit itself: a formula runs when it needs
// at most 8 registers and overflows the stack when it needs more.
TEST_F(RegisterArrangement, TheNeedIsWhatTheUnitAgreesWith) {
    const struct {
        std::string Text;
        int Need;
    } cases[] = {
        {"X", 1},
        {"X+X+X+X", 2},
        {"X+(X+X)", 3},
        {"ln(X)", 2},
        {"arctg(X)", 2},
        {"exp(X)", 3},
        {"X^2", 4},
        {"sign(X)", 1},
        {"X+(X+(X+(X+(X+(X+(X+X))))))", 8},
        {"X+(X+(X+(X+(X+(X+(X+(X+X)))))))", 9},
        {"X+(X+(X+(X+(X+(X+exp(X))))))", 9},
        {"X+(X+(X+(X+(X+exp(X)))))", 8},
        {"X+(X+(X+(X+(X^Y))))", 8},
        {"X+(X+(X+(X+(X+(X^Y)))))", 9},
        {Chain("/", 8), 9},
    };
    for (const auto& c : cases) {
        TExpressionAnalyzer analyzer(c.Text);
        EXPECT_EQ(RegistersNeeded(*analyzer.Root()), c.Need) << c.Text;
        double value = 0;
        EXPECT_EQ(Run(c.Text, value), c.Need <= kX87Registers ? TOutcome::ocValue : TOutcome::ocInvalidOp) << c.Text;
    }
}

TEST_F(RegisterArrangement, SumsProductsAndDifferencesAreArrangedToFitWithTheSameValue) {
    const struct {
        std::string Text;
        double Expected;  // by hand at X = 1.25, Y = 0.5
        int Need;         // after the arrangement
    } cases[] = {
        {"X+(X+(X+(X+(X+(X+(X+(X+X)))))))", 11.25, 2},
        {Chain("*", 9), 1.25 * 1.25 * 1.25 * 1.25 * 1.25 * 1.25 * 0.5 * 0.5 * 0.5 * 0.5, 2},
        {Chain("-", 9), 1.25 - (0.5 - (1.25 - (0.5 - (1.25 - (0.5 - (1.25 - (0.5 - (1.25 - 1.25)))))))), 2},
        {"X#(Y+(X*(Y+(X-(Y+(X*(Y+exp(X))))))))", 0, 3},
    };
    for (const auto& c : cases) {
        TExpressionAnalyzer analyzer(c.Text);
        TTermHolder arranged;
        arranged.Node = CopyTerm(*analyzer.Root());
        ArrangeRegisters(arranged.Node);
        EXPECT_EQ(RegistersNeeded(*arranged.Node), c.Need) << c.Text;
        double value = 0;
        ASSERT_EQ(Run(*DerivedFormulaText(*arranged.Node), value), TOutcome::ocValue) << c.Text;
        // Zero marks a row without a hand value, where the count and a run without a fault are
        // enough. The other results and their intermediate steps are exact in a double, so a new
        // order of operations cannot change a bit.
        if (c.Expected != 0) {
            EXPECT_EQ(value, c.Expected) << c.Text;
        }
    }
}

// The copy is arranged and then compared with the analyzer's own tree: the chain of eight
// divisions keeps its text and still needs nine registers.
TEST_F(RegisterArrangement, AQuotientThatNeedsTooManyStaysAsItIs) {
    TExpressionAnalyzer analyzer(Chain("/", 8));
    TTermHolder arranged;
    arranged.Node = CopyTerm(*analyzer.Root());
    ArrangeRegisters(arranged.Node);
    EXPECT_EQ(arranged.Node->GetText(), analyzer.Root()->GetText());
    EXPECT_EQ(RegistersNeeded(*arranged.Node), 9);
}

}  // namespace
