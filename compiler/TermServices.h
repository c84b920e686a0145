#pragma once
// Whole-tree services of the analyzer: folding, binding, the completeness check.

#include <string>

#include "compiler/TermTree.h"

// Replaces every maximal subtree without variables and without empty slots by
// one constant of its value, top-down and left to right; faults of those
// evaluations leave as the math exceptions.
void FoldConstants(TTermItem*& root);
// Whether two names are the same variable: Latin letters compared without regard to case.
bool SameVariableName(const std::string& a, const std::string& b);
// Sets the cell of every variable whose name equals `name` (SameVariableName).
void BindVariable(TTermItem* root, const std::string& name, double* cell);
// Whether some variable of the tree is bound to the cell.
bool ReadsCell(const TTermItem* root, const double* cell);
// ETreeNotBuild when there is no root or an operand is missing.
void CheckTree(TTermItem* root);
