#include "compiler/VectorFormula.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <tuple>
#include <utility>

#include "compiler/MaskedSimdFaults.h"
#include "compiler/TermWalk.h"

namespace {

// The arrays of one pass stay near 1 MB however deep the tree is, and small
// enough for the cache on ordinary formulas.
constexpr std::size_t kLargestChunk = 512;
constexpr std::size_t kPassDoubles = std::size_t{1} << 17;

TVectorFunction FunctionOf(const TVectorKernels& k, TFunctionKind kind) {
    switch (kind) {
        case fkSin: return k.Sin;
        case fkCos: return k.Cos;
        case fkArctg: return k.Arctg;
        case fkAbs: return k.Abs;
        case fkExp: return k.Exp;
        case fkLn: return k.Ln;
        case fkSqrt: return k.Sqrt;
        case fkSign: return k.Sign;
        default: return k.Neg;
    }
}

constexpr std::size_t kNoLeaf = static_cast<std::size_t>(-1);

// With its right operand one value, and with its left one: a sum and a product
// are the same either way round, to the bit.
std::pair<TVectorScalarOperator, TVectorScalarOperator> ScalarOperatorsOf(const TVectorKernels& k, TOperatorKind kind) {
    switch (kind) {
        case okAdd: return {k.AddScalar, k.AddScalar};
        case okSub: return {k.SubScalar, k.ScalarSub};
        case okDiv: return {k.DivScalar, k.ScalarDiv};
        case okPow: return {nullptr, nullptr};
        default: return {k.MulScalar, k.MulScalar};  // okMul, okMulHash
    }
}

TVectorOperator OperatorOf(const TVectorKernels& k, TOperatorKind kind) {
    switch (kind) {
        case okAdd: return k.Add;
        case okSub: return k.Sub;
        case okDiv: return k.Div;
        case okPow: return k.Power;
        default: return k.Mul;  // okMul, okMulHash
    }
}

}  // namespace

TVectorFormula::TVectorFormula(const TTermItem& root, const TVectorKernels& kernels) {
    std::size_t depth = 0;
    std::vector<std::size_t> starts;  // where each operand on the stack begins in FSteps
    WalkTerm(root, kNoVisit, kNoVisit, [&](TTermItem* node) {
        TStep step{TStep::skConstant, nullptr, 0.0, nullptr, nullptr, nullptr, nullptr, kNoLeaf, kNoLeaf};
        const std::size_t at = FSteps.size();
        if (auto* variable = dynamic_cast<const TVariable*>(node)) {
            step.Kind = TStep::skVariable;
            step.Cell = variable->Cell;
        } else if (auto* constant = dynamic_cast<const TConstant*>(node)) {
            step.Value = constant->Value;
        } else if (auto* function = dynamic_cast<const TFunction*>(node)) {
            step.Kind = TStep::skFunction;
            step.Function = FunctionOf(kernels, function->Kind);
        } else {
            const TOperatorKind kind = static_cast<const TBinaryOperator*>(node)->Kind;
            step.Kind = TStep::skOperator;
            step.Operator = OperatorOf(kernels, kind);
            std::tie(step.RightScalar, step.LeftScalar) = ScalarOperatorsOf(kernels, kind);
            const std::size_t right = starts.back();
            starts.pop_back();
            const std::size_t left = starts.back();
            if (right - left == 1) step.LeftLeaf = left;
            if (at - right == 1) step.RightLeaf = right;
        }
        if (node->OperandCount() == 0) starts.push_back(at);
        depth = depth + 1 - node->OperandCount();
        FDepth = std::max(FDepth, depth);
        FSteps.push_back(step);
    });
    FChunk = std::clamp(kPassDoubles / FDepth / kVectorLanes * kVectorLanes, kVectorLanes, kLargestChunk);
    FArrays.reset(
        static_cast<double*>(::operator new[](sizeof(double) * FDepth * FChunk, std::align_val_t{kVectorAlignment})));
}

