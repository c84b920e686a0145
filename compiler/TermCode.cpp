#include "compiler/CompilerErrors.h"
#include "compiler/CompilerTexts.h"
#include "compiler/TermWalk.h"

namespace {

void AppendBytes(TCodeBytes& code, std::initializer_list<uint8_t> bytes) { code.insert(code.end(), bytes); }

// Appends a 32-bit absolute address, least significant byte first. The code
// runs in a 64-bit process where such an address is sign-extended, so whatever
// it names must lie below 2^31; `name()` says what it is when it does not.
template <class Name>
void AppendAddress(TCodeBytes& code, const void* address, std::size_t size, Name&& name) {
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    if (value + size > (std::uintptr_t{1} << 31)) throw EAccessViolation(CellOutOfReachText(name()));
    for (int shift = 0; shift < 32; shift += 8) code.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendScratchAddress(TCodeBytes& code, int32_t* scratch) {
    if (!scratch) scratch = PowerScratch();
    AppendAddress(code, scratch, sizeof(int32_t), [] { return std::string("PowerScratch"); });
}

// FLD qword [cell]
template <class Name>
void AppendLoad(TCodeBytes& code, const double* cell, Name&& name) {
    AppendBytes(code, {0xDD, 0x05});
    AppendAddress(code, cell, sizeof(double), name);
}

// Left raised to right; on entry ST(0) = b (exponent), ST(1) = a (base).
// b = 0 gives 1; else a = 0 gives 0; else a whole b = n gives a^|n| by |n| - 1
// multiplications (its reciprocal for n < 0); else 2^(b*log2 a). 137 bytes.
void AppendPowerCode(TCodeBytes& code, int32_t* scratch) {
    // clang-format off
    AppendBytes(code, {0xD9, 0xEE, 0xD8, 0xD9, 0x9B, 0xDF, 0xE0, 0x9E,  //   0: compare 0 with b
                       0x74, 0x41,                                      //   8: b = 0 -> 75
                       0xD9, 0xC9, 0xD9, 0xEE, 0xD8, 0xD9, 0x9B, 0xDF,  //  10: compare 0 with a
                       0xE0, 0x9E,                                      //
                       0x74, 0x2D,                                      //  20: a = 0 -> 67
                       0xD9, 0xC9, 0xD9, 0xC0, 0xD9, 0xC0, 0xD9, 0xFC,  //  22: b - round(b)
                       0xDE, 0xE9, 0xD9, 0xEE, 0xDE, 0xD9, 0x9B, 0x9B,  //
                       0xDF, 0xE0, 0x9E,                                //
                       0x74, 0x28,                                      //  41: whole b -> 83
                       0xD9, 0xC9, 0xD9, 0xF1, 0xD9, 0xC0, 0xD9, 0xFC,  //  43: 2^(b*log2 a)
                       0xDC, 0xE9, 0xD9, 0xC9, 0xD9, 0xF0, 0xD9, 0xE8,  //
                       0xDE, 0xC1, 0xD9, 0xFD, 0xDD, 0xD9,              //
                       0xEB, 0x46,                                      //  65: -> 137
                       0xDD, 0xD8, 0xDD, 0xD8, 0xD9, 0xEE,              //  67: result 0
                       0xEB, 0x3E,                                      //  73: -> 137
                       0xDD, 0xD8, 0xDD, 0xD8, 0xD9, 0xE8,              //  75: result 1
                       0xEB, 0x36,                                      //  81: -> 137
                       0xDB, 0x1D});                                    //  83: FISTP dword [scratch]
    AppendScratchAddress(code, scratch);
    AppendBytes(code, {0x8B, 0x0D});                                    //  89: MOV ECX, [scratch]
    AppendScratchAddress(code, scratch);
    AppendBytes(code, {0x31, 0xD2, 0x83, 0xF9, 0x00,                    //  95: EDX = (n < 0)
                       0x7F, 0x07,                                      // 100: n > 0 -> 109
                       0xBA, 0x01, 0x00, 0x00, 0x00, 0xF7, 0xD9,        // 102: ECX = abs(n)
                       0x83, 0xF9, 0x01,                                // 109
                       0x74, 0x0E,                                      // 112: n = 1 -> 128
                       0xD9, 0xC0,                                      // 114: accumulator = a
                       0xD9, 0xC1, 0xDE, 0xC9, 0x49, 0x83, 0xF9, 0x01,  // 116: accumulator *= a
                       0x75, 0xF6,                                      // 124: -> 116
                       0xDD, 0xD9,                                      // 126: keep the accumulator
                       0x83, 0xFA, 0x00,                                // 128
                       0x74, 0x04,                                      // 131: n > 0 -> 137
                       0xD9, 0xE8, 0xDE, 0xF1});                        // 133: reciprocal
    // clang-format on
}

}  // namespace

int32_t* PowerScratch() {
    static int32_t* const cell = static_cast<int32_t*>(LowAllocate(sizeof(int32_t)));
    return cell;
}

TCodeBytes TTermItem::GetCode(int32_t* powerScratch) const {
    // Code goes left operand, right operand, operator; a missing cell is
    // reported for the variable met first right to left, that is, the last one
    // of the text.
    TCodeBytes code;
    const TVariable* unbound = nullptr;
    WalkTerm(*this, kNoVisit, kNoVisit, [&](TTermItem* node) {
        if (!node) throw ETreeNotBuild(IncompleteTreeText());
        if (auto* variable = dynamic_cast<const TVariable*>(node); variable && !variable->Cell)
            unbound = variable;
        else if (!unbound)
            node->AppendCode(code, powerScratch);
    });
    if (unbound) throw EVariableUnassigned(UnassignedVariableText(unbound->Name));
    return code;
}

void TConstant::AppendCode(TCodeBytes& code, int32_t*) const {
    AppendLoad(code, &Value, [this] { return GetText(); });
}

void TVariable::AppendCode(TCodeBytes& code, int32_t*) const {
    AppendLoad(code, Cell, [this] { return Name; });
}

void TFunction::AppendCode(TCodeBytes& code, int32_t*) const {
    switch (Kind) {
        case fkSin: AppendBytes(code, {0xD9, 0xFE}); break;                // FSIN
        case fkCos: AppendBytes(code, {0xD9, 0xFF}); break;                // FCOS
        case fkArctg: AppendBytes(code, {0xD9, 0xE8, 0xD9, 0xF3}); break;  // FLD1; FPATAN
        case fkAbs: AppendBytes(code, {0xD9, 0xE1}); break;                // FABS
        case fkExp:  // 2^(x*log2 e) as 2^fraction scaled by 2^integer
            AppendBytes(code, {0xD9, 0xEA, 0xDE, 0xC9, 0xD9, 0xC0, 0xD9, 0xFC, 0xDC, 0xE9, 0xD9,
                               0xC9, 0xD9, 0xF0, 0xD9, 0xE8, 0xDE, 0xC1, 0xD9, 0xFD, 0xDD, 0xD9});
            break;
        case fkLn:  // log2(x) / log2(e)
            AppendBytes(code, {0xD9, 0xE8, 0xD9, 0xC9, 0xD9, 0xF1, 0xD9, 0xEA, 0xDE, 0xF9});
            break;
        case fkSqrt: AppendBytes(code, {0xD9, 0xFA}); break;  // FSQRT
        case fkNeg: AppendBytes(code, {0xD9, 0xE0}); break;   // FCHS
        case fkSign:  // zero stays; otherwise 1, negated below zero. No register beyond the argument's.
            AppendBytes(code, {0xD9, 0xE4, 0x9B, 0xDF, 0xE0, 0x9E,  // FTST; FWAIT; FNSTSW AX; SAHF
                               0x74, 0x08,                          // JE: x = 0 is its own sign
                               0xDD, 0xD8, 0xD9, 0xE8,              // FSTP ST(0); FLD1
                               0x73, 0x02,                          // JAE: x > 0 gives 1
                               0xD9, 0xE0});                        // FCHS: x < 0 gives -1
            break;
    }
}

void TBinaryOperator::AppendCode(TCodeBytes& code, int32_t* powerScratch) const {
    switch (Kind) {
        case okAdd: AppendBytes(code, {0xDE, 0xC1}); break;  // FADDP ST(1),ST(0)
        case okSub: AppendBytes(code, {0xDE, 0xE9}); break;  // FSUBP ST(1),ST(0): left - right
        case okMul:
        case okMulHash: AppendBytes(code, {0xDE, 0xC9}); break;  // FMULP ST(1),ST(0)
        case okDiv: AppendBytes(code, {0xDE, 0xF9}); break;      // FDIVP ST(1),ST(0): left / right
        case okPow: AppendPowerCode(code, powerScratch); break;
    }
}
