#include <gtest/gtest.h>

#include <cmath>

#include "compiler/CompilerErrors.h"
#include "compiler/DerivedFormulaText.h"
#include "compiler/ExpressionParser.h"
#include "compiler/TermDerivative.h"
#include "compiler/TermSimplification.h"
#include "tests/compiler/LowCells.h"
#include "tests/support/CallOutcome.h"

namespace {

struct TDerivativeCase {
    const char* Formula;
    const char* Variable;
    const char* ByHand;  // the derivative worked out on paper
};

class TermDerivative : public ::testing::Test {
protected:
    // The formula's value at the current cells, compiled from its text.
    double Value(const std::string& text) {
        TExpressionAnalyzer analyzer(text);
        Cells.BindAll(analyzer);
        double value = 0;
        EXPECT_EQ(CallOutcome(analyzer.Compile(), value), TOutcome::ocValue) << text;
        return value;
    }
    // The derivative, simplified and written as the derivation writes it.
    std::string DerivedText(const char* formula, const char* variable) {
        TExpressionAnalyzer analyzer(formula);
        TTermHolder derivative;
        derivative.Node = DeriveTerm(*analyzer.Root(), variable);
        if (!derivative.Node) return "";
        SimplifyTerm(derivative.Node);
        return DerivedFormulaText(*derivative.Node).value();
    }
    TLowCells Cells;
};

TEST_F(TermDerivative, EveryRuleGivesTheHandWorkedDerivativeAtEveryPoint) {
    const TDerivativeCase cases[] = {
        {"X*X", "X", "2*X"},
        {"3*X^2", "X", "6*X"},                // whole exponent
        {"X^3", "X", "3*X*X"},                // a negative X too: the code multiplies
        {"X^-2", "X", "-2/(X*X*X)"},          // negative whole exponent
        {"X^0.5", "X", "0.5/sqrt(X)"},        // fractional exponent
        {"(X+1)^1.5", "X", "1.5*sqrt(X+1)"},  //
        {"X^(2*Y)", "X", "2*Y*X^(2*Y-1)"},    // exponent free of X, not a number
        {"2^X", "X", "2^X*ln(2)"},            // variable exponent, base free of X
        {"X^X", "X", "X^X*(ln(X)+1)"},        // both
        {"(X+1)^Y", "Y", "(X+1)^Y*ln(X+1)"},  //
        {"X^1", "X", "1"},                    //
        {"sin(2*X)", "X", "2*cos(2*X)"},      //
        {"cos(X*X)", "X", "-2*X*sin(X*X)"},   //
        {"arctg(3*X)", "X", "3/(1+9*X*X)"},   //
        {"abs(X-1)", "X", "sign(X-1)"},       //
        {"abs(X*Y)*Y", "Y", "abs(X*Y)+Y*X*sign(X*Y)"},
        {"exp(-X)", "X", "-exp(-X)"},         //
        {"ln(X*X+1)", "X", "2*X/(X*X+1)"},    //
        {"sqrt(X+3)", "X", "0.5/sqrt(X+3)"},  //
        {"-X*Y", "X", "-Y"},                  // the unary minus takes X*Y
        {"X/Y", "X", "1/Y"},                  //
        {"X/Y", "Y", "-X/(Y*Y)"},             //
        {"(X+Y)/(X-Y)", "X", "-2*Y/((X-Y)*(X-Y))"},
        {"X#X#Y", "X", "2*X*Y"},        //
        {"A*X+B", "X", "A"},            // names of the constants table are held fixed
        {"K*X*X", "x", "2*K*X"},        // so is the step number; names in any case
        {"X-Y", "Y", "-1"},             //
        {"0.2*X*X+0.8*V", "V", "0.8"},  //
        {"sign(X)*X", "X", "sign(X)"},  // the sign is constant where it has a derivative
    };
    for (const auto& c : cases) {
        const std::string derived = DerivedText(c.Formula, c.Variable);
        for (double x : {0.3, 1.7, 2.5})
            for (double y : {0.8, 1.9}) {
                for (const char* name : {"X", "Y", "V"}) Cells.Set(name, name[0] == 'Y' ? y : x);
                Cells.Set("A", 2);
                Cells.Set("B", 3);
                Cells.Set("K", 4);
                const double expected = Value(c.ByHand), got = Value(derived);
                EXPECT_NEAR(got, expected, 1e-13 * std::fabs(expected))
                    << c.Formula << " d/d" << c.Variable << " = " << derived << " at " << x << ", " << y;
            }
    }
}

TEST_F(TermDerivative, ASubtreeFreeOfTheVariableHasAStructuralZero) {
    for (const char* formula : {"Y^2", "3", "sin(A)*exp(B)", "sign(X)", "K+A", "X^0"})
        EXPECT_EQ(DerivedText(formula, "X"), "") << formula;
}

TEST_F(TermDerivative, ATreeWithAnEmptySlotIsNotDerived) {
    TTermHolder tree;
    ParseFormula("*X", tree.Node);
    EXPECT_THROW(DeriveTerm(*tree.Node, "X"), ETreeNotBuild);
}

TEST_F(TermDerivative, AVeryDeepTreeIsDerivedWithoutRecursion) {
    std::string sum = "X";
    for (int i = 0; i < 200000; ++i) sum += "+X";
    TExpressionAnalyzer analyzer(sum);
    TTermHolder derivative;
    derivative.Node = DeriveTerm(*analyzer.Root(), "X");
    SimplifyTerm(derivative.Node);
    EXPECT_EQ(DerivedFormulaText(*derivative.Node), "200001");
}

}  // namespace