void TVectorFormula::TAlignedFree::operator()(double* p) const {
    ::operator delete[](p, std::align_val_t{kVectorAlignment});
}

bool TVectorFormula::Run(const std::vector<TVectorSource>& sources, double* results, std::size_t count) {
    std::vector<const double*>& values = FValues;
    values.assign(FSteps.size(), nullptr);
    for (std::size_t s = 0; s < FSteps.size(); ++s)
        for (const TVectorSource& source : sources)
            if (FSteps[s].Kind == TStep::skVariable && FSteps[s].Cell == source.Cell) values[s] = source.Values;
    // An operand that is a constant or a variable without a source is one value
    // for every element: its operator reads it as such, and no array is filled.
    // plan[s]: for such a leaf 1; for its operator 1 (the right operand) or 2 (the left).
    std::vector<unsigned char>& plan = FPlan;
    plan.assign(FSteps.size(), 0);
    const auto uniform = [&](std::size_t leaf) { return leaf != kNoLeaf && !values[leaf]; };
    for (std::size_t s = 0; s < FSteps.size(); ++s) {
        const TStep& step = FSteps[s];
        if (step.Kind != TStep::skOperator || !step.RightScalar) continue;
        if (uniform(step.RightLeaf)) {
            plan[s] = plan[step.RightLeaf] = 1;
        } else if (uniform(step.LeftLeaf)) {
            plan[s] = 2;
            plan[step.LeftLeaf] = 1;
        }
    }
    const auto valueOf = [&](std::size_t leaf) {
        return FSteps[leaf].Kind == TStep::skVariable ? *FSteps[leaf].Cell : FSteps[leaf].Value;
    };

    double* const arrays = FArrays.get();
    // The kernels check every value they make; a program that is one leaf makes none.
    const bool leaf = FSteps.back().Kind == TStep::skVariable || FSteps.back().Kind == TStep::skConstant;
    bool exact = false;
    TMaskedSimdFaults faults;
    for (std::size_t start = 0; start < count && !exact; start += FChunk) {
        const std::size_t n = std::min(FChunk, count - start);
        // The last pass fills its spare lanes with copies of its first element,
        // so that they fault only where a real element does.
        const std::size_t lanes = (n + kVectorLanes - 1) / kVectorLanes * kVectorLanes;
        std::size_t height = 0;  // arrays in use; the top one is arrays[height - 1]
        for (std::size_t s = 0; s < FSteps.size() && !exact; ++s) {
            const TStep& step = FSteps[s];
            switch (step.Kind) {
                case TStep::skVariable:
                case TStep::skConstant: {
                    if (plan[s]) break;
                    double* top = arrays + FChunk * height++;
                    if (values[s]) {
                        std::copy(values[s] + start, values[s] + start + n, top);
                        std::fill(top + n, top + lanes, values[s][start]);
                    } else {
                        std::fill(top, top + lanes, step.Kind == TStep::skVariable ? *step.Cell : step.Value);
                    }
                    break;
                }
                case TStep::skFunction: exact = step.Function(arrays + FChunk * (height - 1), lanes); break;
                case TStep::skOperator:
                    if (plan[s] == 1) {
                        exact = step.RightScalar(arrays + FChunk * (height - 1), valueOf(step.RightLeaf), lanes);
                    } else if (plan[s] == 2) {
                        exact = step.LeftScalar(arrays + FChunk * (height - 1), valueOf(step.LeftLeaf), lanes);
                    } else {
                        --height;
                        exact = step.Operator(arrays + FChunk * (height - 1), arrays + FChunk * height, lanes);
                    }
                    break;
            }
        }
        std::copy(arrays, arrays + n, results + start);
        if (leaf)
            exact =
                exact || !std::all_of(results + start, results + start + n, [](double v) { return std::isfinite(v); });
    }
    exact = exact || faults.Raised();
    return !exact;
}
