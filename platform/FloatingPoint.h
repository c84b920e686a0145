#pragma once
// Floating-point faults of the system's own computations.
//
// Inside a TFloatingPointTraps scope the x87 unit and SSE trap on invalid
// operation, division by zero and overflow (underflow, denormals and inexact
// results stay quiet), x87 intermediates keep the 64-bit mantissa and rounding
// is to nearest. A trapped fault reaches the code as EInvalidOp, EZeroDivide or
// EOverflow thrown from the faulting instruction (or, for x87, the next one);
// the kind is that of the first fault. After the throw the FPU is back in the
// trap settings with an empty x87 stack. Outside the scope the ordinary masked
// settings hold, so Qt and libjpeg may make NaN or infinity freely.
//
// Code that may fault is built with -fnon-call-exceptions. GCC still counts a
// square root (sqrtsd) as unable to throw and even marks functions whose only
// faulting operation it is as noexcept: a square root that may fault must not
// be written in C++ arithmetic.

#include <cstdint>

// x87 control word: IM, ZM, OM unmasked; DM, UM, PM masked; 64-bit precision; nearest.
inline constexpr uint16_t kTrapControlWord = 0x1332;
// MXCSR: IM, ZM, OM unmasked; DM, UM, PM masked; nearest; flags clear.
inline constexpr uint32_t kTrapMxcsr = 0x1900;

// Installs the SIGFPE handler that turns faults into exceptions. Idempotent;
// every TFloatingPointTraps calls it, so explicit calls are optional.
void InstallFloatingPointFaults();

// Fails with a clear message when the processor lacks what compiled formulas need
// (LAHF/SAHF in 64-bit mode).
void CheckFloatingPointSupport();

// Scoped trap settings; nests (the outermost scope restores what it found).
class TFloatingPointTraps {
public:
    TFloatingPointTraps();
    ~TFloatingPointTraps();
    TFloatingPointTraps(const TFloatingPointTraps&) = delete;
    TFloatingPointTraps& operator=(const TFloatingPointTraps&) = delete;

private:
    uint16_t FSavedControlWord;
    uint32_t FSavedMxcsr;
};

uint16_t ReadControlWord();
uint32_t ReadMxcsr();
uint16_t ReadStatusWord();
// Number of occupied x87 registers (0 when the stack is empty).
int X87StackDepth();
// Compares control words without bit 6, which reads back as 1.
inline bool SameControlWord(uint16_t a, uint16_t b) { return ((a ^ b) & ~0x40u) == 0; }
