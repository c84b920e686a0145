#pragma once
// Machine code in executable memory: a low mapping written once, then locked
// read+execute, with an unwind entry registered so that an exception thrown
// from a fault inside the code passes through it to the caller.

#include <cstddef>
#include <cstdint>

#include "compiler/CompiledFunction.h"
#include "compiler/TermTree.h"

class TExecutableCode {
public:
    // The code must keep RSP as it was on entry (the return address on top
    // throughout). Throws EOutOfMemory when the mapping cannot be made.
    explicit TExecutableCode(const TCodeBytes& code);
    ~TExecutableCode();
    TExecutableCode(const TExecutableCode&) = delete;
    TExecutableCode& operator=(const TExecutableCode&) = delete;

    TCompiledFunction Entry() const { return reinterpret_cast<TCompiledFunction>(FMapping); }

private:
    void* FMapping = nullptr;
    std::size_t FSize = 0;
    const uint8_t* FUnwindEntry = nullptr;
};
