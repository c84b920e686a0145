/*
 * Checks how formula text becomes a tree: the values the grammar gives, the position or function
 * named by an error, and the limits on nesting and number length. Most tests only create a
 * TExpressionAnalyzer, since parsing and folding happen in its constructor, and turn the outcome
 * into a number or a string through the helpers below. Compile is called just where a formula
 * passes creation and has to fail later. Two tests also compare sizes or block counts that a
 * failed or very long formula could upset.
 */
#include <gtest/gtest.h>

#include <string>

#include "compiler/CompilerErrors.h"
#include "compiler/ExpressionAnalyzer.h"
#include "compiler/ExpressionParser.h"
#include "core/TextHelpers.h"
#include "platform/Cp1251.h"
#include "platform/FloatingPoint.h"
#include "tests/compiler/LowCells.h"

namespace {

// The value of a formula over the tree, at X = x.
double TreeValue(const std::string& text, double x) {
    TFloatingPointTraps traps;
    // Declared before the analyzer and so destroyed after it, which keeps the bound addresses
    // valid for the analyzer's whole life.
    TLowCells cells;
    cells.Set("X", x);
    TExpressionAnalyzer analyzer(text);
    cells.BindAll(analyzer);
    return analyzer.Root()->Evaluate();
}

// Gives the position counted from 1, or 0 when the formula is accepted. An exception of another
// kind passes through to the test.
int SyntaxErrorAt(const std::string& text) {
    try {
        TExpressionAnalyzer analyzer(text);
    } catch (const ESyntaxError& error) {
        return SyntaxErrorPosition(error.Message());
    }
    return 0;
}

// Gives the message in UTF-8, or an empty string when creation succeeds; other kinds of exception
// pass through.
std::string FunctionError(const std::string& text) {
    try {
        TExpressionAnalyzer analyzer(text);
    } catch (const EFunctionUnknown& error) {
        return Cp1251ToUtf8(error.Message());
    }
    return "";
}

struct TValueCase {
    const char* Text;
    double X;
    double Expected;
};

// A unary minus takes the sum after it: 2*-X+1 at X = 1 is 2*(-(1+1)) = -4. Powers group from the
// left, so 2^3^2 is 8^2 = 64, and # multiplies like *. The odd number tokens are deliberate
// expectations: 0,25 reads as 0 and 1.2.3 as 12.
TEST(Parser, GrammarGivesTheseValues) {
    // clang-format off
    const TValueCase cases[] = {
        {"-X+1", 1, -2},            // the unary minus takes the whole expression
        {"2*-X+1", 1, -4},
        {"X^-2", 2, 0.25},
        {"2^3^2", 0, 64},           // left-associative power
        {"2*3+4", 0, 10},
        {"2+3*4", 0, 14},
        {"8/2/2", 0, 2},
        {"2#3", 0, 6},
        {"10-4-3", 0, 3},
        {"(X+1)*2", 3, 8},
        {"[X+1]*2", 3, 8},
        {"sin (X)", 0, 0},          // blanks between name and bracket
        {"SQRT[X*X]", 3, 3},
        {"sqrt(X)+Sqrt(X)+SQRT(X)", 4, 6},
        {"abs(-X)", 2, 2},
        {"exp(0)+ln(1)", 0, 1},
        {"cos(0)", 0, 1},
        {"arctg(1)*4", 0, 3.141592653589793},
        {"pi", 0, 3.141592653589793},
        {"Pi", 0, 3.141592653589793},
        {"PI", 0, 3.141592653589793},
        {"x+X", 2, 4},              // both spellings bind to the same cell
        {"  X  +  1  ", 1, 2},
        {"0,25", 0, 0},             // number tokens as the number reader takes them
        {"2,5", 0, 2},
        {"1.2.3", 0, 12},
        {"1.25", 0, 1.25},
        {".5", 0, 0.5},
        {"-3", 0, -3},
    };
    // clang-format on
    for (const TValueCase& c : cases) EXPECT_DOUBLE_EQ(TreeValue(c.Text, c.X), c.Expected) << c.Text;
}

// When the text ends too early, the position is one past its last character: 3 for "X+", and 4 for
// "X+ " because the blank counts. Otherwise it is the first character that does not fit, such as
// the e of 1e5.
TEST(Parser, SyntaxErrorsReportTheirPosition) {
    // clang-format off
    const struct {
        // A std::string, because two cases contain a zero byte. As a C string, X\0Y would be cut
        // to a valid X.
        std::string Text;
        int Position;
    } cases[] = {
        {"1e5", 2},       {"1e999", 2},     {"2X", 2},         {"sin x", 5},
        {"X + 1)", 6},    {"X\t+1", 2},     {"X+", 3},         {"X+ ", 4},
        {"X+ )", 4},       {"X*", 3},        {"X^", 3},         {"X$", 2},
        {"(X+1", 5},      {"(X+1Y", 5},     {"sin(X", 6},      {"sqrt[X Y]", 8},
        {"X\xC0", 2},     {std::string("X\0Y", 3), 2},  {std::string("X+\0", 3), 3},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(SyntaxErrorAt(c.Text), c.Position) << c.Text;
}

// A name directly followed by a bracket is looked up as a function, so Pi(2) fails although Pi
// alone is a constant. neg appears in the text form of a tree but cannot be called in a formula.
// Messages keep the spelling of the text.
TEST(Parser, FunctionCallFailuresNameTheFunction) {
    EXPECT_EQ(FunctionError("sin()"), "Не определен аргумент sin(.).");
    EXPECT_EQ(FunctionError("foo(X)"), "Неизвестная функция foo(.).");
    EXPECT_EQ(FunctionError("neg(X)"), "Неизвестная функция neg(.).");
    EXPECT_EQ(FunctionError("Pi(2)"), "Неизвестная функция Pi(.).");
    EXPECT_EQ(FunctionError("foo()"), "Не определен аргумент foo(.).");  // empty argument first
    EXPECT_EQ(SyntaxErrorAt("foo(X+)"), 7);                              // errors inside first
}

// Empty text is replaced by a variable name, so creation succeeds and the failure is an unassigned
// variable. Text of blanks takes another path and ends in ETreeNotBuild, as the next test shows.
TEST(Parser, EmptyTextBecomesTheUnderscoreVariable) {
    TExpressionAnalyzer analyzer("");
    EXPECT_EQ(analyzer.Text(), "_");
    try {
        analyzer.Compile();
        FAIL();
    } catch (const EVariableUnassigned& error) {
        EXPECT_EQ(Cp1251ToUtf8(error.Message()), "Переменная _ не определена.");
    }
}

TEST(Parser, MissingLeftOperandsPassCreationAndFailCompilation) {
    for (const char* text : {"   ", "+X", "*3", "^2", "()", "-"}) {
        TExpressionAnalyzer analyzer(text);
        TLowCells cells;
        // X is bound, so the missing operand is the only reason left for Compile to fail.
        cells.Set("X", 1);
        cells.BindAll(analyzer);
        try {
            analyzer.Compile();
            // ADD_FAILURE lets the loop go on to the remaining texts, where FAIL would leave the
            // test.
            ADD_FAILURE() << text;
        } catch (const ETreeNotBuild& error) {
            EXPECT_EQ(Cp1251ToUtf8(error.Message()), "Синтаксическая ошибка.") << text;
        }
    }
    EXPECT_EQ(TExpressionAnalyzer("   ").Root(), nullptr);
}

// Bracketed becomes 1 only for square brackets, whether they group or enclose a function's
// argument; round brackets leave it 0.
TEST(Parser, SquareBracketsMarkTheOperator) {
    TExpressionAnalyzer marked("SQRT[X*X]");
    auto* function = dynamic_cast<const TFunction*>(marked.Root());
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(dynamic_cast<const TBinaryOperator*>(function->Argument)->Bracketed, 1);

    TExpressionAnalyzer group("[X+1]*2");
    auto* product = dynamic_cast<const TBinaryOperator*>(group.Root());
    EXPECT_EQ(product->Bracketed, 0);
    EXPECT_EQ(dynamic_cast<const TBinaryOperator*>(product->Left)->Bracketed, 1);
    // The temporary analyzer lives until the end of the full expression, so its tree can still be
    // read here.
    EXPECT_EQ(dynamic_cast<const TBinaryOperator*>(TExpressionAnalyzer("(X+1)").Root())->Bracketed, 0);
}

// Deep nesting is refused where it becomes too deep, not by a stack overflow.
TEST(Parser, NestingBeyondTheLimitIsASyntaxError) {
    const struct {
        std::string Opening;
        std::string Closing;
    } kinds[] = {{"(", ")"}, {"[", "]"}, {"-", ""}, {"sin(", ")"}, {"abs[", "]"}};
    for (const auto& kind : kinds) {
        // Repeats the opening depth times around one X; the minus has no closing part.
        auto nested = [&](int depth) {
            std::string text;
            for (int i = 0; i < depth; ++i) text += kind.Opening;
            text += "X";
            for (int i = 0; i < depth; ++i) text += kind.Closing;
            return text;
        };
        // The limit itself is still accepted; the next level is refused. For "sin(" that is the
        // bracket of the opening number kMaxNesting + 1, at four times that count.
        EXPECT_NO_THROW(TExpressionAnalyzer(nested(kMaxNesting))) << kind.Opening;
        // at the last character of the opening that goes one level too deep
        EXPECT_EQ(SyntaxErrorAt(nested(100000)), (kMaxNesting + 1) * static_cast<int>(kind.Opening.size()))
            << kind.Opening;
    }
}

// A long chain of additions is not nesting, so kMaxNesting does not apply, although the tree grows
// one level to the left with each plus sign.
TEST(Parser, HugeFlatFormulasParseFoldAndRelease) {
    std::string sum = "X";
    while (sum.size() < 1000000) sum += "+X";
    TExpressionAnalyzer analyzer(sum);
    EXPECT_NE(analyzer.Root(), nullptr);

    std::string constants = "1";
    for (int i = 0; i < 10000; ++i) constants += "+1";
    TFloatingPointTraps traps;
    EXPECT_DOUBLE_EQ(TExpressionAnalyzer(constants).Root()->Evaluate(), 10001);
}

TEST(Parser, FailedCreationLeavesNothingBehind) {
    // The formulas below fail at different stages: at the end of the text, at an unknown function,
    // at an empty argument and while folding. A constructor that throws gets no destructor call,
    // so whatever was already built has to be released another way.
    const std::size_t before = LowLiveBlocks();
    for (const char* text : {"X+Y*(Z-", "sin(X)+foo(Y)", "X*(Y+sin())", "1/0+X*Y"}) {
        // The braces matter: with round brackets the statement would declare a variable named text
        // instead of parsing the formula.
        EXPECT_THROW(TExpressionAnalyzer{text}, Exception) << text;
    }
    EXPECT_EQ(LowLiveBlocks(), before);
}

}  // namespace

namespace {

TEST(Parser, NumbersLongerThanTheReaderTakesAreRefused) {
    // 255 characters is the longest number accepted; a longer one is reported at its 256th
    // character.
    const std::string digits255(255, '9');
    TFloatingPointTraps traps;
    EXPECT_DOUBLE_EQ(TExpressionAnalyzer(digits255).Root()->Evaluate(), 1e255);
    // Beyond the double range: the overflow of reading it.
    EXPECT_THROW(TExpressionAnalyzer(std::string(400, '1')), EOverflow);
    EXPECT_THROW(TExpressionAnalyzer("X+" + std::string(310, '7') + ".5"), EOverflow);
    // The value is judged before the length: 2e308 overflows, while 1e308 below, also 309 digits,
    // fits a double and is refused for its length.
    EXPECT_THROW(TExpressionAnalyzer("2" + std::string(308, '0')), EOverflow);  // 309 digits, above the largest double
    // Long, but within the range: it would be read cut short.
    EXPECT_EQ(SyntaxErrorAt(std::string(300, '1')), 256);
    EXPECT_EQ(SyntaxErrorAt("1" + std::string(308, '0')), 256);  // 309 digits, still a double
    // Length counts even where the value is just 1. The number starts at position 3, so its 256th
    // character is at 258.
    EXPECT_EQ(SyntaxErrorAt("X+" + std::string(300, '0') + "1"), 258);
    EXPECT_EQ(SyntaxErrorAt("0." + std::string(400, '1')), 256);
}

TEST(Parser, AnyBytesGetAnAnswer) {
    // All byte values but zero, which gets a string of its own below.
    std::string every;
    for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
    for (const std::string& text : {every, Cp1251("Икс+1"), std::string("\0", 1), std::string(1000, '\t')}) {
        try {
            // Either result is accepted, a tree or an EAbort; an exception outside that family
            // fails the test.
            TExpressionAnalyzer analyzer(text);
        } catch (const EAbort&) {}
    }
    EXPECT_EQ(SyntaxErrorAt(Cp1251("Икс+1")), 1);
}

}  // namespace
