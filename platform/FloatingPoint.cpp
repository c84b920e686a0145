#include "platform/FloatingPoint.h"

#include <cpuid.h>
#include <csignal>
#include <cstring>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

void LoadControlWord(uint16_t cw) { asm volatile("fldcw %0" : : "m"(cw)); }
void LoadMxcsr(uint32_t value) { asm volatile("ldmxcsr %0" : : "m"(value)); }

// The kernel runs the handler in a fresh FPU state (empty x87 stack, masked
// defaults) and, since we leave by throwing instead of returning, that state
// stays. Load the trap settings into it and report the fault's kind.
void OnFloatingPointFault(int, siginfo_t* info, void*) {
    asm volatile("fnclex");
    LoadControlWord(kTrapControlWord);
    LoadMxcsr(kTrapMxcsr);
    switch (info->si_code) {
        case FPE_FLTDIV:
        case FPE_INTDIV: throw EZeroDivide(ZeroDivideText());
        case FPE_FLTOVF:
        case FPE_INTOVF: throw EOverflow(OverflowText());
        default: throw EInvalidOp(InvalidOpText());
    }
}

thread_local int tTrapDepth = 0;

}  // namespace

void InstallFloatingPointFaults() {
    static const bool installed = [] {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = OnFloatingPointFault;
        // NODEFER: the handler is left by a throw, so the signal must not stay blocked.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGFPE, &action, nullptr) == 0;
    }();
    if (!installed) throw Exception(Cp1251("Не удалось установить обработчик ошибок с плавающей точкой."));
}

void CheckFloatingPointSupport() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) || !(ecx & 1u))
        throw Exception(
            Cp1251("Процессор не поддерживает команды LAHF/SAHF в 64-разрядном режиме; "
                   "скомпилированные формулы выполнить нельзя."));
}

TFloatingPointTraps::TFloatingPointTraps() : FSavedControlWord(ReadControlWord()), FSavedMxcsr(ReadMxcsr()) {
    InstallFloatingPointFaults();
    if (tTrapDepth++ == 0) {
        asm volatile("fnclex");
        LoadControlWord(kTrapControlWord);
        LoadMxcsr(kTrapMxcsr);
    }
}

TFloatingPointTraps::~TFloatingPointTraps() {
    if (--tTrapDepth == 0) {
        // Flags left by quiet (masked) conditions must not fire under the old word.
        asm volatile("fnclex");
        LoadControlWord(FSavedControlWord);
        LoadMxcsr(FSavedMxcsr & ~0x3Fu);
    }
}

uint16_t ReadControlWord() {
    uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

uint32_t ReadMxcsr() {
    uint32_t value;
    asm volatile("stmxcsr %0" : "=m"(value));
    return value;
}

uint16_t ReadStatusWord() {
    uint16_t sw;
    asm volatile("fnstsw %0" : "=m"(sw));
    return sw;
}

int X87StackDepth() {
    struct {
        uint16_t ControlWord, Unused0, StatusWord, Unused1, TagWord, Unused2;
        uint32_t Rest[4];
    } env;
    asm volatile("fnstenv %0\n\tfldenv %0" : "+m"(env));
    int depth = 0;
    for (int i = 0; i < 8; ++i)
        if (((env.TagWord >> (2 * i)) & 3) != 3) ++depth;
    return depth;
}
