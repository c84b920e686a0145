#pragma once
// The exact derivative of a term tree with respect to one variable, built
// symbolically by the rules of each node; every other variable (a constant of
// the table, the step number) is held fixed. Like every whole-tree operation
// it walks with an explicit stack, whatever the depth of the tree.

#include <string>

#include "compiler/TermTree.h"

// A new tree for d root / d variable (names compared as SameVariableName), or
// none when the derivative is structurally zero: no node of the tree depends
// on the variable. abs' is sign; sign' is zero; a power with an exponent free
// of the variable is c*u^(c-1)*u'. The result is not simplified (SimplifyTerm).
// Trees with empty slots are not derived: ETreeNotBuild.
TTermItem* DeriveTerm(const TTermItem& root, const std::string& variable);
