/*
 * Checks the term tree itself, without compiling it: the text it prints, the folding of constant
 * parts and the values Evaluate computes. Constructing an analyzer parses and folds, so a faulty
 * constant part throws there, before a variable is bound. Evaluate reads variables through the
 * bound cells, which must therefore be bound first and outlive the evaluation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "compiler/CompilerErrors.h"
#include "compiler/ExpressionAnalyzer.h"
#include "platform/Cp1251.h"
#include "platform/FloatingPoint.h"
#include "tests/compiler/LowCells.h"

namespace {

std::string FoldedText(const std::string& text) { return TExpressionAnalyzer(text).Root()->GetText(); }

TEST(TermTree, TextFormIsFullyBracketedAfterFolding) {
    // Folding replaces subtrees made of constants alone: 2*3*X groups as (2*3)*X and folds, while
    // X*2*3 groups as (X*2)*3 and does not. It drops no neutral factor either, so Sign(2) becomes
    // 1 and stays in the product. Numbers show at most 15 significant digits without trailing
    // zeros, which is why the root of 2 ends after 14.
    const struct {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"0.2 * X * X + 0.8 * V", "(((0.2*X)*X)+(0.8*V))"},
        {"2+3", "5"},
        {"X*(2+3)", "(X*5)"},
        {"2*3*X", "(6*X)"},
        {"X*2*3", "((X*2)*3)"},
        {"[X+1]*2", "((X+1)*2)"},
        {"-X", "neg(X)"},
        {"-3", "-3"},
        {"sin(X)+arctg(y)", "(sin(X)+arctg(y))"},
        {"SIGN(X)*Sign(2)", "(sign(X)*1)"},
        {"X#Y^Z/W-V", "(((X#(Y^Z))/W)-V)"},
        {"0^0", "1"},
        {"0^(-1)", "8.5E307"},
        {"1/3", "0.333333333333333"},
        {"2^0.5", "1.4142135623731"},
        {"123456789012345", "123456789012345"},
        {"1234567890123456", "1.23456789012346E15"},
        {"100000000000000000000", "1E20"},
        {"0.00001", "0.00001"},
        {"0.000001", "1E-6"},
        {"0.0000015", "1.5E-6"},
        {"1000", "1000"},
        {"pi", "3.14159265358979"},
    };
    for (const auto& c : cases) EXPECT_EQ(FoldedText(c.Text), c.Expected) << c.Text;
}

TEST(TermTree, TextFormKeepsThePointUnderACommaLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8")) GTEST_SKIP() << "no comma locale here";
    EXPECT_EQ(FoldedText("X*2.5"), "(X*2.5)");
    // The locale belongs to the whole process, so later tests would inherit it. The check above is
    // an EXPECT, so its failure still reaches this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(TermTree, FoldingReplacesTheWholeConstantPart) {
    TExpressionAnalyzer analyzer("sqrt(16)*X");
    // The node types are checked as well as the value; the ASSERT guards the dereference that
    // follows.
    auto* product = dynamic_cast<const TBinaryOperator*>(analyzer.Root());
    ASSERT_NE(product, nullptr);
    auto* folded = dynamic_cast<const TConstant*>(product->Left);
    ASSERT_NE(folded, nullptr);
    EXPECT_EQ(folded->Value, 4);
    EXPECT_EQ(dynamic_cast<const TBinaryOperator*>(TExpressionAnalyzer("[1+2]").Root()), nullptr);
}

TEST(TermTree, FoldingFaultsFailTheCreation) {
    EXPECT_THROW(TExpressionAnalyzer("1/0"), EZeroDivide);
    EXPECT_THROW(TExpressionAnalyzer("ln(0)"), EZeroDivide);
    EXPECT_THROW(TExpressionAnalyzer("sqrt(-1)"), EInvalidOp);
    EXPECT_THROW(TExpressionAnalyzer("(-2)^2"), EInvalidOp);
    EXPECT_THROW(TExpressionAnalyzer("0/0"), EInvalidOp);
    EXPECT_THROW(TExpressionAnalyzer("ln(-1)"), EInvalidOp);
    EXPECT_THROW(TExpressionAnalyzer("exp(1000)"), EOverflow);
    EXPECT_THROW(TExpressionAnalyzer("X+1/0"), EZeroDivide);
    // The first subtree folded is the leftmost: its kind is reported.
    EXPECT_THROW(TExpressionAnalyzer("X*(1/0)+X*sqrt(-1)"), EZeroDivide);
    // The same two faults in the other order give the other exception, so position decides and not
    // the kind of fault.
    EXPECT_THROW(TExpressionAnalyzer("X*sqrt(-1)+X*(1/0)"), EInvalidOp);
    EXPECT_TRUE(SameControlWord(ReadControlWord(), 0x037F));  // folding left the traps behind
}

TEST(TermTree, EvaluateFollowsTheTreeRules) {
    TFloatingPointTraps traps;
    TLowCells cells;
    // Builds a new analyzer for each call; X must have its cell before BindAll, which binds just
    // the existing ones.
    auto value = [&](const std::string& text, double x) {
        cells.Set("X", x);
        TExpressionAnalyzer analyzer(text);
        cells.BindAll(analyzer);
        return analyzer.Root()->Evaluate();
    };
    // From 2^63 on, the tree gives 0 for a sine, whereas the compiled code leaves the argument as
    // it is.
    EXPECT_EQ(value("sin(X)", std::ldexp(1.0, 63)), 0);
    EXPECT_EQ(value("cos(X)", -std::ldexp(1.0, 64)), 0);
    EXPECT_EQ(value("X^0", 0), 1);
    EXPECT_EQ(value("X^2", 0), 0);
    // A zero base with a negative exponent gives this large number instead of a fault, unlike 1/X
    // below.
    EXPECT_EQ(value("X^-1", 0), 8.5e307);
    EXPECT_DOUBLE_EQ(value("X^10", 2), 1024);
    EXPECT_THROW(value("X^2", -2), EInvalidOp);  // a negative base has no logarithm
    EXPECT_THROW(value("1/X", 0), EZeroDivide);
    EXPECT_THROW(value("X*X", 1e200), EOverflow);
    EXPECT_EQ(value("X*X", 1e-200), 0);  // underflow is quiet
    EXPECT_EQ(value("sign(X)", -0.5), -1);
    EXPECT_EQ(value("sign(X)", 0), 0);
    // A subnormal argument still counts as positive and is not taken for zero.
    EXPECT_EQ(value("sign(X)", 1e-310), 1);
}

TEST(TermTree, EvaluateOfAnUnboundVariableNamesIt) {
    TExpressionAnalyzer analyzer("X+Y");
    try {
        analyzer.Root()->Evaluate();
        FAIL();
    } catch (const EVariableUnassigned& error) {
        // X is the left operand and is reached first, so the error names X although Y is unbound
        // too. The message is in code page 1251 and is converted to match the UTF-8 literal.
        EXPECT_EQ(Cp1251ToUtf8(error.Message()), "Переменная X не определена.");
    }
}

TEST(TermTree, BindingIgnoresLatinCaseAndTheLastWins) {
    TLowCells cells;
    cells.Set("first", 1);
    cells.Set("second", 2);
    TExpressionAnalyzer analyzer("x+X*alpha_1");
    analyzer.BindVariable("X", cells["first"]);
    analyzer.BindVariable("x", cells["second"]);
    analyzer.BindVariable("ALPHA_1", cells["first"]);
    analyzer.BindVariable("unused", cells["first"]);
    TFloatingPointTraps traps;
    // Both spellings of X read the second cell: 2 + 2 * 1 = 4. If the first binding won, the sum
    // would be 2; if case mattered, it would be 3.
    EXPECT_EQ(analyzer.Root()->Evaluate(), 4);
}

// The study's constants bind all at once, after the model variables: the same
// cells as binding them one by one in that order.
TEST(TermTree, NamesBoundAllAtOnceAreBoundAsOneByOne) {
    TLowCells cells;
    cells.Set("first", 1);
    cells.Set("second", 2);
    cells.Set("third", 3);
    TExpressionAnalyzer analyzer("x+X*alpha_1+V*v+q");
    analyzer.BindVariable("X", cells["third"]);  // replaced by the later cells of its name
    analyzer.BindVariable("V", cells["third"]);  // none of the later cells has its name: kept
    analyzer.BindVariable("Q", cells["first"]);
    TNamedCells named;
    named.Add("X", cells["first"]);
    named.Add("x", cells["second"]);
    named.Add("ALPHA_1", cells["first"]);
    named.Add("unused", cells["first"]);
    named.Add("q", cells["third"]);
    analyzer.BindVariables(named);
    TFloatingPointTraps traps;
    // X is 2 from the last cell added under its name, V keeps its earlier 3, and q changes from 1
    // to 3, which makes 16.
    EXPECT_EQ(analyzer.Root()->Evaluate(), 2 + 2 * 1 + 3 * 3 + 3);
    EXPECT_EQ(named.Find("Alpha_1"), cells["first"]);
    EXPECT_EQ(named.Find("alpha_2"), nullptr);
}

}  // namespace
