/*
 * Translates a block in two passes. The first decodes it from start to end and records where each
 * instruction will begin in the output; the second writes the bytes and looks jump targets up in
 * that record, which must be complete because a jump may lead forward. Both passes depend on
 * TranslatedLength agreeing with the bytes actually written. A refusal throws, so no partial
 * translation is returned.
 */
#include "compiler/X64Translation.h"

#include <algorithm>
#include <map>

#include "compiler/CompilerTexts.h"
#include "platform/Exceptions.h"

namespace {

enum class TForm { fmCopy, fmAbsolute, fmDecEcx, fmJump };

struct TInstruction {
    int Offset;
    int Length;
    TForm Form;
};

// Second bytes of the register forms of the x87 instructions the generator uses.
bool IsKnownX87(uint8_t first, uint8_t second) {
    // Only register forms belong here; Decode matches the memory forms of DB and DD itself.
    static const std::map<uint8_t, std::vector<uint8_t>> forms = {
        {0xD8, {0xD9}},
        {0xD9, {0xC0, 0xC1, 0xC9, 0xE0, 0xE1, 0xE4, 0xE8, 0xEA, 0xEE, 0xF0, 0xF1, 0xF3, 0xFA, 0xFC, 0xFD, 0xFE, 0xFF}},
        {0xDC, {0xE9}},
        {0xDD, {0xD8, 0xD9}},
        {0xDE, {0xC1, 0xC9, 0xD9, 0xE9, 0xF1, 0xF9}},
        {0xDF, {0xE0}},
    };
    const auto found = forms.find(first);
    return found != forms.end() && std::count(found->second.begin(), found->second.end(), second) > 0;
}

[[noreturn]] void Refuse(int offset) { throw EAccessViolation(UntranslatableCodeText(offset)); }

TInstruction Decode(const TCodeBytes& code, int offset) {
    const int left = static_cast<int>(code.size()) - offset;
    const uint8_t first = code[offset];
    const uint8_t second = left > 1 ? code[offset + 1] : 0;
    auto make = [&](int length, TForm form) {
        if (length > left) Refuse(offset);
        return TInstruction{offset, length, form};
    };
    // clang-format off
    switch (first) {
    case 0x9B: case 0x9E: case 0xC3:  // FWAIT, SAHF, RET
        return make(1, TForm::fmCopy);
    case 0x49:  // DEC ECX
        return make(1, TForm::fmDecEcx);
    case 0x73: case 0x74: case 0x75: case 0x7F: case 0xEB:  // JAE, JE, JNE, JG, JMP rel8
        return make(2, TForm::fmJump);
    case 0x31: if (second == 0xD2) return make(2, TForm::fmCopy); break;  // XOR EDX, EDX
    case 0xF7: if (second == 0xD9) return make(2, TForm::fmCopy); break;  // NEG ECX
    case 0x83: if (second == 0xF9 || second == 0xFA) return make(3, TForm::fmCopy); break;  // CMP ECX/EDX, imm8
    case 0xBA: return make(5, TForm::fmCopy);  // MOV EDX, imm32
    case 0x8B: if (second == 0x0D) return make(6, TForm::fmAbsolute); break;  // MOV ECX, [a32]
    case 0xDB:  // FISTP dword [a32], FLD tbyte [a32], FSTP tbyte [a32]
        if (second == 0x1D || second == 0x2D || second == 0x3D) return make(6, TForm::fmAbsolute);
        break;
    // DD with any other second byte leaves the switch and is still tried as a register form, such
    // as DD D8.
    case 0xDD: if (second == 0x05) return make(6, TForm::fmAbsolute); break;  // FLD qword [a32]
    }
    // clang-format on
    if (first >= 0xD8 && first <= 0xDF && IsKnownX87(first, second)) return make(2, TForm::fmCopy);
    Refuse(offset);
}

// Must equal what TranslateToX64 emits for the form, or every later jump target shifts. An
// absolute operand grows from 6 bytes to 7 by its SIB byte.
int TranslatedLength(const TInstruction& instruction) {
    switch (instruction.Form) {
        case TForm::fmAbsolute: return 7;
        case TForm::fmDecEcx: return 2;
        default: return instruction.Length;
    }
}

}  // namespace

TCodeBytes TranslateToX64(const TCodeBytes& ia32) {
    std::vector<TInstruction> instructions;
    // Entries left at -1 are bytes inside an instruction, so a jump into the middle of one is
    // refused.
    std::vector<int> targetOffset(ia32.size(), -1);  // IA-32 offset of each instruction -> x86-64 offset
    int translated = 0;
    for (int offset = 0; offset < static_cast<int>(ia32.size());) {
        const TInstruction instruction = Decode(ia32, offset);
        instructions.push_back(instruction);
        targetOffset[offset] = translated;
        translated += TranslatedLength(instruction);
        offset += instruction.Length;
    }
    // Emptiness is tested first because back() needs an element.
    if (instructions.empty() || ia32.back() != 0xC3 || instructions.back().Form != TForm::fmCopy)
        Refuse(static_cast<int>(ia32.size()));

    TCodeBytes x64;
    x64.reserve(translated);
    for (const TInstruction& in : instructions) {
        const uint8_t* bytes = ia32.data() + in.Offset;
        switch (in.Form) {
            case TForm::fmCopy: x64.insert(x64.end(), bytes, bytes + in.Length); break;
            case TForm::fmAbsolute:  // ModRM 05/0D/1D -> 04/0C/1C with SIB 25: [disp32], no base, no index
                x64.push_back(bytes[0]);
                // Subtracting 1 changes only the low three bits from 101 to 100, which selects a
                // SIB byte; the register field survives, so 2D becomes 2C and 3D becomes 3C.
                x64.push_back(static_cast<uint8_t>(bytes[1] - 1));
                x64.push_back(0x25);
                x64.insert(x64.end(), bytes + 2, bytes + 6);
                break;
            case TForm::fmDecEcx: x64.insert(x64.end(), {0xFF, 0xC9}); break;
            case TForm::fmJump: {
                // The displacement is signed and counts from the end of the two-byte jump.
                const int target = in.Offset + 2 + static_cast<int8_t>(bytes[1]);
                if (target < 0 || target >= static_cast<int>(ia32.size()) || targetOffset[target] < 0)
                    Refuse(in.Offset);
                // The output size is this jump's own new offset. For 49 75 FD the target is 1 + 2
                // - 3 = 0; DEC ECX now takes 2 bytes, so the distance is 0 - (2 + 2) = -4, written
                // as FC.
                const int distance = targetOffset[target] - (static_cast<int>(x64.size()) + 2);
                // Grown instructions in between can push a jump out of the signed byte's range; it
                // is refused, not widened.
                if (distance < -128 || distance > 127) Refuse(in.Offset);
                x64.push_back(bytes[0]);
                x64.push_back(static_cast<uint8_t>(static_cast<int8_t>(distance)));
                break;
            }
        }
    }
    return x64;
}
