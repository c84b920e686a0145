#pragma once
// Substitution of a variable by a tree: a(X, V) becomes a(z + c*sqrt(P), 0)
// by two substitutions. Walks with an explicit stack, whatever the depth.

#include <string>

#include "compiler/TermTree.h"

// Replaces every variable of the tree whose name is `name` (SameVariableName)
// by a copy of `replacement`; the copies themselves are not searched again.
void SubstituteVariable(TTermItem*& root, const std::string& name, const TTermItem& replacement);
