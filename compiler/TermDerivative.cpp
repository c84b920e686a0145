/*
 * Builds the derivative of a term tree as a new tree and leaves the source as it was. The walk
 * finishes operands before their operator and keeps one stack entry per finished subtree: its
 * derivative, or an empty entry for a structural zero. The rule functions own the derivatives
 * handed to them and either build them into their result or release them, while pieces of the
 * source are only borrowed and go in through Copy. The caller owns the final tree.
 */
#include "compiler/TermDerivative.h"

#include "compiler/CompilerErrors.h"
#include "compiler/CompilerTexts.h"
#include "compiler/TermServices.h"
#include "compiler/TermWalk.h"

namespace {

// Subtrees made so far, innermost last; whatever is left when a failure
// leaves the walk is released. An empty entry is a structural zero.
class TTermStack {
public:
    TTermStack() = default;
    TTermStack(const TTermStack&) = delete;
    TTermStack& operator=(const TTermStack&) = delete;
    ~TTermStack() {
        for (TTermItem*& item : FItems) ReleaseTerm(item);
    }
    void Push(TTermItem* item) { FItems.push_back(item); }
    TTermItem* Pop() {
        TTermItem* item = FItems.back();
        FItems.pop_back();
        return item;
    }

private:
    std::vector<TTermItem*> FItems;
};

TTermItem* Copy(const TTermItem* node) { return CopyTerm(*node); }
TTermItem* Number(double value) { return new TConstant(value); }
TTermItem* Apply(TFunctionKind kind, TTermItem* argument) { return new TFunction(kind, argument); }
TTermItem* Combine(TOperatorKind kind, TTermItem* left, TTermItem* right) {
    return new TBinaryOperator(kind, left, right);
}

// The derivative of a function of u, given u' (not zero).
TTermItem* FunctionDerivative(const TFunction& f, TTermItem* du) {
    const TTermItem* u = f.Argument;
    switch (f.Kind) {
        case fkSin: return Combine(okMul, Apply(fkCos, Copy(u)), du);
        case fkCos: return Apply(fkNeg, Combine(okMul, Apply(fkSin, Copy(u)), du));
        case fkArctg: return Combine(okDiv, du, Combine(okAdd, Number(1), Combine(okPow, Copy(u), Number(2))));
        case fkAbs: return Combine(okMul, Apply(fkSign, Copy(u)), du);
        case fkExp: return Combine(okMul, Apply(fkExp, Copy(u)), du);
        case fkLn: return Combine(okDiv, du, Copy(u));
        case fkSqrt: return Combine(okDiv, du, Combine(okMul, Number(2), Apply(fkSqrt, Copy(u))));
        case fkNeg: return Apply(fkNeg, du);
        case fkSign: break;
    }
    ReleaseTerm(du);  // the sign is constant wherever it has a derivative
    return nullptr;
}

// u^v: with v free of the variable, c*u^(c-1)*u' (u^1 is u and u^0 is 1 in the
// code, so those two need no power); otherwise u^v*(v'*ln(u) + v*u'/u).
TTermItem* PowerDerivative(const TBinaryOperator& power, TTermItem* du, TTermItem* dv) {
    const TTermItem* u = power.Left;
    const TTermItem* v = power.Right;
    // An empty dv means the exponent is free of the variable. This rule then needs no ln(u), which
    // would fault for a negative base.
    if (!dv) {
        if (!du) return nullptr;
        // A plain number is lowered at once: x^3 with u' = 1 gives (3 * x^2) * 1.
        if (auto* c = dynamic_cast<const TConstant*>(v)) {
            if (c->Value == 0) {
                ReleaseTerm(du);
                return nullptr;
            }
            if (c->Value == 1) return du;
            auto* lowered = Combine(okPow, Copy(u), Number(c->Value - 1));
            return Combine(okMul, Combine(okMul, Number(c->Value), lowered), du);
        }
        auto* lowered = Combine(okPow, Copy(u), Combine(okSub, Copy(v), Number(1)));
        return Combine(okMul, Combine(okMul, Copy(v), lowered), du);
    }
    // For 2^x du is empty, so the result is 2^x * (1 * ln(2)); the second term joins only when the
    // base depends on the variable too.
    TTermItem* rate = Combine(okMul, dv, Apply(fkLn, Copy(u)));
    if (du) rate = Combine(okAdd, rate, Combine(okDiv, Combine(okMul, Copy(v), du), Copy(u)));
    return Combine(okMul, Copy(&power), rate);
}

TTermItem* OperatorDerivative(const TBinaryOperator& op, TTermItem* du, TTermItem* dv) {
    const TTermItem* u = op.Left;
    const TTermItem* v = op.Right;
    switch (op.Kind) {
        case okAdd:
            // With one side empty the other is the whole derivative; with both empty dv is
            // returned, which is empty as well.
            if (!du || !dv) return du ? du : dv;
            return Combine(okAdd, du, dv);
        case okSub:
            if (!dv) return du;
            return du ? Combine(okSub, du, dv) : Apply(fkNeg, dv);
        case okMul:
        case okMulHash:
            // A factor free of the variable drops its term: x * x gives 1 * x + x * 1, but 3 * x
            // only 3 * 1.
            if (!dv) return du ? Combine(okMul, du, Copy(v)) : nullptr;
            if (!du) return Combine(okMul, Copy(u), dv);
            return Combine(okAdd, Combine(okMul, du, Copy(v)), Combine(okMul, Copy(u), dv));
        case okDiv: {
            if (!dv) return du ? Combine(okDiv, du, Copy(v)) : nullptr;
            TTermItem* square = Combine(okPow, Copy(v), Number(2));
            TTermItem* rest = Combine(okMul, Copy(u), dv);
            // For 1 / x du is empty, so the top is -(1 * 1), over x^2.
            TTermItem* top = du ? Combine(okSub, Combine(okMul, du, Copy(v)), rest) : Apply(fkNeg, rest);
            return Combine(okDiv, top, square);
        }
        case okPow: return PowerDerivative(op, du, dv);
    }
    return nullptr;
}

}  // namespace

TTermItem* DeriveTerm(const TTermItem& root, const std::string& variable) {
    TTermStack derived;
    WalkTerm(root, kNoVisit, kNoVisit, [&](TTermItem* node) {
        if (!node) throw ETreeNotBuild(IncompleteTreeText());
        if (auto* name = dynamic_cast<const TVariable*>(node)) {
            derived.Push(SameVariableName(name->Name, variable) ? Number(1) : nullptr);
        } else if (auto* f = dynamic_cast<const TFunction*>(node)) {
            TTermItem* du = derived.Pop();
            derived.Push(du ? FunctionDerivative(*f, du) : nullptr);
        } else if (auto* op = dynamic_cast<const TBinaryOperator*>(node)) {
            // The right operand finished last, so it lies on top; the other order would exchange
            // u' and v' in every rule.
            TTermItem* dv = derived.Pop();
            TTermItem* du = derived.Pop();
            derived.Push(OperatorDerivative(*op, du, dv));
        } else {
            // Even a number pushes an entry, or its operator would pop one belonging to another
            // operand.
            derived.Push(nullptr);  // a number
        }
    });
    // Only the root's entry is left; popping it keeps the destructor from releasing the result.
    return derived.Pop();
}
