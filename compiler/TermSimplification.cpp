#include "compiler/TermSimplification.h"

#include "compiler/CompiledBlock.h"
#include "compiler/TermArithmetic.h"
#include "compiler/TermWalk.h"
#include "platform/FloatingPoint.h"

namespace {

const TConstant* AsNumber(const TTermItem* node) { return dynamic_cast<const TConstant*>(node); }
bool IsNumber(const TTermItem* node, double value) {
    const TConstant* number = AsNumber(node);
    return number && number->Value == value;
}
bool IsVariable(const TTermItem* node) { return dynamic_cast<const TVariable*>(node) != nullptr; }

// The power of two numbers as its compiled code gives it, run on a scratch
// cell of its own (the tree may be simplified beside running formulas).
double CompiledPower(const TBinaryOperator& power) {
    auto* scratch = static_cast<int32_t*>(LowAllocate(sizeof(int32_t)));
    struct TScratchFree {
        int32_t* Cell;
        ~TScratchFree() { LowFree(Cell); }
    } release{scratch};
    TCodeBytes code = power.GetCode(scratch);
    code.push_back(0xC3);  // RET
    const TCompiledBlock block(std::move(code));
    return CallCompiled(block.Entry());
}

double FoldedValue(const TTermItem& node) {
    if (auto* f = dynamic_cast<const TFunction*>(&node)) return FunctionValue(f->Kind, AsNumber(f->Argument)->Value);
    const auto& op = dynamic_cast<const TBinaryOperator&>(node);
    if (op.Kind == okPow) return CompiledPower(op);
    return OperatorValue(op.Kind, AsNumber(op.Left)->Value, AsNumber(op.Right)->Value);
}

bool AllOperandsAreNumbers(const TTermItem& node) {
    for (int i = 0; i < node.OperandCount(); ++i)
        if (!AsNumber(node.Operand(i))) return false;
    return node.OperandCount() > 0;
}

// x + (-y) is x - y and x - (-y) is x + y exactly: takes the minus off the
// operand (a negative number or a negation), telling whether there was one.
bool Negated(TTermItem*& operand) {
    if (auto* number = dynamic_cast<TConstant*>(operand); number && number->Value < 0) {
        number->Value = -number->Value;
        return true;
    }
    auto* f = dynamic_cast<TFunction*>(operand);
    if (!f || f->Kind != fkNeg) return false;
    TTermItem* inner = f->Argument;
    f->Argument = nullptr;
    ReleaseTerm(operand);
    operand = inner;
    return true;
}

// Puts the operand `index` of the node in the slot into its place and releases the rest.
void KeepOperand(TTermItem*& slot, int index) {
    TTermItem* kept = slot->Operand(index);
    slot->Operand(index) = nullptr;
    ReleaseTerm(slot);
    slot = kept;
}

void Replace(TTermItem*& slot, TTermItem* node) {
    ReleaseTerm(slot);
    slot = node;
}

// The neutral operands that can go without changing any value.
void DropNeutral(TTermItem*& slot) {
    if (auto* f = dynamic_cast<TFunction*>(slot)) {
        auto* inner = dynamic_cast<TFunction*>(f->Argument);
        if (f->Kind == fkNeg && inner && inner->Kind == fkNeg) {
            KeepOperand(slot, 0);
            KeepOperand(slot, 0);
        }
        return;
    }
    auto* op = dynamic_cast<TBinaryOperator*>(slot);
    if (!op) return;
    const TTermItem *left = op->Left, *right = op->Right;
    switch (op->Kind) {
        case okMul:
        case okMulHash:
            if (IsNumber(right, 1)) return KeepOperand(slot, 0);
            if (IsNumber(left, 1)) return KeepOperand(slot, 1);
            if ((IsNumber(left, 0) && IsVariable(right)) || (IsNumber(right, 0) && IsVariable(left)))
                return Replace(slot, new TConstant(0));
            return;
        case okDiv:
            if (IsNumber(right, 1)) KeepOperand(slot, 0);
            return;
        case okAdd:
            if (IsNumber(right, 0)) return KeepOperand(slot, 0);
            if (IsNumber(left, 0)) return KeepOperand(slot, 1);
            if (Negated(op->Right)) {
                op->Kind = okSub;
                DropNeutral(slot);  // 0+(-x)
            }
            return;
        case okSub:
            if (IsNumber(right, 0)) return KeepOperand(slot, 0);
            if (Negated(op->Right)) {
                op->Kind = okAdd;
                return DropNeutral(slot);  // 0-(-x)
            }
            if (IsNumber(left, 0)) {
                TTermItem* negated = op->Right;
                op->Right = nullptr;
                Replace(slot, new TFunction(fkNeg, negated));
            }
            return;
        case okPow:
            if (IsNumber(right, 1)) KeepOperand(slot, 0);
            return;
    }
}

}  // namespace

void SimplifyTerm(TTermItem*& root) {
    TFloatingPointTraps traps;
    WalkTerm(root, kNoVisit, kNoVisit, [&](TTermItem*& slot) {
        if (!slot) return;
        if (AllOperandsAreNumbers(*slot))
            Replace(slot, new TConstant(FoldedValue(*slot)));
        else
            DropNeutral(slot);
    });
}
