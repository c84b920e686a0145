#pragma once
// The recursive-descent parser of formula texts.

#include <string>

#include "compiler/TermTree.h"

// Parses the whole text into `root`; leaves it empty for a text of blanks.
// Raises ESyntaxError and EFunctionUnknown; nodes built before a failure are
// owned by `root` (or released) so nothing leaks.
void ParseFormula(const std::string& text, TTermItem*& root);

// Brackets, unary minus signs and calls may nest this deep; deeper nesting is a
// syntax error at the character that opens the extra level.
inline constexpr int kMaxNesting = 1000;
