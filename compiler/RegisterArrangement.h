#pragma once
// The x87 register stack that compiled code needs, and an arrangement of a
// tree that needs fewer without changing any value. The code generator itself
// is untouched: a user's formula compiles to its own bytes as written.

#include "compiler/TermTree.h"

// The floating-point unit's registers.
inline constexpr int kX87Registers = 8;

// Registers the tree's code needs: one per leaf; an operator the larger of its
// left operand's need and one more than its right operand's; at least 2 for
// arctg and ln, 3 for exp and 4 for a power, counted from its operands' base.
int RegistersNeeded(const TTermItem& root);

// Bottom-up, puts the operand that needs more registers first: exchanges the
// operands of + * #, and writes u-v as (-v)+u where v needs more than u (the
// same value: a subtraction is the addition of the negation).
void ArrangeRegisters(TTermItem*& root);
