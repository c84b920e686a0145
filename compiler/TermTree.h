#pragma once
// The term tree of a parsed formula: constants, variables, functions of one
// argument and binary operators. Compiled code reads a constant's Value inside
// its node and a variable's Cell, so nodes live in low memory.
//
// Trees come from user text and may be hundreds of thousands of levels deep
// (a long sum nests to the left), so no operation here recurses: the whole-tree
// operations walk with an explicit stack, and each node class supplies only its
// own share of them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/LowMemory.h"

// fkNeg comes only from the unary minus; fkSign (-1, 0 or 1) is named "sign".
enum TFunctionKind : uint32_t { fkSin, fkCos, fkArctg, fkAbs, fkExp, fkLn, fkSqrt, fkNeg, fkSign };
enum TOperatorKind : uint32_t { okAdd, okSub, okMul, okDiv, okMulHash, okPow };

using TCodeBytes = std::vector<uint8_t>;

class TTermItem : public TLowMemoryObject {
public:
    TTermItem() = default;
    TTermItem(const TTermItem&) = delete;
    TTermItem& operator=(const TTermItem&) = delete;
    virtual ~TTermItem() = default;

    // The subtree's value: every node rounded to a double, left before right.
    // Faults leave as EInvalidOp / EZeroDivide / EOverflow.
    double Evaluate() const;
    // Fully bracketed text without blanks, e.g. "(((0.2*X)*X)+(0.8*V))".
    std::string GetText() const;
    // The subtree's IA-32 code (without the final RET); the power operators
    // move their exponents through powerScratch (below 2^31; null for PowerScratch()).
    TCodeBytes GetCode(int32_t* powerScratch) const;

    // Operand slots: none for leaves, one for a function, two for an operator.
    virtual int OperandCount() const { return 0; }
    virtual TTermItem*& Operand(int index);
    TTermItem* Operand(int index) const { return const_cast<TTermItem*>(this)->Operand(index); }

    // The node's own share of the whole-tree operations.
    virtual double Apply(const double* operands) const = 0;
    virtual void AppendTextBefore(std::string& text) const = 0;
    virtual void AppendTextBetween(std::string&) const {}
    virtual void AppendTextAfter(std::string&) const {}
    virtual void AppendCode(TCodeBytes& code, int32_t* powerScratch) const = 0;
};

class TConstant : public TTermItem {
public:
    explicit TConstant(double value) : Value(value) {}
    double Value;

    double Apply(const double*) const override { return Value; }
    void AppendTextBefore(std::string& text) const override;
    void AppendCode(TCodeBytes& code, int32_t* powerScratch) const override;
};

class TVariable : public TTermItem {
public:
    explicit TVariable(std::string name) : Name(std::move(name)) {}
    double* Cell = nullptr;
    std::string Name;

    double Apply(const double*) const override;
    void AppendTextBefore(std::string& text) const override { text += Name; }
    void AppendCode(TCodeBytes& code, int32_t* powerScratch) const override;
};

class TFunction : public TTermItem {
public:
    TFunction(TFunctionKind kind, TTermItem* argument) : Kind(kind), Argument(argument) {}
    ~TFunction() override;
    TFunctionKind Kind;
    TTermItem* Argument;

    int OperandCount() const override { return 1; }
    TTermItem*& Operand(int) override { return Argument; }
    double Apply(const double* operands) const override;
    void AppendTextBefore(std::string& text) const override;
    void AppendTextAfter(std::string& text) const override { text += ')'; }
    void AppendCode(TCodeBytes& code, int32_t* powerScratch) const override;
};

class TBinaryOperator : public TTermItem {
public:
    TBinaryOperator(TOperatorKind kind, TTermItem* left, TTermItem* right) : Kind(kind), Left(left), Right(right) {}
    ~TBinaryOperator() override;
    TOperatorKind Kind;
    TTermItem* Left;
    TTermItem* Right;
    uint8_t Bracketed = 0;

    int OperandCount() const override { return 2; }
    TTermItem*& Operand(int index) override { return index == 0 ? Left : Right; }
    double Apply(const double* operands) const override;
    void AppendTextBefore(std::string& text) const override { text += '('; }
    void AppendTextBetween(std::string& text) const override;
    void AppendTextAfter(std::string& text) const override { text += ')'; }
    void AppendCode(TCodeBytes& code, int32_t* powerScratch) const override;
};

// Releases the subtree in the slot and empties the slot, without recursion.
void ReleaseTerm(TTermItem*& slot) noexcept;
// A new tree equal to the subtree (variables keep their cells), without recursion.
TTermItem* CopyTerm(const TTermItem& root);

// Owns a subtree that is not yet hung into a tree (a parsed argument, a root).
class TTermHolder {
public:
    TTermHolder() = default;
    TTermHolder(const TTermHolder&) = delete;
    TTermHolder& operator=(const TTermHolder&) = delete;
    ~TTermHolder() { ReleaseTerm(Node); }
    TTermItem* Release() {
        TTermItem* node = Node;
        Node = nullptr;
        return node;
    }
    TTermItem* Node = nullptr;
};

// The 32-bit cell through which the power operators move their exponents into
// ECX. Code that runs on several threads at once needs a cell of its own per
// thread (TExpressionAnalyzer::BindPowerScratch); this one is the default.
int32_t* PowerScratch();

// Text-form names of the function kinds ("sin" ... "sqrt", "neg", "sign") and the
// operator characters in kind order ("+-*/#^").
const char* FunctionTextName(TFunctionKind kind);
char OperatorCharacter(TOperatorKind kind);
