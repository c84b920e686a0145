#pragma once
// The text of a formula the system builds itself, in the formula language and
// read back by the parser to the very same tree (folding at reading only turns
// "(-c)" into the number -c). Unlike GetText it writes numbers exactly and
// only the brackets the grammar needs.

#include <optional>
#include <string>

#include "compiler/TermTree.h"

// Numbers in plain decimals (the reader knows no exponent) with the fewest
// significant digits that read back to the same double, never more than 17;
// a negative number and every negation as "(-...)", since a unary minus takes
// the whole expression to its right. None when a number's plain form would
// be longer than the reader's 255 characters (beyond about 1e255 or below
// about 1e-236). The tree must hold no operator or function of numbers only
// (SimplifyTerm folds them), or reading would fold it by the evaluator's rules.
std::optional<std::string> DerivedFormulaText(const TTermItem& root);
