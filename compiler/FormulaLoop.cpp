#include "compiler/FormulaLoop.h"

#include <cstring>

#include "compiler/X64Translation.h"

namespace {

// What the loop reads through RDI; the offsets are written into the code below.
struct TLoopArguments {
    const double* First;
    const double* Second;
    double* Out;
    const double* OutEnd;
    std::ptrdiff_t FirstStep, SecondStep;  // in bytes
};
static_assert(offsetof(TLoopArguments, Second) == 8 && offsetof(TLoopArguments, Out) == 16 &&
              offsetof(TLoopArguments, OutEnd) == 24 && offsetof(TLoopArguments, FirstStep) == 32 &&
              offsetof(TLoopArguments, SecondStep) == 40);

using TLoopEntry = void (*)(const TLoopArguments*);

void Append(TCodeBytes& code, std::initializer_list<uint8_t> bytes) { code.insert(code.end(), bytes); }

void AppendAddress(TCodeBytes& code, const void* address) {
    const auto value = static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(address));
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    code.insert(code.end(), bytes, bytes + 4);
}

// The formula's code keeps to RAX, RCX and RDX (and to the flags and the x87
// unit); the loop uses RDI, RSI and R8-R10, and keeps RSP as it was on entry.
TCodeBytes LoopCode(const TCodeBytes& ia32, double* firstCell, double* secondCell) {
    const TCodeBytes formula = TranslateToX64(ia32);
    TCodeBytes code;
    Append(code, {0x48, 0x8B, 0x37});        // mov rsi, [rdi]        First
    Append(code, {0x4C, 0x8B, 0x47, 0x08});  // mov r8, [rdi + 8]     Second
    Append(code, {0x4C, 0x8B, 0x4F, 0x10});  // mov r9, [rdi + 16]    Out
    Append(code, {0x4C, 0x8B, 0x57, 0x18});  // mov r10, [rdi + 24]   OutEnd
    const std::size_t loop = code.size();
    Append(code, {0x48, 0x8B, 0x06});        // mov rax, [rsi]
    Append(code, {0x48, 0x89, 0x04, 0x25});  // mov [firstCell], rax
    AppendAddress(code, firstCell);
    Append(code, {0x49, 0x8B, 0x00});        // mov rax, [r8]
    Append(code, {0x48, 0x89, 0x04, 0x25});  // mov [secondCell], rax
    AppendAddress(code, secondCell);
    // The formula without its closing RET: its jumps to the end land on the store.
    code.insert(code.end(), formula.begin(), formula.end() - 1);
    Append(code, {0x41, 0xDD, 0x19});        // fstp qword [r9]
    Append(code, {0x9B});                    // fwait: a fault is taken here, at this element
    Append(code, {0x48, 0x03, 0x77, 0x20});  // add rsi, [rdi + 32]
    Append(code, {0x4C, 0x03, 0x47, 0x28});  // add r8, [rdi + 40]
    Append(code, {0x49, 0x83, 0xC1, 0x08});  // add r9, 8
    Append(code, {0x4D, 0x39, 0xD1});        // cmp r9, r10
    Append(code, {0x0F, 0x82});              // jb loop
    const auto back = static_cast<int32_t>(loop - (code.size() + 4));
    uint8_t bytes[4];
    std::memcpy(bytes, &back, 4);
    code.insert(code.end(), bytes, bytes + 4);
    Append(code, {0xC3});  // ret
    return code;
}

}  // namespace

TFormulaLoop::TFormulaLoop(const TCodeBytes& ia32, double* firstCell, double* secondCell)
    : FCode(LoopCode(ia32, firstCell, secondCell)) {}

TFormulaLoop::TFormulaLoop(const TTermItem& root, int32_t* powerScratch, double* firstCell, double* secondCell)
    : FShared(std::make_unique<TSharedSubterms>(root, powerScratch)),
      FCode(LoopCode(FShared->Code(), firstCell, secondCell)) {}

void TFormulaLoop::Run(const double* first, std::ptrdiff_t firstStep, const double* second, std::ptrdiff_t secondStep,
                       double* out, int count) const {
    if (count <= 0) return;
    const TLoopArguments arguments{first,
                                   second,
                                   out,
                                   out + count,
                                   firstStep * static_cast<std::ptrdiff_t>(sizeof(double)),
                                   secondStep * static_cast<std::ptrdiff_t>(sizeof(double))};
    reinterpret_cast<TLoopEntry>(reinterpret_cast<void*>(FCode.Entry()))(&arguments);
}
