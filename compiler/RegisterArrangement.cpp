#include "compiler/RegisterArrangement.h"

#include <algorithm>
#include <vector>

#include "compiler/TermWalk.h"

namespace {

// The least a node's own code needs above its operands' base.
int OwnNeed(const TTermItem& node) {
    if (auto* f = dynamic_cast<const TFunction*>(&node)) {
        if (f->Kind == fkArctg || f->Kind == fkLn) return 2;
        if (f->Kind == fkExp) return 3;
        return 1;
    }
    auto* op = dynamic_cast<const TBinaryOperator*>(&node);
    return op && op->Kind == okPow ? 4 : 1;
}

// Walks the tree; at each node, after its operands, calls arrange(slot, needs)
// with the operands' needs (which it may reorder with the operands) and keeps
// the node's own need. Returns the root's need.
template <class Arrange>
int WalkNeeds(TTermItem*& root, Arrange&& arrange) {
    std::vector<int> needs;  // per finished subtree, innermost last
    WalkTerm(root, kNoVisit, kNoVisit, [&](TTermItem*& slot) {
        if (!slot) {
            needs.push_back(0);
            return;
        }
        const int count = slot->OperandCount();
        int operands[2] = {0, 0};
        for (int i = count - 1; i >= 0; --i) {
            operands[i] = needs.back();
            needs.pop_back();
        }
        arrange(slot, operands);
        int need = OwnNeed(*slot);
        if (count == 1) need = std::max(need, operands[0]);
        if (count == 2) need = std::max({need, operands[0], operands[1] + 1});
        needs.push_back(need);
    });
    return needs.back();
}

}  // namespace

int RegistersNeeded(const TTermItem& root) {
    TTermItem* slot = const_cast<TTermItem*>(&root);
    return WalkNeeds(slot, [](TTermItem*&, int*) {});
}

void ArrangeRegisters(TTermItem*& root) {
    WalkNeeds(root, [](TTermItem*& slot, int* needs) {
        auto* op = dynamic_cast<TBinaryOperator*>(slot);
        if (!op || needs[1] <= needs[0]) return;
        if (op->Kind == okAdd || op->Kind == okMul || op->Kind == okMulHash) {
            std::swap(op->Left, op->Right);
            std::swap(needs[0], needs[1]);
        } else if (op->Kind == okSub) {
            op->Kind = okAdd;
            TTermItem* subtrahend = op->Right;
            op->Right = op->Left;
            op->Left = new TFunction(fkNeg, subtrahend);
            std::swap(needs[0], needs[1]);
        }
    });
}
