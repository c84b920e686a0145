#include "compiler/TermTree.h"

#include <cstdlib>

#include "compiler/TermWalk.h"

namespace {

constexpr const char* kFunctionNames[] = {"sin", "cos", "arctg", "abs", "exp", "ln", "sqrt", "neg", "sign"};
constexpr char kOperatorCharacters[] = "+-*/#^";

}  // namespace

const char* FunctionTextName(TFunctionKind kind) { return kFunctionNames[kind]; }
char OperatorCharacter(TOperatorKind kind) { return kOperatorCharacters[kind]; }

TTermItem*& TTermItem::Operand(int) { std::abort(); }  // leaves have no operand slots

TFunction::~TFunction() { ReleaseTerm(Argument); }
TBinaryOperator::~TBinaryOperator() {
    ReleaseTerm(Left);
    ReleaseTerm(Right);
}

void ReleaseTerm(TTermItem*& slot) noexcept {
    // Detach every operand before its owner is deleted, so that no destructor
    // finds a subtree to release and the depth of the tree costs no stack.
    std::vector<TTermItem*> pending;
    if (slot) pending.push_back(slot);
    slot = nullptr;
    while (!pending.empty()) {
        TTermItem* node = pending.back();
        pending.pop_back();
        for (int i = 0; i < node->OperandCount(); ++i) {
            TTermItem*& operand = node->Operand(i);
            if (operand) pending.push_back(operand);
            operand = nullptr;
        }
        delete node;
    }
}

TTermItem* CopyTerm(const TTermItem& root) {
    // Copies are made leaves first; each operator takes its operands' copies
    // from the top of the stack, so a failure releases what was made so far.
    std::vector<TTermItem*> made;
    try {
        WalkTerm(root, kNoVisit, kNoVisit, [&](TTermItem* node) {
            made.reserve(made.size() + 1);  // the push below cannot fail after the copy is made
            TTermItem* copy = nullptr;
            if (auto* constant = dynamic_cast<const TConstant*>(node)) {
                copy = new TConstant(constant->Value);
            } else if (auto* variable = dynamic_cast<const TVariable*>(node)) {
                auto* twin = new TVariable(variable->Name);
                twin->Cell = variable->Cell;
                copy = twin;
            } else if (auto* function = dynamic_cast<const TFunction*>(node)) {
                copy = new TFunction(function->Kind, made.back());
                made.pop_back();
            } else if (auto* op = dynamic_cast<const TBinaryOperator*>(node)) {
                auto* twin = new TBinaryOperator(op->Kind, made[made.size() - 2], made.back());
                twin->Bracketed = op->Bracketed;
                made.resize(made.size() - 2);
                copy = twin;
            }
            made.push_back(copy);
        });
    } catch (...) {
        for (TTermItem*& item : made) ReleaseTerm(item);
        throw;
    }
    return made.back();
}
