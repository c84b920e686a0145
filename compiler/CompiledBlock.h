#pragma once
// A compiled formula: its IA-32 bytes and the runnable x86-64 translation.

#include "compiler/CompiledFunction.h"
#include "compiler/ExecutableCode.h"
#include "compiler/TermTree.h"

class TCompiledBlock {
public:
    explicit TCompiledBlock(TCodeBytes ia32);  // throws EOutOfMemory when it cannot be placed
    const TCodeBytes& Bytes() const { return FBytes; }
    TCompiledFunction Entry() const { return FExecutable.Entry(); }

private:
    TCodeBytes FBytes;
    TExecutableCode FExecutable;
};
