#pragma once
// A scope in which SSE/AVX faults do not trap but only raise flags, for code
// that computes a whole block and lets a caller compute the block again when
// anything went wrong. The x87 unit is left alone; on leaving, MXCSR is
// exactly what it was (the trap settings of TFloatingPointTraps included).

#include <cstdint>

class TMaskedSimdFaults {
public:
    TMaskedSimdFaults();
    ~TMaskedSimdFaults();
    TMaskedSimdFaults(const TMaskedSimdFaults&) = delete;
    TMaskedSimdFaults& operator=(const TMaskedSimdFaults&) = delete;

    // Whether an invalid operation, a division by zero or an overflow happened
    // since the scope began (underflow, denormals and inexact results do not count).
    bool Raised() const;

private:
    uint32_t FSavedMxcsr;
};
