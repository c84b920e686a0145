/*
 * Folds the constant parts of a term tree, binds its variables to cells, and answers questions
 * about names, cells and missing operands. Folding takes two walks: one bottom-up that marks the
 * subtrees free of variables, then one top-down that replaces them. Names are matched pairwise or
 * by an upper-cased key, and both ways rest on the same letter rule. Cells are held as plain
 * pointers and are not freed here.
 */
#include "compiler/TermServices.h"

#include <unordered_set>

#include "compiler/CompilerErrors.h"
#include "compiler/CompilerTexts.h"
#include "compiler/TermWalk.h"
#include "platform/FloatingPoint.h"

namespace {

// Only a to z change, whatever the locale; any other byte must match exactly.
char UpperLatin(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool SameVariableName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperLatin(a[i]) != UpperLatin(b[i])) return false;
    return true;
}

namespace {

// The one spelling of a name that SameVariableName takes for the same.
std::string NameKey(const std::string& name) {
    std::string key = name;
    for (char& c : key) c = UpperLatin(c);
    return key;
}

}  // namespace

void TNamedCells::Add(const std::string& name, double* cell) { FCells[NameKey(name)] = cell; }

double* TNamedCells::Find(const std::string& name) const {
    const auto found = FCells.find(NameKey(name));
    return found == FCells.end() ? nullptr : found->second;
}

namespace {

// Operators and functions whose subtrees hold no variable and no empty slot.
std::unordered_set<const TTermItem*> FoldableNodes(TTermItem*& root) {
    std::unordered_set<const TTermItem*> foldable;
    std::vector<bool> constant;  // per finished subtree, innermost last
    WalkTerm(root, kNoVisit, kNoVisit, [&](TTermItem* node) {
        bool all = node && !dynamic_cast<const TVariable*>(node);
        const int count = node ? node->OperandCount() : 0;
        for (int i = 0; i < count; ++i) {
            // One entry is popped per operand even once the answer is no, to keep the stack in
            // step. In 2*3+x the product is marked, x pushes false, and so the sum is not.
            all = all && constant.back();
            constant.pop_back();
        }
        constant.push_back(all);
        if (all && count > 0) foldable.insert(node);
    });
    return foldable;
}

}  // namespace

void FoldConstants(TTermItem*& root) {
    const std::unordered_set<const TTermItem*> foldable = FoldableNodes(root);
    if (foldable.empty()) return;
    TFloatingPointTraps traps;
    WalkTerm(
        root,
        [&](TTermItem*& slot) {
            // The largest marked subtree is met first: 2*3+4 becomes 10 in one step, without
            // folding 2*3 separately.
            if (!slot || !foldable.count(slot)) return;
            // The value is taken before the release, so if the evaluation throws, the slot still
            // holds its old subtree.
            auto* constant = new TConstant(slot->Evaluate());
            ReleaseTerm(slot);
            slot = constant;
        },
        kNoVisit, kNoVisit);
}

bool HasVariable(const TTermItem& root, const std::string& name) {
    bool found = false;
    WalkTerm(root, kNoVisit, kNoVisit, [&](TTermItem* node) {
        auto* variable = dynamic_cast<const TVariable*>(node);
        found = found || (variable && SameVariableName(variable->Name, name));
    });
    return found;
}

void BindVariable(TTermItem* root, const std::string& name, double* cell) {
    if (!root) return;
    WalkTerm(*root, kNoVisit, kNoVisit, [&](TTermItem* node) {
        if (auto* variable = dynamic_cast<TVariable*>(node); variable && SameVariableName(variable->Name, name))
            variable->Cell = cell;
    });
}

bool ReadsCell(const TTermItem* root, const double* cell) {
    bool reads = false;
    if (!root) return reads;
    WalkTerm(*root, kNoVisit, kNoVisit, [&](TTermItem* node) {
        // Cells are compared by address, not by name; a null cell asks whether some variable is
        // unbound.
        if (auto* variable = dynamic_cast<TVariable*>(node); variable && variable->Cell == cell) reads = true;
    });
    return reads;
}

void BindVariables(TTermItem* root, const TNamedCells& cells) {
    if (!root) return;
    WalkTerm(*root, kNoVisit, kNoVisit, [&](TTermItem* node) {
        // A name not found in the cells keeps the binding it had.
        if (auto* variable = dynamic_cast<TVariable*>(node))
            if (double* cell = cells.Find(variable->Name)) variable->Cell = cell;
    });
}

void CheckTree(TTermItem* root) {
    if (!root) throw ETreeNotBuild(IncompleteTreeText());
    WalkTerm(
        *root,
        [](TTermItem* node) {
            if (!node) throw ETreeNotBuild(IncompleteTreeText());
        },
        kNoVisit, kNoVisit);
}
