#pragma once
// Whole-tree services of the analyzer: folding, binding, the completeness check.

#include <string>
#include <unordered_map>

#include "compiler/TermTree.h"

// Replaces every maximal subtree without variables and without empty slots by
// one constant of its value, top-down and left to right; faults of those
// evaluations leave as the math exceptions.
void FoldConstants(TTermItem*& root);
// Whether two names are the same variable: Latin letters compared without regard to case.
bool SameVariableName(const std::string& a, const std::string& b);
// Whether a variable of that name (SameVariableName) occurs in the tree.
bool HasVariable(const TTermItem& root, const std::string& name);
// Sets the cell of every variable whose name equals `name` (SameVariableName).
void BindVariable(TTermItem* root, const std::string& name, double* cell);
// Whether some variable of the tree is bound to the cell.
bool ReadsCell(const TTermItem* root, const double* cell);

// Cells by name, for binding many names at once: a formula of a thousand
// names and a study of a hundred thousand constants must not cost a walk of
// the tree per constant.
class TNamedCells {
public:
    // A later cell for the same name (SameVariableName) replaces the earlier one.
    void Add(const std::string& name, double* cell);
    // Nothing when no cell has that name.
    double* Find(const std::string& name) const;

private:
    std::unordered_map<std::string, double*> FCells;  // by the name with its Latin letters upper-cased
};
// Sets the cell of every variable named in `cells`, in one walk of the tree.
void BindVariables(TTermItem* root, const TNamedCells& cells);
// ETreeNotBuild when there is no root or an operand is missing.
void CheckTree(TTermItem* root);
