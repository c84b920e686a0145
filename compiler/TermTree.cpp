#include "compiler/TermTree.h"

#include <cstdlib>

namespace {

constexpr const char* kFunctionNames[] = {"sin", "cos", "arctg", "abs", "exp", "ln", "sqrt", "neg"};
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
