/*
 * Writes a tree as text in one walk: a node's opening part goes out before its operands, an
 * operator's character between them and the closing bracket after them. Empty slots add nothing.
 * Numbers are formatted by taking digits and exponent from scientific notation and then placing
 * the point by hand.
 */
#include <algorithm>
#include <charconv>

#include "compiler/TermWalk.h"

namespace {

constexpr int kSignificantDigits = 15;

// General form with at most 15 significant digits: fixed notation from 1e-5
// up to 15 integer digits, otherwise "d.dddE-n"; the point is always '.'.
std::string GeneralText(double value) {
    // Minus zero also ends here. Further down, stripping the trailing zeros would leave a zero
    // with no digits at all.
    if (value == 0) return "0";
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, kSignificantDigits - 1).ptr;
    // buffer: [-]d.dddddddddddddde[+-]xx
    const char* p = buffer;
    std::string text;
    if (*p == '-') {
        text += '-';
        ++p;
    }
    std::string digits(1, *p++);
    const char* exponentMark = std::find(p, static_cast<const char*>(end), 'e');
    if (*p == '.') digits.append(p + 1, exponentMark);
    // The buffer has no terminating zero: read the exponent within its bounds.
    int exponent = 0;
    // from_chars accepts a minus sign but no plus sign, so a plus is skipped.
    const char* exponentStart = exponentMark + 1 + (exponentMark[1] == '+');
    std::from_chars(exponentStart, end, exponent);
    digits.erase(digits.find_last_not_of('0') + 1);

    if (exponent >= -5 && exponent < kSignificantDigits) {
        if (exponent < 0) {
            text += "0.";
            // 1.2345e-4 has the digits 12345 and exponent -4: three zeros follow the point, giving
            // 0.00012345.
            text.append(-exponent - 1, '0');
            text += digits;
        } else {
            // 1500 has the digits 15 and exponent 3, so they are padded to 1500; 12.5 has 125 and
            // exponent 1, and splits into 12 and .5.
            if (digits.size() < static_cast<std::size_t>(exponent) + 1) digits.resize(exponent + 1, '0');
            text.append(digits, 0, exponent + 1);
            if (digits.size() > static_cast<std::size_t>(exponent) + 1) text += '.' + digits.substr(exponent + 1);
        }
    } else {
        text += digits[0];
        if (digits.size() > 1) text += '.' + digits.substr(1);
        text += 'E' + std::to_string(exponent);
    }
    return text;
}

}  // namespace

std::string TTermItem::GetText() const {
    std::string text;
    WalkTerm(
        *this,
        [&](TTermItem* node) {
            if (node) node->AppendTextBefore(text);
        },
        [&](TTermItem& node) { node.AppendTextBetween(text); },
        [&](TTermItem* node) {
            if (node) node->AppendTextAfter(text);
        });
    return text;
}

void TConstant::AppendTextBefore(std::string& text) const { text += GeneralText(Value); }

void TFunction::AppendTextBefore(std::string& text) const {
    text += FunctionTextName(Kind);
    text += '(';
}

void TBinaryOperator::AppendTextBetween(std::string& text) const { text += OperatorCharacter(Kind); }
