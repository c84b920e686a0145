#include "compiler/DerivedFormulaText.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "compiler/TermWalk.h"

namespace {

// The reader takes at most this many characters of one number.
constexpr std::size_t kMaxNumberLength = 255;

// Precedence of what a subtree's text is, loosest first.
enum TLevel : int { lvSum, lvProduct, lvPower, lvAtom };

TLevel LevelOf(const TTermItem* node) {
    auto* op = dynamic_cast<const TBinaryOperator*>(node);
    if (!op) return lvAtom;  // numbers, names, calls and bracketed negations
    if (op->Kind == okAdd || op->Kind == okSub) return lvSum;
    return op->Kind == okPow ? lvPower : lvProduct;
}

// The magnitude in plain decimals, shortest digits that read back exactly.
std::optional<std::string> PlainNumber(double magnitude) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific).ptr;
    const std::string scientific(buffer, end);  // d[.ddd]e±xx
    const std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + (e > 1 ? scientific.substr(2, e - 2) : "");
    const int exponent = std::stoi(scientific.substr(e + 1));
    std::string text;
    if (exponent < 0) {
        text = "0." + std::string(-exponent - 1, '0') + digits;
    } else if (digits.size() <= static_cast<std::size_t>(exponent) + 1) {
        text = digits + std::string(exponent + 1 - digits.size(), '0');
    } else {
        text = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
    if (text.size() > kMaxNumberLength) return std::nullopt;
    return text;
}

// Whether the operand's text needs brackets under the operator (every
// operator associates to the left, so a right operand of its own level does).
bool NeedsBrackets(const TBinaryOperator& op, int index) {
    const TLevel own = LevelOf(&op), operand = LevelOf(index == 0 ? op.Left : op.Right);
    return index == 0 ? operand < own : operand <= own;
}

}  // namespace

std::optional<std::string> DerivedFormulaText(const TTermItem& root) {
    std::string text;
    bool written = true;
    // The closing brackets still due, per node being walked.
    std::vector<const char*> closers;
    auto openOperand = [&](const TTermItem* parent, const TTermItem* node) {
        auto* op = dynamic_cast<const TBinaryOperator*>(parent);
        const bool bracket = op && NeedsBrackets(*op, op->Left == node ? 0 : 1);
        if (bracket) text += '(';
        return bracket;
    };
    std::vector<const TTermItem*> parents{nullptr};
    WalkTerm(
        root,
        [&](TTermItem* node) {
            const bool bracket = openOperand(parents.back(), node);
            closers.push_back(bracket ? ")" : "");
            parents.push_back(node);
            if (auto* number = dynamic_cast<const TConstant*>(node)) {
                const std::optional<std::string> plain = PlainNumber(std::fabs(number->Value));
                written = written && plain;
                text += std::signbit(number->Value) ? "(-" + plain.value_or("") + ")" : plain.value_or("");
            } else if (auto* variable = dynamic_cast<const TVariable*>(node)) {
                text += variable->Name;
            } else if (auto* f = dynamic_cast<const TFunction*>(node)) {
                text += f->Kind == fkNeg ? "(-" : std::string(FunctionTextName(f->Kind)) + "(";
            }
        },
        [&](TTermItem& node) { text += OperatorCharacter(dynamic_cast<TBinaryOperator&>(node).Kind); },
        [&](TTermItem* node) {
            if (dynamic_cast<const TFunction*>(node)) text += ')';
            text += closers.back();
            closers.pop_back();
            parents.pop_back();
        });
    if (!written) return std::nullopt;
    return text;
}
