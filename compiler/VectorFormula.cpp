#include "compiler/VectorFormula.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <cstring>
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

constexpr std::size_t kNoStep = static_cast<std::size_t>(-1);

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
        TStep step{TStep::skConstant, nullptr, 0.0, nullptr, nullptr, nullptr, nullptr, kNoStep, kNoStep};
        const std::size_t at = FSteps.size();
        if (auto* variable = dynamic_cast<const TVariable*>(node)) {
            step.Kind = TStep::skVariable;
            step.Cell = variable->Cell;
        } else if (auto* constant = dynamic_cast<const TConstant*>(node)) {
            step.Value = constant->Value;
        } else if (auto* function = dynamic_cast<const TFunction*>(node)) {
            step.Kind = TStep::skFunction;
            step.Function = FunctionOf(kernels, function->Kind);
            FSteps[at - 1].Parent = at;
        } else {
            const TOperatorKind kind = static_cast<const TBinaryOperator*>(node)->Kind;
            step.Kind = TStep::skOperator;
            step.Operator = OperatorOf(kernels, kind);
            std::tie(step.RightScalar, step.LeftScalar) = ScalarOperatorsOf(kernels, kind);
            const std::size_t right = starts.back();
            starts.pop_back();
            step.LeftRoot = right - 1;
            FSteps[step.LeftRoot].Parent = FSteps[at - 1].Parent = at;
        }
        if (node->OperandCount() == 0) starts.push_back(at);
        depth = depth + 1 - node->OperandCount();
        FDepth = std::max(FDepth, depth);
        FSteps.push_back(step);
    });
    FChunk = std::clamp(kPassDoubles / FDepth / kVectorLanes * kVectorLanes, kVectorLanes, kLargestChunk);
    FArrays.reset(static_cast<double*>(
        ::operator new[](sizeof(double) * FDepth * (FChunk + kVectorLanes), std::align_val_t{kVectorAlignment})));
}

void TVectorFormula::TAlignedFree::operator()(double* p) const {
    ::operator delete[](p, std::align_val_t{kVectorAlignment});
}

bool TVectorFormula::Plan(const TVectorSource* sources, std::size_t sourceCount) {
    std::vector<const double*>& values = FValues;
    values.assign(FSteps.size(), nullptr);
    for (std::size_t s = 0; s < FSteps.size(); ++s)
        for (std::size_t i = 0; i < sourceCount; ++i)
            if (FSteps[s].Kind == TStep::skVariable && FSteps[s].Cell == sources[i].Cell) values[s] = sources[i].Values;

    // A step is uniform when its value is the same for every element: a
    // constant, a variable without a source, and what is made of them alone.
    // Such a part is computed once, on one vector of equal lanes (so its value
    // is the one every element would get), and its operator reads it as one
    // value, or it is spread over an array.
    FPlan.assign(FSteps.size(), kArray);
    FUniform.assign(FSteps.size(), 0.0);
    std::vector<unsigned char>& uniform = FIsUniform;
    uniform.resize(FSteps.size());
    for (std::size_t s = 0; s < FSteps.size(); ++s) {
        const TStep& step = FSteps[s];
        switch (step.Kind) {
            case TStep::skVariable: uniform[s] = !values[s]; break;
            case TStep::skConstant: uniform[s] = true; break;
            case TStep::skFunction: uniform[s] = uniform[s - 1]; break;
            case TStep::skOperator: uniform[s] = uniform[step.LeftRoot] && uniform[s - 1]; break;
        }
    }
    double* const lanes = FArrays.get() + FDepth * FChunk;  // FDepth vectors of kVectorLanes
    std::size_t height = 0;
    for (std::size_t s = 0; s < FSteps.size(); ++s) {
        if (!uniform[s]) continue;
        const TStep& step = FSteps[s];
        bool exact = false;
        switch (step.Kind) {
            case TStep::skVariable:
            case TStep::skConstant: {
                double* const slot = lanes + kVectorLanes * height++;
                std::fill(slot, slot + kVectorLanes, step.Kind == TStep::skVariable ? *step.Cell : step.Value);
                break;
            }
            case TStep::skFunction: exact = step.Function(lanes + kVectorLanes * (height - 1), kVectorLanes); break;
            case TStep::skOperator:
                --height;
                exact = step.Operator(lanes + kVectorLanes * (height - 1), lanes + kVectorLanes * height, kVectorLanes);
                break;
        }
        if (exact) return false;
        FPlan[s] = kInside;
        if (step.Parent != kNoStep && uniform[step.Parent]) continue;
        // The whole uniform part: its value, and how its operator takes it.
        FUniform[s] = lanes[kVectorLanes * --height];
        const TStep* parent = step.Parent == kNoStep ? nullptr : &FSteps[step.Parent];
        if (parent && parent->Kind == TStep::skOperator && parent->RightScalar)
            FPlan[step.Parent] = s == parent->LeftRoot ? kLeftScalar : kRightScalar;
        else
            FPlan[s] = kSpread;
    }
    return true;
}

bool TVectorFormula::Run(const TVectorSource* sources, std::size_t sourceCount, double* results, std::size_t count) {
    TMaskedSimdFaults faults;
    if (!Plan(sources, sourceCount)) return false;
    double* const arrays = FArrays.get();
    // The kernels check every value they make; a leaf or a uniform result may not have been made by one.
    const bool unchecked = FSteps.back().Kind == TStep::skVariable || FPlan.back() == kSpread;
    bool exact = false;
    for (std::size_t start = 0; start < count && !exact; start += FChunk) {
        const std::size_t n = std::min(FChunk, count - start);
        // The last pass fills its spare lanes with copies of its first element,
        // so that they fault only where a real element does.
        const std::size_t lanes = (n + kVectorLanes - 1) / kVectorLanes * kVectorLanes;
        std::size_t height = 0;  // arrays in use; the top one is arrays[height - 1]
        for (std::size_t s = 0; s < FSteps.size() && !exact; ++s) {
            const TStep& step = FSteps[s];
            double* const next = arrays + FChunk * height;  // the top array is next - FChunk
            switch (FPlan[s]) {
                case kInside: break;
                case kSpread:
                    std::fill(next, next + lanes, FUniform[s]);
                    ++height;
                    break;
                case kRightScalar: exact = step.RightScalar(next - FChunk, FUniform[s - 1], lanes); break;
                case kLeftScalar: exact = step.LeftScalar(next - FChunk, FUniform[step.LeftRoot], lanes); break;
                case kArray:
                    // A variable with a source, a function or an operator of arrays (constants are uniform).
                    if (step.Kind == TStep::skVariable) {
                        std::copy(FValues[s] + start, FValues[s] + start + n, next);
                        std::fill(next + n, next + lanes, FValues[s][start]);
                        ++height;
                    } else if (step.Kind == TStep::skFunction) {
                        exact = step.Function(next - FChunk, lanes);
                    } else {
                        --height;
                        exact = step.Operator(next - 2 * FChunk, next - FChunk, lanes);
                    }
                    break;
            }
        }
        std::copy(arrays, arrays + n, results + start);
        if (unchecked)
            exact =
                exact || !std::all_of(results + start, results + start + n, [](double v) { return std::isfinite(v); });
    }
    exact = exact || faults.Raised();
    return !exact;
}
