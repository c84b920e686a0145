#pragma once
// Simplification that never changes a value, for trees the system builds
// itself (derivatives, substitutions). Walks with an explicit stack.

#include "compiler/TermTree.h"

// Bottom-up: every operator or function whose operands are all numbers becomes
// one number, rounded to a double as folding rounds it, a power by the rule of
// the compiled code (whose value the unfolded formula would have: (-2)^2 is 4);
// then x*1, 1*x, x/1, x+0, 0+x, x-0, x^1 and -(-x) become x, 0-x becomes -x,
// x+(-y) becomes x-y and x-(-y) becomes x+y (y a number or any subtree),
// and 0*v, v*0 with a variable v become 0 (a cell never holds an infinity).
// Faults of folding leave as the math exceptions; runs in its own trap scope.
void SimplifyTerm(TTermItem*& root);
