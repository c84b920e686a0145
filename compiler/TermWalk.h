#pragma once
// Depth-first walk over a term tree with an explicit stack.

#include <vector>

#include "compiler/TermTree.h"

// Visits the slot `root` and every slot below it, operands left to right.
// enter(slot) comes before the node's operands and may replace the node (the
// new node's operands are then walked); between(node) comes between two
// operands; leave(slot) after the operands. Empty slots are entered and left.
template <class Enter, class Between, class Leave>
void WalkTerm(TTermItem*& root, Enter&& enter, Between&& between, Leave&& leave) {
    struct TFrame {
        TTermItem** Slot;
        int Next;
    };
    std::vector<TFrame> stack;
    enter(root);
    stack.push_back({&root, 0});
    while (!stack.empty()) {
        TFrame& top = stack.back();
        TTermItem* node = *top.Slot;
        if (node && top.Next < node->OperandCount()) {
            if (top.Next > 0) between(*node);
            TTermItem** operand = &node->Operand(top.Next++);
            enter(*operand);
            stack.push_back({operand, 0});
        } else {
            leave(*top.Slot);
            stack.pop_back();
        }
    }
}

// A walk that changes nothing, from a node.
template <class Enter, class Between, class Leave>
void WalkTerm(const TTermItem& root, Enter&& enter, Between&& between, Leave&& leave) {
    TTermItem* slot = const_cast<TTermItem*>(&root);
    WalkTerm(slot, enter, between, leave);
}

inline constexpr auto kNoVisit = [](auto&&...) {};
