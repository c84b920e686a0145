// Grammar (every binary operator left-associative, '^' included):
//
//   expression = term { ('+' | '-') term }
//   term       = power { ('*' | '/' | '#') power }
//   power      = factor { '^' factor }
//   factor     = '(' expression closer
//              | '[' expression closer
//              | '-' expression                  unary minus over a whole expression
//              | number                          digits, '.' and ',' (no exponent part)
//              | identifier                      a variable, or PI in any case
//              | identifier ('(' | '[') expression closer     a function call:
//                  sin cos arctg abs exp ln sqrt sign, in any case
//   closer     = ')' | ']'
//
// Blanks are spaces only. Positions are 1-based; a missing operand is reported
// where it was expected, text left over where it starts.

#include "compiler/ExpressionParser.h"

#include <charconv>

#include "compiler/CompilerErrors.h"
#include "compiler/CompilerTexts.h"
#include "core/NumberText.h"
#include "platform/Exceptions.h"

namespace {

constexpr double kPi = 3.141592653589793;
// The number reader reads at most this many characters; a longer number would
// silently lose its tail, so it is refused at the first character it cannot read.
constexpr int kMaxNumberLength = 255;

bool IsNumberStart(char c) { return c == '.' || (c >= '0' && c <= '9'); }
bool IsNumberCharacter(char c) { return IsNumberStart(c) || c == ','; }
bool IsIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentifierCharacter(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

std::string UpperLatin(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool FindFunction(const std::string& name, TFunctionKind& kind) {
    const std::string upper = UpperLatin(name);
    for (uint32_t k = fkSin; k <= fkSign; ++k)
        if (k != fkNeg && upper == UpperLatin(FunctionTextName(static_cast<TFunctionKind>(k)))) {
            kind = static_cast<TFunctionKind>(k);
            return true;
        }
    return false;
}

// The operator kinds of one precedence level.
bool AdditiveKind(char c, TOperatorKind& kind) {
    if (c != '+' && c != '-') return false;
    kind = c == '+' ? okAdd : okSub;
    return true;
}
bool MultiplicativeKind(char c, TOperatorKind& kind) {
    if (c != '*' && c != '/' && c != '#') return false;
    kind = c == '*' ? okMul : c == '/' ? okDiv : okMulHash;
    return true;
}
bool PowerKind(char c, TOperatorKind& kind) {
    if (c != '^') return false;
    kind = okPow;
    return true;
}

class TParser {
public:
    explicit TParser(const std::string& text) : FText(text) {}

    void Parse(TTermItem*& root) {
        Expression(root);
        if (FPosition != Length() + 1) throw ESyntaxError(SyntaxErrorText(FPosition));
    }

private:
    using TRoutine = void (TParser::*)(TTermItem*&);
    using TClassifier = bool (*)(char, TOperatorKind&);

    const std::string& FText;
    int FPosition = 1;
    int FNesting = 0;

    int Length() const { return static_cast<int>(FText.size()); }
    bool AtEnd() const { return FPosition > Length(); }
    char Current() const { return AtEnd() ? '\0' : FText[FPosition - 1]; }

    void SkipBlanks() {
        while (!AtEnd() && Current() == ' ') ++FPosition;
    }

    void Expression(TTermItem*& slot) { Chain(slot, &TParser::Term, AdditiveKind); }
    void Term(TTermItem*& slot) { Chain(slot, &TParser::Power, MultiplicativeKind); }
    void Power(TTermItem*& slot) { Chain(slot, &TParser::Factor, PowerKind); }

    // operand { operator operand } of one precedence level, nesting to the left.
    void Chain(TTermItem*& slot, TRoutine operand, TClassifier classify) {
        (this->*operand)(slot);
        SkipBlanks();
        TOperatorKind kind;
        while (classify(Current(), kind)) {
            auto* op = new TBinaryOperator(kind, slot, nullptr);
            slot = op;
            ++FPosition;
            (this->*operand)(op->Right);
            if (!op->Right) throw ESyntaxError(SyntaxErrorText(FPosition));
        }
    }

    void Factor(TTermItem*& slot) {
        SkipBlanks();
        if (AtEnd()) return;
        const char c = Current();
        if (c == '(' || c == '[') {
            Nested([&] {
                Expression(slot);
                if (c == '[') MarkBracketed(slot);
                Closer();
            });
        } else if (c == '-') {
            TTermHolder argument;
            Nested([&] { Expression(argument.Node); });
            slot = new TFunction(fkNeg, argument.Node);
            argument.Release();
        } else if (IsNumberStart(c)) {
            slot = new TConstant(Number());
        } else if (IsIdentifierStart(c)) {
            const std::string name = Identifier();
            if (Current() == '(' || Current() == '[')
                FunctionCall(slot, name);
            else if (UpperLatin(name) == "PI")
                slot = new TConstant(kPi);
            else
                slot = new TVariable(name);
        }
    }

    // Steps over the opening character of a nested expression and parses it.
    template <class Body>
    void Nested(Body&& body) {
        if (FNesting == kMaxNesting) throw ESyntaxError(SyntaxErrorText(FPosition));
        ++FNesting;
        ++FPosition;
        body();
        --FNesting;
    }

    // A group or an argument ends with a closing bracket of either kind.
    void Closer() {
        if (Current() != ')' && Current() != ']') throw ESyntaxError(SyntaxErrorText(FPosition));
        ++FPosition;
    }

    static void MarkBracketed(TTermItem* node) {
        if (auto* op = dynamic_cast<TBinaryOperator*>(node)) op->Bracketed = 1;
    }

    // The number reader takes 255 characters. A longer token whose whole part
    // alone exceeds the double range is that range's overflow, as reading it
    // would be; any other long token would be read cut short, so it is refused.
    void RefuseLongNumber(int start) const {
        const char* first = FText.data() + (start - 1);
        const char* last = first;
        while (last < FText.data() + FText.size() && *last >= '0' && *last <= '9') ++last;
        double whole;
        if (std::from_chars(first, last, whole).ec == std::errc::result_out_of_range) throw EOverflow(OverflowText());
        throw ESyntaxError(SyntaxErrorText(start + kMaxNumberLength));
    }

    double Number() {
        const int start = FPosition;
        while (IsNumberCharacter(Current())) ++FPosition;
        if (FPosition - start > kMaxNumberLength) RefuseLongNumber(start);
        const double value = TextToReal(FText.substr(start - 1, FPosition - start));
        SkipBlanks();
        return value;
    }

    std::string Identifier() {
        const int start = FPosition;
        while (IsIdentifierCharacter(Current())) ++FPosition;
        std::string name = FText.substr(start - 1, FPosition - start);
        SkipBlanks();
        return name;
    }

    // The argument is parsed before the name is looked up, so errors inside the
    // brackets come first, then an empty argument, then an unknown name.
    void FunctionCall(TTermItem*& slot, const std::string& name) {
        const char opening = Current();
        TTermHolder argument;
        Nested([&] {
            Expression(argument.Node);
            Closer();
        });
        if (!argument.Node) throw EFunctionUnknown(MissingArgumentText(name));
        if (opening == '[') MarkBracketed(argument.Node);
        TFunctionKind kind;
        if (!FindFunction(name, kind)) throw EFunctionUnknown(UnknownFunctionText(name));
        slot = new TFunction(kind, argument.Node);
        argument.Release();
    }
};

}  // namespace

void ParseFormula(const std::string& text, TTermItem*& root) { TParser(text).Parse(root); }
