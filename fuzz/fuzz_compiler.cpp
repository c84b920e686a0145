// Parses, folds, binds, compiles and runs arbitrary formula texts, and checks
// the compiled result against the tree's own evaluation wherever the two rules
// agree. The first three bytes pick the values of X, Y and Z; the rest is the text.
//
// The rules differ on purpose for a zero base with a negative exponent, and for
// a negative base with a whole exponent (the tree faults, so there is nothing
// to compare). They differ by the hardware in two more places, skipped here:
// - sine and cosine: the x87 reduces the argument with a 66-bit pi, so its
//   result is off by up to |x|*2^-64, which the tree's correctly reduced double
//   does not share once that is more than the double's own rounding of the result;
// - underflow: the tree rounds every node to a double, so a node that underflowed
//   there kept its range in the code's extended precision.
// The seeds sine-reduction, cosine-reduction and double-underflow are inputs
// that a longer run once reported as differences before these two rules.
// Otherwise the code keeps extended precision where the tree rounds every node
// to a double, so only values are compared, and with a tolerance that grows with
// the formula's sensitivity to rounding (measured by running the code again
// with 53-bit precision).

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "compiler/CompiledFunction.h"
#include "compiler/ExpressionAnalyzer.h"
#include "compiler/TermWalk.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"
#include "platform/LowMemory.h"
#include "tests/support/CallOutcome.h"

namespace {

constexpr double kValues[] = {0, 1, -1, 2, -2, 0.5, -0.5, 3, 10, -10, 1e-3, 1e5, 1e300, -1e300, 0x1p63, 3.14159};
constexpr uint16_t kDoublePrecisionControlWord = 0x1232;
constexpr double kLargestExponent = 1e4;  // the code multiplies |n| - 1 times

double* LowCell() { return new (LowAllocate(sizeof(double))) double(0); }
double* const kCells[] = {LowCell(), LowCell(), LowCell()};
const char* const kNames[] = {"X", "Y", "Z"};

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
    std::abort();
}

struct TTreeResult {
    std::optional<double> Value;  // none when the tree faults
    bool Underflowed = false;
};

TTreeResult EvaluateTree(const TTermItem& node) {
    TFloatingPointTraps traps;
    std::feclearexcept(FE_UNDERFLOW);
    TTreeResult result;
    try {
        result.Value = node.Evaluate();
    } catch (const Exception&) {}
    result.Underflowed = std::fetestexcept(FE_UNDERFLOW) != 0;
    return result;
}

std::optional<double> TreeValue(const TTermItem& node) { return EvaluateTree(node).Value; }

std::optional<double> CodeValue(TCompiledFunction function, uint16_t controlWord, const std::string& text) {
    TFloatingPointTraps traps;
    asm volatile("fldcw %0" : : "m"(controlWord));
    std::optional<double> value;
    try {
        value = CallCompiled(function);
    } catch (const EMathError&) {}
    if (X87StackDepth() != 0) Fail("x87 stack not empty after a call", text);
    asm volatile("fldcw %0" : : "m"(kTrapControlWord));
    return value;
}

struct TTreeFacts {
    bool Runnable = true;  // every power's exponent is known and small
    bool RulesAgree = true;
};

TTreeFacts Examine(const TTermItem& root) {
    TTreeFacts facts;
    WalkTerm(root, kNoVisit, kNoVisit, [&](TTermItem* node) {
        if (auto* op = dynamic_cast<const TBinaryOperator*>(node); op && op->Kind == okPow) {
            const std::optional<double> exponent = TreeValue(*op->Right);
            if (!exponent || std::fabs(*exponent) > kLargestExponent) facts.Runnable = false;
            const std::optional<double> base = TreeValue(*op->Left);
            if (base && *base == 0) facts.RulesAgree = false;
        }
        if (auto* function = dynamic_cast<const TFunction*>(node);
            function && (function->Kind == fkSin || function->Kind == fkCos)) {
            const std::optional<double> argument = TreeValue(*function->Argument);
            const std::optional<double> value = TreeValue(*node);
            if (!argument || !value || std::fabs(*argument) * 0x1p-64 > std::fabs(*value) * 0x1p-53)
                facts.RulesAgree = false;
            if (!argument || std::fabs(*argument) >= 0x1p62)
                facts.Runnable = false;  // the exponent estimates above may then be wrong
        }
    });
    return facts;
}

void Check(const std::string& text) {
    std::optional<TExpressionAnalyzer> analyzer;
    try {
        analyzer.emplace(text);
    } catch (const Exception&) {
        return;
    }
    for (int i = 0; i < 3; ++i) analyzer->BindVariable(kNames[i], kCells[i]);
    TCompiledFunction function;
    try {
        function = analyzer->Compile();
    } catch (const Exception&) {
        return;
    }
    const TTermItem& root = *analyzer->Root();
    (void)root.GetText();
    const TTreeFacts facts = Examine(root);
    if (!facts.Runnable) return;

    const std::optional<double> code = CodeValue(function, kTrapControlWord, text);
    const std::optional<double> rounded = CodeValue(function, kDoublePrecisionControlWord, text);
    const TTreeResult tree = EvaluateTree(root);
    if (!SameControlWord(ReadControlWord(), 0x037F)) Fail("control word not restored", text);
    if (!facts.RulesAgree || tree.Underflowed || !code || !rounded || !tree.Value) return;

    const double sensitivity = std::fabs(*code - *rounded);
    const double scale = std::fmax(std::fabs(*code), std::fabs(*tree.Value));
    const double difference = std::fabs(*code - *tree.Value);
    if (difference > 1e-6 * scale + 1e-300 + 1e3 * sensitivity) {
        std::fprintf(stderr, "code %.17g, tree %.17g, 53-bit code %.17g\n", *code, *tree.Value, *rounded);
        Fail("compiled and tree values differ", text);
    }
}

TOutcome RunOnce(const char* text, double x, double y) {
    *kCells[0] = x;
    *kCells[1] = y;
    TExpressionAnalyzer analyzer(text);
    for (int i = 0; i < 3; ++i) analyzer.BindVariable(kNames[i], kCells[i]);
    double value = 0;
    return CallOutcome(analyzer.Compile(), value);
}

}  // namespace

// This build comes from another compiler: make sure first that a fault inside
// compiled code still reaches the caller with its kind.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const struct {
        const char* text;
        double x, y;
        TOutcome outcome;
    } cases[] = {
        {"X+Y", 1, 2, TOutcome::ocValue},
        {"1/X", 0, 0, TOutcome::ocZeroDivide},
        {"sqrt(X)", -1, 0, TOutcome::ocInvalidOp},
        {"exp(X)", 100000, 0, TOutcome::ocOverflow},  // inside the code
        {"exp(X)", 1000, 0, TOutcome::ocOverflow},    // on the store of the result
        {"sqrt(X)+1/Y", -1, 0, TOutcome::ocInvalidOp},
        {"1/Y+sqrt(X)", -1, 0, TOutcome::ocZeroDivide},
    };
    for (const auto& c : cases) {
        if (RunOnce(c.text, c.x, c.y) != c.outcome) Fail("wrong outcome of a compiled formula", c.text);
        if (X87StackDepth() != 0) Fail("x87 stack not empty after a call", c.text);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    for (int i = 0; i < 3; ++i) *kCells[i] = kValues[data[i] % std::size(kValues)];
    const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
    (void)PowerScratch();  // lives for good; not a leak
    const std::size_t blocks = LowLiveBlocks();
    Check(text);
    if (LowLiveBlocks() != blocks) Fail("low memory blocks leaked", text);
    return 0;
}
