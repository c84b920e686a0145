#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "compiler/DerivedFormulaText.h"
#include "compiler/ExpressionAnalyzer.h"
#include "compiler/ExpressionParser.h"
#include "compiler/TermSimplification.h"

namespace {

// The parsed tree, simplified (as every derived tree is before writing).
struct TBuilt {
    explicit TBuilt(const std::string& text) {
        ParseFormula(text, Tree.Node);
        SimplifyTerm(Tree.Node);
    }
    TTermHolder Tree;
};

TEST(DerivedFormulaText, WritesOnlyNeededBracketsAndReadsBackToTheSameTree) {
    const struct {
        const char* Built;
        const char* Written;
    } cases[] = {
        {"0.2 * X * X + 0.8 * V", "0.2*X*X+0.8*V"},
        {"X-(Y-X)", "X-(Y-X)"},
        {"(X-Y)-X", "X-Y-X"},
        {"X+(Y+X)", "X+(Y+X)"},  // the tree as it is: floating-point sums do not reassociate
        {"X/(Y*X)", "X/(Y*X)"},
        {"(X/Y)*X", "X/Y*X"},
        {"X^(Y^2)", "X^(Y^2)"},
        {"(X^Y)^2", "X^Y^2"},
        {"(X+1)^2*Y", "(X+1)^2*Y"},
        {"-X+1", "(-X+1)"},  // a unary minus takes the whole expression
        {"(-X)+1", "(-X)+1"},
        {"X*-3", "X*(-3)"},
        {"(-2)^X", "(-2)^X"},
        {"sin(X/Y)+sqrt(-Y)", "sin(X/Y)+sqrt((-Y))"},
        {"sign(X)*abs(X)", "sign(X)*abs(X)"},
        {"1/3*X", "0.3333333333333333*X"},         // the fewest digits that read back exactly
        {"(0.1+0.2)*X", "0.30000000000000004*X"},  // 17 of them where needed
        {"2^70*X", "1180591620717411300000*X"},    // plain digits: the reader knows no exponent
        {"0.5^40*X", "0.0000000000009094947017729282*X"},
        {"sin(X)/(-0)", "sin(X)/(-0)"},
    };
    for (const auto& c : cases) {
        TBuilt built(c.Built);
        const std::optional<std::string> text = DerivedFormulaText(*built.Tree.Node);
        ASSERT_TRUE(text) << c.Built;
        EXPECT_EQ(*text, c.Written) << c.Built;
        // Read back, folded and all, it is the tree that was written.
        TExpressionAnalyzer reread(*text);
        EXPECT_EQ(reread.Root()->GetText(), built.Tree.Node->GetText()) << c.Built;
    }
}

TEST(DerivedFormulaText, NumbersReadBackBitForBit) {
    for (double value : {1.0 / 3, M_PI, 1e-200, 9.9999999999999995e253, 4.9406564584124654e-234, 123456789012345680.0,
                         0.1, 2.0 / 3e7, std::nextafter(1.0, 2.0), -1e100}) {
        TTermHolder number;
        number.Node = new TConstant(value);
        const std::optional<std::string> text = DerivedFormulaText(*number.Node);
        ASSERT_TRUE(text) << value;
        TExpressionAnalyzer reread(*text);
        EXPECT_EQ(std::bit_cast<uint64_t>(dynamic_cast<const TConstant&>(*reread.Root()).Value),
                  std::bit_cast<uint64_t>(value))
            << *text;
    }
}

TEST(DerivedFormulaText, ANumberBeyondTheReadersLengthIsRefused) {
    for (double value : {1e300, 1e-300, 5e-324}) {
        TTermHolder number;
        number.Node = new TConstant(value);
        EXPECT_FALSE(DerivedFormulaText(*number.Node)) << value;
    }
}

}  // namespace
