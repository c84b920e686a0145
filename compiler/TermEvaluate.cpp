/*
 * Computes a tree's value in a post-order walk: each finished node takes its operands' values off
 * a stack and pushes its own result, so a deep tree costs no recursion.
 */
#include "compiler/CompilerErrors.h"
#include "compiler/CompilerTexts.h"
#include "compiler/TermArithmetic.h"
#include "compiler/TermWalk.h"

double TTermItem::Evaluate() const {
    std::vector<double> values;  // operands' values, innermost last
    WalkTerm(*this, kNoVisit, kNoVisit, [&](TTermItem* node) {
        if (!node) throw ETreeNotBuild(IncompleteTreeText());
        const std::size_t count = node->OperandCount();
        // The left operand lies first: for 7-2 the stack ends in 7, 2, and Apply sees operands[0]
        // = 7.
        const double value = node->Apply(values.data() + values.size() - count);
        values.resize(values.size() - count);
        values.push_back(value);
    });
    return values.back();
}

double TVariable::Apply(const double*) const {
    if (!Cell) throw EVariableUnassigned(UnassignedVariableText(Name));
    return *Cell;
}

double TFunction::Apply(const double* operands) const { return FunctionValue(Kind, operands[0]); }

double TBinaryOperator::Apply(const double* operands) const { return OperatorValue(Kind, operands[0], operands[1]); }
