#include <gtest/gtest.h>

#include "compiler/ExpressionParser.h"
#include "compiler/TermSimplification.h"
#include "compiler/TermSubstitution.h"
#include "platform/Exceptions.h"

namespace {

// The parsed tree, unfolded, simplified; in the fully bracketed text form.
std::string Simplified(const std::string& text) {
    TTermHolder tree;
    ParseFormula(text, tree.Node);
    SimplifyTerm(tree.Node);
    return tree.Node->GetText();
}

TEST(TermSimplification, FoldsNumbersAndDropsOnlyWhatChangesNoValue) {
    const struct {
        const char* Text;
        const char* Simplified;
    } cases[] = {
        {"2*3*X", "(6*X)"},
        {"X*2*3", "((X*2)*3)"},  // no reassociation: that would round differently
        {"X*1", "X"},
        {"1*X", "X"},
        {"X#1", "X"},
        {"X/1", "X"},
        {"X+0", "X"},
        {"0+X", "X"},
        {"X-0", "X"},
        {"0-X", "neg(X)"},
        {"0-(-X)", "X"},
        {"X^1", "X"},
        {"-(-X)", "X"},
        {"(2-2)*Y", "0"},            // a cell never holds an infinity
        {"Y*0", "0"},                //
        {"0*sin(X)", "(0*sin(X))"},  // sin(X) may be infinite... or fault: kept
        {"X^0", "(X^0)"},            // X may fault, and is kept
        {"1/X*1", "(1/X)"},          //
        {"(-2)^2*X", "(4*X)"},       // the power of the code: a negative base with a whole exponent
        {"(-2)^(-3)+X", "(-0.125+X)"},
        {"0^(-1)+X", "X"},  // the code's zero base gives 0, not the evaluator's 8.5E307
        {"2^0.5*X", "(1.4142135623731*X)"},
        {"sign(-3)*X", "(-1*X)"},
        {"sin(X+0)*1+0", "sin(X)"},
        {"X+(-2)", "(X-2)"},  // adding the negation is subtracting, exactly
        {"X-(-2)", "(X+2)"},
        {"X+(-sin(Y))", "(X-sin(Y))"},
        {"X-(-Y)", "(X+Y)"},
        {"X*(-2)", "(X*-2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Simplified(c.Text), c.Simplified) << c.Text;
}

TEST(TermSimplification, FoldingFaultsLeaveAsTheMathExceptions) {
    EXPECT_THROW(Simplified("X+1/0"), EZeroDivide);
    EXPECT_THROW(Simplified("X*ln(0)"), EZeroDivide);
    EXPECT_THROW(Simplified("sqrt(-1)+X"), EInvalidOp);
    EXPECT_THROW(Simplified("(-2)^0.5*X"), EInvalidOp);
    EXPECT_THROW(Simplified("X+10^400"), EOverflow);
}

TEST(TermSubstitution, EveryOccurrenceInAnyCaseTakesACopy) {
    TTermHolder tree, replacement;
    ParseFormula("x*X+sin(X)-Y", tree.Node);
    ParseFormula("X+1", replacement.Node);  // holds the name itself: not expanded again
    SubstituteVariable(tree.Node, "X", *replacement.Node);
    EXPECT_EQ(tree.Node->GetText(), "((((X+1)*(X+1))+sin((X+1)))-Y)");
    EXPECT_EQ(replacement.Node->GetText(), "(X+1)");
}

}  // namespace
