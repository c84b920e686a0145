#include "compiler/SharedSubterms.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "compiler/RegisterArrangement.h"
#include "compiler/TermWalk.h"
#include "platform/LowMemory.h"

namespace {

// At most this many registers beyond its operands' does any function's or
// the power's code take (the exponential's and the power's take two).
constexpr int kCodeExtra = 2;
constexpr std::size_t kCellBytes = 16;

// Equal subterms get equal numbers: the same node kind, the same constant
// bits or variable cell, the same operands' numbers.
struct TNumbering {
    std::unordered_map<const TTermItem*, int> Of;
    std::vector<bool> Leaf;
    int Peak = 0;  // registers the formula's own code may take at most
};

TNumbering NumberSubterms(const TTermItem& root) {
    TNumbering numbering;
    std::map<std::tuple<int, int, uint64_t, int, int>, int> numbers;
    std::unordered_map<const TTermItem*, int> peak;
    WalkTerm(root, kNoVisit, kNoVisit, [&](TTermItem* node) {
        std::tuple<int, int, uint64_t, int, int> key{};
        int registers = 1;
        if (const auto* constant = dynamic_cast<const TConstant*>(node)) {
            uint64_t bits;
            std::memcpy(&bits, &constant->Value, sizeof bits);
            key = {0, 0, bits, -1, -1};
        } else if (const auto* variable = dynamic_cast<const TVariable*>(node)) {
            key = {1, 0, reinterpret_cast<std::uintptr_t>(variable->Cell), -1, -1};
        } else if (const auto* function = dynamic_cast<const TFunction*>(node)) {
            key = {2, function->Kind, 0, numbering.Of.at(function->Argument), -1};
            registers = std::max(peak.at(function->Argument), 1 + kCodeExtra);
        } else {
            const auto* op = static_cast<const TBinaryOperator*>(node);
            key = {3, op->Kind, 0, numbering.Of.at(op->Left), numbering.Of.at(op->Right)};
            const int extra = op->Kind == okPow ? kCodeExtra : 0;
            registers = std::max({peak.at(op->Left), 1 + peak.at(op->Right), 2 + extra});
        }
        const auto [found, added] = numbers.try_emplace(key, static_cast<int>(numbers.size()));
        if (added) numbering.Leaf.push_back(node->OperandCount() == 0);
        numbering.Of[node] = found->second;
        peak[node] = registers;
    });
    numbering.Peak = peak.at(&root);
    return numbering;
}

// The code in evaluation order, operands left to right: a subterm met again
// (not a leaf) is loaded, not walked. With cells null it only finds which
// subterms are loaded (loaded[n]); with cells, kept subterms (cell[n] >= 0) are
// stored as they are first computed.
void Emit(const TTermItem& root, const TNumbering& numbering, int32_t* powerScratch, std::vector<int>& loaded,
          const std::vector<int>* cell, const uint8_t* cells, TCodeBytes& code) {
    const auto append = [&](uint8_t first, uint8_t second, int number) {
        const auto address =
            static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(cells + (*cell)[number] * kCellBytes));
        code.insert(code.end(), {first, second});
        for (int shift = 0; shift < 32; shift += 8) code.push_back(static_cast<uint8_t>(address >> shift));
    };
    std::vector<bool> computed(numbering.Leaf.size(), false);
    struct TFrame {
        const TTermItem* Node;
        int Next;
    };
    std::vector<TFrame> stack{{&root, 0}};
    while (!stack.empty()) {
        TFrame& top = stack.back();
        const int number = numbering.Of.at(top.Node);
        if (top.Next == 0 && computed[number] && !numbering.Leaf[number]) {
            loaded[number] = 1;
            if (cell) append(0xDB, 0x2D, number);  // FLD TBYTE [cell]
            stack.pop_back();
            continue;
        }
        if (top.Next < top.Node->OperandCount()) {
            const TTermItem* operand = top.Node->Operand(top.Next++);
            stack.push_back({operand, 0});
            continue;
        }
        top.Node->AppendCode(code, powerScratch);
        computed[number] = true;
        if (cell && (*cell)[number] >= 0) {
            append(0xDB, 0x3D, number);  // FSTP TBYTE [cell]
            append(0xDB, 0x2D, number);  // FLD TBYTE [cell]
        }
        stack.pop_back();
    }
}

}  // namespace

TSharedSubterms::TSharedSubterms(const TTermItem& root, int32_t* powerScratch) {
    const TNumbering numbering = NumberSubterms(root);
    std::vector<int> loaded(numbering.Leaf.size(), 0);
    if (numbering.Peak <= kX87Registers) {
        TCodeBytes dry;
        Emit(root, numbering, powerScratch, loaded, nullptr, nullptr, dry);
    }
    std::vector<int> cell(loaded.size(), -1);
    for (std::size_t n = 0; n < loaded.size(); ++n)
        if (loaded[n]) cell[n] = FKept++;
    if (FKept == 0) {
        FCode = root.GetCode(powerScratch);
    } else {
        FCells = LowAllocate(FKept * kCellBytes);
        Emit(root, numbering, powerScratch, loaded, &cell, static_cast<const uint8_t*>(FCells), FCode);
    }
    FCode.push_back(0xC3);  // RET
}

TSharedSubterms::~TSharedSubterms() { LowFree(FCells); }
